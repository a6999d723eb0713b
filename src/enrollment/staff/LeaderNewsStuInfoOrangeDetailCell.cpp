/*
 * Draws the row of one organisation unit as a white panel with an orange marker, a name line and
 * three equal count columns beneath it. The constructor builds the views and lays them out once at
 * 375 points wide; each later layout pass fits them to the content view and resets the text
 * colours. The texts are left to the screen that uses the row.
 */
#include "enrollment/staff/LeaderNewsStuInfoOrangeDetailCell.h"
#include "foundation/ui/ViewUtil.h"

#include "foundation/ui/Palette.h"
#include <QPainter>

namespace {
// A short rounded bar in the enrollment statistics' orange, marking the unit's row.
QPixmap orangeMarker()
{
    // The pixmap is 8 wide and the bar 4, drawn from x = 2, so 2 transparent pixels stay on each
    // side. The corner radius of 2 is half the bar's width, which makes its ends fully round.
    QPixmap pixmap(8, 36);
    // A new QPixmap holds undefined pixels until it is filled, so this must come before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::waiting());
    p.drawRoundedRect(QRectF(2, 0, 4, 36), 2, 2);
    return pixmap;
}
} // namespace

LeaderNewsStuInfoOrangeDetailCell::LeaderNewsStuInfoOrangeDetailCell(UITableViewCellStyle style, const QString& id,
                                                                     QWidget* parent)
    : UITableViewCell(style, id, parent)
{
    backView = ViewUtil::panel(contentView(), Qt::white);
    backView->show();
    iconImgv = new UIImageView(orangeMarker(), backView);
    iconImgv->setContentMode(UIViewContentMode::Center);
    iconImgv->show();
    currNameLabel = ViewUtil::label(backView, 15, Palette::textDark());
    stuTotalTextLabel = ViewUtil::label(backView, 13, Palette::textLight());
    stuHadNumTextLabel = ViewUtil::label(backView, 13, Palette::textLight());
    stuNotNumTextLabel = ViewUtil::label(backView, 13, Palette::textLight());
    resize(375, kRowHeight);
    layoutSubviews();
}

void LeaderNewsStuInfoOrangeDetailCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    backView->setGeometry(0, 0, w, h);
    // Takes the marker's own size of 8 by 36, centred in the height (y = 17 in a row of 70). It
    // ends at x = 14, before the texts begin at 18.
    iconImgv->setGeometry(6, (h - 36) / 2, 8, 36);
    const int left = 18;
    currNameLabel->setGeometry(left, 12, qMax(0, w - left - 18), 22);
    // Takes off the two side margins of 18 and the two gaps of 10, then splits the rest in three.
    // At 375 that is 319 / 3 = 106, with columns at 18, 134 and 250. Below a width of 296 the
    // minimum of 80 applies and the third column ends at 278 whatever the width.
    const int countWidth = qMax(80, (w - left - 18 - 20) / 3);
    stuTotalTextLabel->setGeometry(left, 40, countWidth, 18);
    stuHadNumTextLabel->setGeometry(left + countWidth + 10, 40, countWidth, 18);
    stuNotNumTextLabel->setGeometry(left + 2 * (countWidth + 10), 40, countWidth, 18);

    // A reused row gets its look back, whatever was made of it.
    currNameLabel->setTextColor(Palette::textDark());
    for (UILabel* count : {stuTotalTextLabel.data(), stuHadNumTextLabel.data(), stuNotNumTextLabel.data()}) {
        count->setTextColor(Palette::textLight());
    }
}

#include "moc_LeaderNewsStuInfoOrangeDetailCell.cpp"
