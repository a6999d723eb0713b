#pragma once
// The row of one organisation unit (an academy, or a major) in the enrollment statistics: its
// name, and under it the new-student total, the done and the not-done counts. Rows are 70
// points high. Whatever a screen sets, every layout pass draws the name in "#353535" and the
// three counts in "#9b9b9b". The marker iconImgv may be shown, hidden or given another image.
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"

#include <QPointer>

class LeaderNewsStuInfoOrangeDetailCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 70;

    explicit LeaderNewsStuInfoOrangeDetailCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                               const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void layoutSubviews() override;

    // Views of the cell's own tree; the pointers do not own them.
    QPointer<QWidget> backView;
    QPointer<UILabel> currNameLabel;
    QPointer<UIImageView> iconImgv;
    QPointer<UILabel> stuTotalTextLabel;
    QPointer<UILabel> stuHadNumTextLabel;
    QPointer<UILabel> stuNotNumTextLabel;
};
