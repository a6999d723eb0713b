#pragma once
// The rows that show one unit of the school tree (a major, or a class of a major) as a name and
// three counts: the new students of the unit, those who have done a step and those who have not.
// The rows hold no texts of their own; their users write all four labels each time they hand a
// row out.
//   - StdFileStatisticCell: a title over three counts side by side, each as wide as its text;
//     it sizes its own height (18 + title + 10 + counts + 18).
//   - LeaderNewsStuInfoFatherOrangeCell: the major row of an expandable table ("LeaderNewsStuInfo-
//     FatherOrangeCell"), expandable and collapsed from the start with the kit's indicator; the
//     counts stand 5 under the name, each at least 80 wide and 10 apart.
//   - LeaderNewsStuInfoOrangeSecondDetailCell: the class sub-row ("LeaderNewsStuInfoOrangeSecond-
//     DetailCell_second"); every layout pass draws the name in "#353535" and the counts in
//     "#9b9b9b", whatever a user set. Its users hide iconImgv.
#include "platform/ui/UIExpandableTableView.h"
#include "platform/ui/UITableViewCell.h"

#include <QPointer>

class UILabel;
class UIImageView;

class StdFileStatisticCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("Cell");
    explicit StdFileStatisticCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                  const QString& reuseIdentifier = kReuseIdentifier, QWidget* parent = nullptr);
    void layoutSubviews() override;
    int heightForWidth(int width) const override;

    UILabel* titleLabel = nullptr;
    UILabel* newsSumLabel = nullptr;
    UILabel* writedSumLabel = nullptr;
    UILabel* restSumLabel = nullptr;
};

class LeaderNewsStuInfoFatherOrangeCell : public UIExpandableTableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("LeaderNewsStuInfoFatherOrangeCell");
    static constexpr int kCountMinWidth = 80;
    static constexpr int kCountGap = 10;

    explicit LeaderNewsStuInfoFatherOrangeCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                               const QString& reuseIdentifier = kReuseIdentifier,
                                               QWidget* parent = nullptr);
    void layoutSubviews() override;

    UILabel* currNameLabel = nullptr;
    UILabel* stuTotalTextLabel = nullptr;
    UILabel* stuHadNumTextLabel = nullptr;
    UILabel* stuNotNumTextLabel = nullptr;
};

class LeaderNewsStuInfoOrangeSecondDetailCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("LeaderNewsStuInfoOrangeSecondDetailCell_second");

    explicit LeaderNewsStuInfoOrangeSecondDetailCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                     const QString& reuseIdentifier = kReuseIdentifier,
                                                     QWidget* parent = nullptr);
    void layoutSubviews() override;

    // Views of the row's own tree; the pointers do not own them.
    QPointer<UILabel> currNameLabel;
    QPointer<UIImageView> iconImgv;
    QPointer<UILabel> stuTotalTextLabel;
    QPointer<UILabel> stuHadNumTextLabel;
    QPointer<UILabel> stuNotNumTextLabel;
};
