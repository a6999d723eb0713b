#pragma once
// A row of the course detail: an icon, a title and a value on a white card over the grey row.
#include "platform/ui/UITableViewCell.h"

class UILabel;
class UIImageView;

class SchoolScheduleTheCourseDetailTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("SchoolScheduleTheCourseDetailTableViewCell_detail");

    SchoolScheduleTheCourseDetailTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier);

    UIImageView* cellImgv() const { return m_cellImgv; }
    UILabel* cellTitleTextL() const { return m_cellTitleTextL; }
    UILabel* cellContentTextL() const { return m_cellContentTextL; }
    QWidget* backView() const { return m_backView; }
    // The icon by its picture name; an empty name shows none.
    void setRow(const QString& iconName, const QString& title, const QString& value);

    void layoutSubviews() override;

private:
    QWidget* m_backView = nullptr;
    UIImageView* m_cellImgv = nullptr;
    UILabel* m_cellTitleTextL = nullptr;
    UILabel* m_cellContentTextL = nullptr;
};
