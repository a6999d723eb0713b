#pragma once
// One evaluation of a lesson, shown anonymously: five small stars of its level, the tag names
// as received and the caption "匿名评价". Nothing that identifies the student is shown.
#include "platform/ui/UITableViewCell.h"

#include <QList>
#include <optional>

class UILabel;
class UIImageView;

class LeaderEvaluateTeachInfoDetailTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit LeaderEvaluateTeachInfoDetailTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                        const QString& reuseIdentifier = QString(),
                                                        QWidget* parent = nullptr);

    UILabel* strEvaluateTextL() const { return m_strEvaluateTextL; }
    UILabel* personL() const { return m_personL; }
    const QList<UIImageView*>& stars() const { return m_stars; }   // xing1Imgv .. xing5Imgv
    // Draws the stars of a level (the value itself is not kept).
    void setNumEvaluate(const std::optional<double>& level);
    // How many of the five stars show the filled picture.
    int shownFilledStars() const;

    void layoutSubviews() override;
    int heightForWidth(int width) const override;

private:
    int textHeight(int width) const;
    QList<UIImageView*> m_stars;
    UILabel* m_strEvaluateTextL;
    UILabel* m_personL;
};
