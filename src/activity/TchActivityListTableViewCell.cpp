/*
 * Lays out a row of title, time line and place line by hand, with a state text at the right edge.
 * setUpView() creates the views once, layoutSubviews() positions them from the content view's
 * size, and heightForWidth() repeats the same vertical sum without moving anything. The title may
 * wrap, so everything below it hangs on its measured height. A change to a gap or to the order of
 * lines has to be made in both methods.
 */
#include "activity/TchActivityListTableViewCell.h"

#include "activity/ActivityResources.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <QPalette>
#include <algorithm>

namespace {
constexpr int kSide = 18;         // title and place keep this far from the sides
constexpr int kTop = 12;          // the title below the top, the place above the bottom
constexpr int kIconLeft = 6;
constexpr int kIcon = 14;
constexpr int kIconGap = 2;       // between an icon and its text
constexpr int kRowGap = 6;
constexpr int kLine = 16;         // a line of 13-point text
constexpr int kStateGap = 5;

} // namespace

TchActivityListTableViewCell::TchActivityListTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                           QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setUpView();
}

void TchActivityListTableViewCell::setUpView()
{
    // The resources are loaded before the two icons below are looked up by name.
    ActivityResources::ensureLoaded();
    setBackgroundColor(Palette::panel());
    ViewUtil::setBackgroundColor(contentView(), Palette::panel());

    m_titleLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textDark());
    m_titleLabel->setNumberOfLines(0);
    m_timeImage = new UIImageView(UIImage::imageNamed(ActivityResources::kTime), contentView());
    m_timeImage->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_timeLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    m_addressImage = new UIImageView(UIImage::imageNamed(ActivityResources::kAddress), contentView());
    m_addressImage->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_addressLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    m_stateLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), {}, {.bold = true});
    m_stateLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TchActivityListTableViewCell::setSelected(bool selected, bool animated)
{
    UITableViewCell::setSelected(selected, animated);
    // The content stays white; the time label's background turns white while selected.
    m_timeLabel->setBackgroundColor(selected ? Palette::panel() : QColor(Qt::transparent));
}

int TchActivityListTableViewCell::stateWidth() const
{
    // An empty state takes no width, which lets layoutSubviews() give its space to the time.
    return m_stateLabel->text().isEmpty() ? 0 : m_stateLabel->sizeThatFits(200).width();
}

void TchActivityListTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    const int titleW = std::max(1, w - 2 * kSide);
    const int titleH = std::max(kLine, m_titleLabel->sizeThatFits(titleW).height());
    m_titleLabel->setGeometry(kSide, kTop, titleW, titleH);

    const int timeTop = kTop + titleH + kRowGap;
    m_timeImage->setGeometry(kIconLeft, timeTop, kIcon, kIcon);
    const int textLeft = kIconLeft + kIcon + kIconGap;
    const int sw = stateWidth();
    const int stateLeft = w - sw;
    // The state is centred on the whole content height, not on the time line, and it ends at the
    // right edge without the side margin.
    m_stateLabel->setGeometry(stateLeft, (h - kLine) / 2, sw, kLine);
    // With a width of 300 and a state 40 wide, the time ends at 260-5 = 255; without a state it
    // ends at 300-18 = 282.
    const int timeRight = sw > 0 ? stateLeft - kStateGap : w - kSide;
    // The text line is taller than the icon, so (14-16)/2 = -1 lifts it by one to share the icon's
    // centre.
    m_timeLabel->setGeometry(textLeft, timeTop + (kIcon - kLine) / 2, std::max(1, timeRight - textLeft), kLine);

    const int addressTop = timeTop + (kIcon - kLine) / 2 + kLine + kRowGap;
    m_addressImage->setGeometry(kIconLeft, addressTop, kIcon, kIcon);
    m_addressLabel->setGeometry(textLeft, addressTop + (kIcon - kLine) / 2, std::max(1, w - kSide - textLeft), kLine);
}

int TchActivityListTableViewCell::heightForWidth(int width) const
{
    // The content is narrower than the row by the disclosure indicator.
    const int contentW = contentView()->width() > 0 && contentView()->width() <= width ? contentView()->width() : width - 33;
    // The content view's present width is used if it is above 0 and not wider than the row;
    // otherwise, as before the first layout, 33 is taken off the row width.
    const int titleH = std::max(kLine, m_titleLabel->sizeThatFits(std::max(1, contentW - 2 * kSide)).height());
    // For a one-line title of 16 this is 12+16+6-1+16+6+14+12 = 81. The -1 is the same icon offset
    // that layoutSubviews() applies.
    return kTop + titleH + kRowGap + (kIcon - kLine) / 2 + kLine + kRowGap + kIcon + kTop;
}

#include "moc_TchActivityListTableViewCell.cpp"
