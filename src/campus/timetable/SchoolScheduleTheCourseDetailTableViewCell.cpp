/*
 * Draws one row as a card with an optional icon, a title and a value pushed to the right edge. The
 * constructor creates the views without placing them; setRow fills them and then runs
 * layoutSubviews, which computes every position from the current width and from whether the icon
 * is shown.
 */
#include "campus/timetable/SchoolScheduleTheCourseDetailTableViewCell.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace CourseDetailCellMetrics {
constexpr int kCardSide = 10;
constexpr int kIcon = 18;
constexpr int kInner = 12;
constexpr int kTitleWidth = 70;
constexpr int kGap = 8;
} // namespace CourseDetailCellMetrics

SchoolScheduleTheCourseDetailTableViewCell::SchoolScheduleTheCourseDetailTableViewCell(
    UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_backView = ViewUtil::panel(contentView(), Palette::panel());
    m_cellImgv = new UIImageView(m_backView);
    m_cellTitleTextL = new UILabel(m_backView);
    m_cellTitleTextL->setFont(Palette::font(Palette::kFontBody));
    m_cellContentTextL = new UILabel(m_backView);
    m_cellContentTextL->setFont(Palette::font(Palette::kFontBody));
    m_cellContentTextL->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void SchoolScheduleTheCourseDetailTableViewCell::setRow(const QString& iconName, const QString& title,
                                                        const QString& value)
{
    using namespace CourseDetailCellMetrics;
    // A reused cell may still carry the last row's icon, so both picture and visibility are set
    // every time. The visibility also decides where the title starts.
    m_cellImgv->setImage(iconName.isEmpty() ? QPixmap() : UIImage::imageNamed(iconName, QSize(kIcon, kIcon)));
    m_cellImgv->setVisible(!iconName.isEmpty());
    m_cellTitleTextL->setText(title);
    m_cellContentTextL->setText(value);
    // Laid out at once, because a change between a row with an icon and one without moves the
    // title and value.
    layoutSubviews();
}

void SchoolScheduleTheCourseDetailTableViewCell::layoutSubviews()
{
    using namespace CourseDetailCellMetrics;
    UITableViewCell::layoutSubviews();
    // The colours are set again at every layout, so that nothing else changes the card's look.
    QWidget* content = contentView();
    ViewUtil::setBackgroundColor(content, Palette::panelSeparator());
    ViewUtil::setBackgroundColor(m_backView, Palette::panel());
    m_cellTitleTextL->setTextColor(Palette::textDark());
    m_cellContentTextL->setTextColor(Palette::textLight());

    m_backView->setGeometry(kCardSide, 0, qMax(0, content->width() - 2 * kCardSide), content->height());
    const int h = m_backView->height();
    int x = kInner;
    // Asks whether the icon is hidden relative to the card, not whether it is on screen, so the
    // answer also holds before the cell is shown. With an icon the title starts at 12 + 18 + 8 =
    // 38 and the value at 116; without one they start at 12 and 90.
    if (m_cellImgv->isVisibleTo(m_backView)) {
        m_cellImgv->setGeometry(x, (h - kIcon) / 2, kIcon, kIcon);
        x += kIcon + kGap;
    }
    m_cellTitleTextL->setGeometry(x, 0, kTitleWidth, h);
    const int valueX = x + kTitleWidth + kGap;
    // The value takes what is left: on a card 300 wide with an icon, 300 - 116 - 12 = 172. A card
    // too narrow gives 0 instead of a negative width.
    m_cellContentTextL->setGeometry(valueX, 0, qMax(0, m_backView->width() - valueX - kInner), h);
}

#include "moc_SchoolScheduleTheCourseDetailTableViewCell.cpp"
