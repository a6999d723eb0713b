#pragma once
// The leaders' row of a building or of a room, 70 points high: the name, under it the total,
// chosen and free berth counts on one line, and a detail text on the right before the
// disclosure indicator. Whatever a screen sets, every layout pass draws the name in "#353535"
// and the four others in "#9b9b9b".
#include "platform/ui/UITableViewCell.h"

#include <QPointer>

class UILabel;

class LeaderSelectDormBuildingCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 70;

    explicit LeaderSelectDormBuildingCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                          const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void layoutSubviews() override;

    QPointer<UILabel> currNameLabel;
    QPointer<UILabel> stuTotalTextLabel;
    QPointer<UILabel> stuHadNumTextLabel;
    QPointer<UILabel> stuNotNumTextLabel;
    QPointer<UILabel> detailLabel;
};
