/*
 * Stacks labels and rules in a scroll view. The add functions only record entries in order;
 * place() gives them their positions, so it must run again after an entry is added or a text
 * changes.
 */
#include "foundation/ui/ScrollColumn.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

ScrollColumn::ScrollColumn(QWidget* parent, const QColor& background)
    : QObject(nullptr)
{
    m_scrollView = new UIScrollView(parent);
    // The scroll view does not exist until the body runs, so the parent is set here and not in the
    // initializer.
    setParent(m_scrollView);
    m_scrollView->setBackgroundColor(background);
    m_scrollView->setAlwaysBounceVertical(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
}

UILabel* ScrollColumn::addText(const QFont& font, const QColor& colour, int side, int gapBefore)
{
    auto* label = new UILabel(m_scrollView->contentView());
    label->setNumberOfLines(0);
    label->setFont(font);
    label->setTextColor(colour);
    label->show();
    // The entry keeps raw pointers that place() dereferences, so callers must not delete the
    // returned label.
    m_entries.append({label, label, side, gapBefore});
    return label;
}

QWidget* ScrollColumn::addRule(int side, int gapBefore)
{
    QWidget* rule = ViewUtil::panel(m_scrollView->contentView(), Palette::detailRule());
    rule->show();
    m_entries.append({rule, nullptr, side, gapBefore});
    return rule;
}

int ScrollColumn::place(const QRect& rect)
{
    m_scrollView->setGeometry(rect);
    const int width = rect.width();
    int y = 0;
    for (const Entry& e : m_entries) {
        // With gaps 10 and 8, text heights 40 and 60 and a bottom margin of 20, y goes 10, 50, 58,
        // 118 and ends at 138.
        y += e.gapBefore;
        // A width of 320 with side 15 leaves 290; a page narrower than both margins gives 1 rather
        // than a negative width.
        const int entryWidth = qMax(1, width - 2 * e.side);
        const int height = e.label ? e.label->sizeThatFits(entryWidth).height() : Palette::kSeparatorHeight;
        e.widget->setGeometry(e.side, y, entryWidth, height);
        y += height;
    }
    y += m_bottomMargin;
    m_scrollView->contentView()->resize(width, y);
    m_scrollView->setContentSize(QSizeF(width, y));
    return y;
}

#include "moc_ScrollColumn.cpp"
