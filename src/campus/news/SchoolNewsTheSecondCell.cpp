/*
 * Lays out one news row as a card inset in its row, with the title at the top and the time at the
 * bottom. The caller writes the two public texts, then calls
 * getValueOutOfSchoolNewsarticleListCell(), which copies them into the labels and lays the row
 * out; changing the texts alone shows nothing.
 */
#include "campus/news/SchoolNewsTheSecondCell.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"

namespace NewsCellMetrics {
constexpr int kCardSide = 10;
constexpr int kCardTop = 5;
constexpr int kInner = 12;
constexpr int kTitleTop = 9;
constexpr int kTitleHeight = 22;
constexpr int kTimeHeight = 18;
// Measured from the card's bottom edge, unlike the title. In a content view 71 high the card is 66
// high, the title takes 9 to 31 and the time starts at 66 - 8 - 18 = 40.
constexpr int kTimeBottom = 8;
} // namespace NewsCellMetrics

SchoolNewsTheSecondCell::SchoolNewsTheSecondCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier)
{
    m_backView = ViewUtil::panel(contentView(), Palette::panel());
    m_cellTitleLabel = new UILabel(m_backView);
    m_cellTitleLabel->setFont(Palette::font(Palette::kFontBody));
    m_cellTimeLabel = new UILabel(m_backView);
    m_cellTimeLabel->setFont(Palette::font(Palette::kFontCaption));
}

void SchoolNewsTheSecondCell::getValueOutOfSchoolNewsarticleListCell()
{
    QWidget* content = contentView();
    ViewUtil::setBackgroundColor(content, Palette::panelSeparator());
    ViewUtil::setBackgroundColor(m_backView, Palette::panel());
    m_cellTitleLabel->setText(cellTitleText);
    m_cellTimeLabel->setText(cellTimeText);
    layoutSubviews();
}

void SchoolNewsTheSecondCell::layoutSubviews()
{
    using namespace NewsCellMetrics;
    UITableViewCell::layoutSubviews();
    m_cellTitleLabel->setTextColor(Palette::textDark());
    m_cellTimeLabel->setTextColor(Palette::textMedium());
    const QWidget* content = contentView();
    // The gap is on the left, right and top but not the bottom, so stacked cards stay 5 apart. A
    // content width of 320 gives a card of 300.
    m_backView->setGeometry(kCardSide, kCardTop, qMax(0, content->width() - 2 * kCardSide),
                            qMax(0, content->height() - kCardTop));
    // Computed from the card's new width, so the card must be placed first: 300 leaves 276 for the
    // texts.
    const int inner = qMax(0, m_backView->width() - 2 * kInner);
    m_cellTitleLabel->setGeometry(kInner, kTitleTop, inner, kTitleHeight);
    m_cellTimeLabel->setGeometry(kInner, m_backView->height() - kTimeBottom - kTimeHeight, inner, kTimeHeight);
}

#include "moc_SchoolNewsTheSecondCell.cpp"
