#pragma once
// A row of a news column: the article's title and its date on a white card over the grey row.
#include "platform/ui/UITableViewCell.h"

class UILabel;

class SchoolNewsTheSecondCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("SchoolNewsArticleListCell");
    static constexpr double kRowHeight = 71;

    SchoolNewsTheSecondCell(UITableViewCellStyle style, const QString& reuseIdentifier);

    QString cellTitleText;
    QString cellTimeText;

    QWidget* backView() const { return m_backView; }
    UILabel* cellTitleLabel() const { return m_cellTitleLabel; }
    UILabel* cellTimeLabel() const { return m_cellTimeLabel; }
    // Fills the labels from the two texts.
    void getValueOutOfSchoolNewsarticleListCell();

    void layoutSubviews() override;

private:
    QWidget* m_backView = nullptr;
    UILabel* m_cellTitleLabel = nullptr;
    UILabel* m_cellTimeLabel = nullptr;
};
