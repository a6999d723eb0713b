#pragma once
// A row of the contacts tab and of the group list: a 37-point portrait with rounded corners
// and a name beside it.
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"

class FriendTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit FriendTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                 const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void layoutSubviews() override;

    UIImageView* portraitImageView;
    UILabel* nameLabel;
};
