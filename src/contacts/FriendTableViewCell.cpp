/*
 * Builds a white row from a portrait and a name label, both children of contentView(), and places
 * them by hand in layoutSubviews.
 */
#include "contacts/FriendTableViewCell.h"
#include "foundation/ui/Palette.h"

namespace {
constexpr int kFriendPortraitSide = 37;
constexpr int kFriendPortraitLeft = 18;
constexpr int kFriendNameGap = 16;
} // namespace

FriendTableViewCell::FriendTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    portraitImageView = new UIImageView(contentView());
    portraitImageView->setContentMode(UIViewContentMode::ScaleAspectFill);
    portraitImageView->setCornerRadius(4);
    nameLabel = new UILabel(contentView());
    nameLabel->setFont(UIFont::systemFontOfSize(16));
    nameLabel->setTextColor(Palette::textName());
}

void FriendTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int h = contentView()->height();
    // Centred with integer division: in a 48-point row the portrait starts at 5, leaving 6 below.
    portraitImageView->setGeometry(kFriendPortraitLeft, (h - kFriendPortraitSide) / 2, kFriendPortraitSide, kFriendPortraitSide);
    const int nameLeft = kFriendPortraitLeft + kFriendPortraitSide + kFriendNameGap;
    // The name starts at 18 + 37 + 16 = 71 and stops 24 short of the right edge, so a 375-point
    // row gives it 280; qMax keeps a very narrow row from yielding a negative width.
    nameLabel->setGeometry(nameLeft, 0, qMax(0, contentView()->width() - nameLeft - 24), h);
}

#include "moc_FriendTableViewCell.cpp"
