#pragma once
// A detail page: wrapped texts and thin rules stacked top to bottom in a vertical scroll area,
// so that a text longer than the screen can be read. The column measures each text at the
// page's width whenever the page is placed (a rotation, a new text), and sizes the scrolled
// content to what it holds.
//
//   m_column = new ScrollColumn(view(), Palette::panel());
//   m_title = m_column->addText(Palette::font(Palette::kFontBody), Palette::textDark(), kSide, kTop);
//   m_column->addRule(kLineSide, kGap);
//   m_body = m_column->addText(Palette::font(Palette::kFontBody), Palette::textLight(), kSide, kGap);
//   m_column->setBottomMargin(20);
//   ... in viewWillLayoutSubviews(): m_column->place(view()->rect());
#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QRect>

class UILabel;
class UIScrollView;
class QWidget;

class ScrollColumn : public QObject {
    Q_OBJECT
public:
    // The scroll area is made inside `parent`, filled with `background`; the column is owned by
    // the scroll area.
    ScrollColumn(QWidget* parent, const QColor& background);

    // A text of any number of lines, `side` points in from both edges, `gapBefore` points below
    // what stands above it (the page's top for the first entry).
    UILabel* addText(const QFont& font, const QColor& colour, int side, int gapBefore);
    // A rule of the detail pages' colour and the hairline's height.
    QWidget* addRule(int side, int gapBefore);
    void setBottomMargin(int margin) { m_bottomMargin = margin; }

    // Lays the scroll area over `rect` and its entries down the page; returns the content height.
    int place(const QRect& rect);

    UIScrollView* scrollView() const { return m_scrollView; }

private:
    struct Entry {
        QWidget* widget = nullptr;
        UILabel* label = nullptr;   // null for a rule
        int side = 0;
        int gapBefore = 0;
    };
    UIScrollView* m_scrollView = nullptr;
    QList<Entry> m_entries;
    int m_bottomMargin = 0;
};
