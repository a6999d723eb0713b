/*
 * Shows a notice's title with its time below and works out the row height that fits both.
 * setNotification() fills the labels and lays them out, while heightForWidth() answers for a given
 * width without moving anything. Both take their text heights from textHeight() and must use the
 * same margins and gaps, or the row would cut off its texts or leave a gap.
 */
#include "campus/notices/NotificationCell.h"

#include "campus/net/CampusModels.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/UILabel.h"

#include <QFontMetrics>

namespace NoticeCellMetrics {
constexpr int kSide = 18;
constexpr int kTitleTop = 10;
constexpr int kTimeGap = 7;
constexpr int kBottom = 10;
} // namespace NoticeCellMetrics

NotificationCell::NotificationCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier)
{
    m_titleLabel = new UILabel(contentView());
    // Zero lifts the line limit, so a long title wraps and makes the row higher.
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setTextColor(Palette::textDark());
    m_titleLabel->setFont(Palette::font(Palette::kFontBody));
    m_timeLabel = new UILabel(contentView());
    m_timeLabel->setTextColor(Palette::textLight());
    m_timeLabel->setFont(Palette::font(Palette::kFontDetail));
    m_timeLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void NotificationCell::setNotification(const NotificationBO& notification)
{
    m_titleLabel->setText(notification.noticeTitle.value_or(QString()));
    m_timeLabel->setText(notification.crtTime.value_or(QString()));
    // The time's position depends on the height of the title just set, so a reused cell would
    // otherwise keep the layout of its former notice.
    layoutSubviews();
}

int NotificationCell::textHeight(const UILabel* label, int width)
{
    if (label->text().isEmpty()) return QFontMetrics(label->font()).height();
    return label->sizeThatFits(width).height();
}

void NotificationCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // At least 1, so that a cell not yet sized still measures at a positive width; 375 gives 375 -
    // 36 = 339.
    const int width = qMax(1, this->width() - 2 * NoticeCellMetrics::kSide);
    const int titleHeight = textHeight(m_titleLabel, width);
    m_titleLabel->setGeometry(NoticeCellMetrics::kSide, NoticeCellMetrics::kTitleTop, width, titleHeight);
    m_timeLabel->setGeometry(NoticeCellMetrics::kSide, NoticeCellMetrics::kTitleTop + titleHeight + NoticeCellMetrics::kTimeGap, width, textHeight(m_timeLabel, width));
}

int NotificationCell::heightForWidth(int width) const
{
    const int inner = qMax(1, width - 2 * NoticeCellMetrics::kSide);
    // With a title 40 high and a time 16 high: 10 + 40 + 7 + 16 + 10 = 83.
    return NoticeCellMetrics::kTitleTop + textHeight(m_titleLabel, inner) + NoticeCellMetrics::kTimeGap + textHeight(m_timeLabel, inner) + NoticeCellMetrics::kBottom;
}

#include "moc_NotificationCell.cpp"
