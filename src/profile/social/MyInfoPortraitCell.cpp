/*
 * Places a caption and a picture by hand. The constructor creates both, and layoutSubviews
 * positions them from the cell's size and the caption's text, so it must run again after the text
 * is set.
 */
#include "profile/social/MyInfoPortraitCell.h"

#include "foundation/ui/Palette.h"

MyInfoPortraitCell::MyInfoPortraitCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    headLabel = new UILabel(contentView());
    headLabel->setFont(UIFont::systemFontOfSize(15));
    headLabel->setTextColor(Palette::textDark());
    portraitImageView = new UIImageView(contentView());
    portraitImageView->setContentMode(UIViewContentMode::ScaleAspectFill);
    portraitImageView->setCornerRadius(4);
    // Mouse events pass through to the cell, so a click on the picture reaches the row.
    for (QWidget* w : {static_cast<QWidget*>(headLabel), static_cast<QWidget*>(portraitImageView)}) {
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        w->show();
    }
    layoutSubviews();
}

void MyInfoPortraitCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int h = height();
    const QSize hs = headLabel->sizeThatFits(0);
    headLabel->setGeometry(18, (h - hs.height()) / 2, hs.width(), hs.height());
    // In a cell 400 by 80 the portrait lands at x = 400 - 36 - 65 = 299 and y = 15 / 2 = 7,
    // rounded down.
    portraitImageView->setGeometry(width() - 36 - kPortraitSide, (h - kPortraitSide) / 2, kPortraitSide, kPortraitSide);
}

#include "moc_MyInfoPortraitCell.cpp"
