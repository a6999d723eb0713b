#pragma once
// The portrait row of the social profile: the caption at 18, vertically centred, and the
// portrait, 65 x 65 with rounded corners (radius 4), vertically centred, its right edge 36
// inside the cell's right edge.
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"

class MyInfoPortraitCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr int kPortraitSide = 65;

    explicit MyInfoPortraitCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void layoutSubviews() override;

    UILabel* headLabel;
    UIImageView* portraitImageView;
};
