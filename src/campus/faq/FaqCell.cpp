#include "campus/faq/FaqCell.h"

#include "foundation/ui/Palette.h"
#include "platform/ui/UILabel.h"


namespace FaqCellMetrics {
constexpr int kTop = 10;
constexpr int kLeft = 18;
constexpr int kNumberWidth = 25;
constexpr int kRight = 36;   // clear of the disclosure indicator
constexpr int kBottom = 10;
} // namespace FaqCellMetrics

FaqCell::FaqCell(UITableViewCellStyle style, const QString& reuseIdentifier) : UITableViewCell(style, reuseIdentifier)
{
    m_numLabel = new UILabel(contentView());
    m_numLabel->setFont(Palette::font(Palette::kFontBody));
    m_numLabel->setTextColor(Palette::textLight());
    m_numLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_titleLabel = new UILabel(contentView());
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_titleLabel->setFont(Palette::font(Palette::kFontBody));
    m_titleLabel->setTextColor(Palette::textLight());
}

int FaqCell::titleWidth(int cellWidth) const
{
    return qMax(1, cellWidth - FaqCellMetrics::kRight - (FaqCellMetrics::kLeft + FaqCellMetrics::kNumberWidth));
}

void FaqCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int lineHeight = m_numLabel->sizeThatFits(FaqCellMetrics::kNumberWidth).height();
    m_numLabel->setGeometry(FaqCellMetrics::kLeft, FaqCellMetrics::kTop, FaqCellMetrics::kNumberWidth, lineHeight);
    const int width = titleWidth(this->width());
    m_titleLabel->setGeometry(FaqCellMetrics::kLeft + FaqCellMetrics::kNumberWidth, FaqCellMetrics::kTop, width,
                              qMax(lineHeight, m_titleLabel->sizeThatFits(width).height()));
}

int FaqCell::heightForWidth(int width) const
{
    const int lineHeight = m_numLabel->sizeThatFits(FaqCellMetrics::kNumberWidth).height();
    return FaqCellMetrics::kTop + qMax(lineHeight, m_titleLabel->sizeThatFits(titleWidth(width)).height()) + FaqCellMetrics::kBottom;
}

#include "moc_FaqCell.cpp"
