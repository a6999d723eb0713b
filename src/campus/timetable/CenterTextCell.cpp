/*
 * Draws a table row as a single label over the whole content view. Normal and selected background
 * are the same colour, so selecting a row does not change its look.
 */
#include "campus/timetable/CenterTextCell.h"

#include "foundation/ui/Palette.h"
#include "platform/ui/UILabel.h"

CenterTextCell::CenterTextCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier)
{
    setBackgroundColor(Palette::panel());
    setSelectedBackgroundColor(Palette::panel());
    m_contentLabel = new UILabel(contentView());
    m_contentLabel->setFont(Palette::font(Palette::kFontBody));
    m_contentLabel->setTextColor(Palette::textDark());
    m_contentLabel->setTextAlignment(Qt::AlignCenter);
}

void CenterTextCell::setSelected(bool selected, bool animated)
{
    // The state is kept, but the row stays white: the chooser colours the texts instead.
    UITableViewCell::setSelected(selected, animated);
}

void CenterTextCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // The label gets its geometry only here, so it follows the row's size at each layout pass.
    m_contentLabel->setGeometry(contentView()->rect());
}

#include "moc_CenterTextCell.cpp"
