/*
 * Lays out a numbered question in two columns and computes the row height that this layout needs.
 * Placing and measuring share the same width helpers and the same line height, so a change to one
 * has to be matched in the other or long questions get clipped. The texts are set from outside
 * through the labels, and must be in place before either calculation.
 */
#include "campus/faq/FaqCell.h"

#include "foundation/ui/Palette.h"
#include "platform/ui/UILabel.h"

#include <QFontMetrics>


namespace FaqCellMetrics {
constexpr int kTop = 10;
constexpr int kLeft = 18;
constexpr int kNumberWidth = 25;
constexpr int kNumberGap = 4;   // between the number's "." and the question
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

int FaqCell::numberWidth() const
{
    // 25 points hold "9." but not "10." in this font: the column widens to a two-digit number
    // and a gap, the same for every row so that the questions stay aligned.
    const int twoDigits = QFontMetrics(m_numLabel->font()).horizontalAdvance(QStringLiteral("88."));
    // For example, if "88." measures 22, the column is max(25, 22 + 4) = 26; if it measures 18,
    // the minimum of 25 holds.
    return qMax(FaqCellMetrics::kNumberWidth, twoDigits + FaqCellMetrics::kNumberGap);
}

int FaqCell::titleWidth(int cellWidth) const
{
    // With a cell 375 wide and a number column of 26, the question gets 375 - 36 - (18 + 26) =
    // 295. The lower bound of 1 keeps the width positive for a cell that is still very narrow,
    // such as one not yet sized.
    return qMax(1, cellWidth - FaqCellMetrics::kRight - (FaqCellMetrics::kLeft + numberWidth()));
}

void FaqCell::layoutSubviews()
{
    // The base class goes first, so that the frames set below are the last word on the two labels.
    UITableViewCell::layoutSubviews();
    const int numberWidth = this->numberWidth();
    const int lineHeight = m_numLabel->sizeThatFits(numberWidth).height();
    m_numLabel->setGeometry(FaqCellMetrics::kLeft, FaqCellMetrics::kTop, numberWidth, lineHeight);
    const int width = titleWidth(this->width());
    m_titleLabel->setGeometry(FaqCellMetrics::kLeft + numberWidth, FaqCellMetrics::kTop, width,
                              qMax(lineHeight, m_titleLabel->sizeThatFits(width).height()));
}

int FaqCell::heightForWidth(int width) const
{
    const int lineHeight = m_numLabel->sizeThatFits(numberWidth()).height();
    // The taller column decides: with a line height of 20 and a question 60 high, the row is 10 +
    // 60 + 10 = 80. An empty question still gets the height of its number.
    return FaqCellMetrics::kTop + qMax(lineHeight, m_titleLabel->sizeThatFits(titleWidth(width)).height()) + FaqCellMetrics::kBottom;
}

#include "moc_FaqCell.cpp"
