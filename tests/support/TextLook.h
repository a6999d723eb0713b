#pragma once
// How a screen shows its texts, as a person reads them: every text it shows (labels, and the
// texts widgets draw themselves), and a label's text in particular: a wrapped label in its cell
// every line it has, from the text's start (ended with "…" only where the screen elides it, see
// LabelElision), inside the cell; a one-line label its whole text in its own font; both with no
// glyph cut at the label's top or bottom edge (the accent of "É" included). Digits and Latin
// text beside Chinese stand on its baseline.
//
//   QVERIFY2(TextLook::wrappedFault(cell->contentLabel, sign, cell).isEmpty(), ...);
//   QVERIFY2(TextLook::lineFault(cell->nameLabel).isEmpty(), ...);
//   QVERIFY2(TextLook::baselineFault(cell->numLabel(), cell->titleLabel()).isEmpty(), ...);
//
// screenFaults(root) reads every text a screen shows at once (ScreenDriver::screenshot runs it
// on every screenshot): labels (UILabel, and plain or rich QLabels: a navigation bar's title,
// the overlay's and a toast's text, a wheel's rows, a chat bubble, a map's callout) and the
// texts widgets draw themselves and tell through UIDrawnTextSource (a button's title, a text
// field's value or placeholder, a map's place names and scale, a tab bar's titles and badges, a
// pager's titles, a segmented control's segments, a menu's items, a chart's legend, a table's
// section index, a text view's placeholder):
// - no line cut by its own box or by any view that holds it, up to the screen; a list's edge
//   cuts only along the way it scrolls (a row scrolled partly out of it is no fault; a wheel
//   turns its rows up and down, never across), and a table or scroll view that cannot scroll
//   cuts like any other view; what holds a list cuts the rows that show in it;
// - nothing painted over a line's glyphs: no other text, icon, picture, button, bar or row,
//   inside a list or outside it, unless the list can scroll the line clear of it (a bar over a
//   list's end, a pinned section header); a layer over the whole text (an alert's ground) hides
//   it and is no fault, and so is a drop-down list laid over the screen;
// - a text all shown, or ended with "…" only where its screen marks it as eliding
//   (LabelElision::allow); a wrapped label shows every line it has up to its numberOfLines,
//   marked or not; a one-line label in its own font unless it may shrink, and a drawn text in
//   its widget's font or a size its design gives it, never a smaller one (read from the paint);
// - any two one-line texts of one pixel size side by side in a row (their lines' boxes share
//   three quarters of their height), whatever their scripts and boxes, stand on one baseline;
// - two texts one widget draws apart (two places' names) are not set one right over the other.
// Each fault names the text and the cut.
#include "platform/ui/LabelElision.h"
#include "platform/ui/UILabel.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

namespace TextLook {

// The rows of `shot` that hold ink: pixels far from its most common colour, the background.
inline QList<bool> inkRows(const QImage& shot, QRgb* backgroundOut = nullptr)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) ++counts[shot.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) most = it.value(), background = it.key();
    if (backgroundOut) *backgroundOut = background;
    QList<bool> rows;
    for (int y = 0; y < shot.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < shot.width() && !ink; ++x) ink = qAbs(qGray(shot.pixel(x, y)) - qGray(background)) > 60;
        rows << ink;
    }
    return rows;
}

// Ink on the first or last row of pixels of `area` (in `over`'s coordinates) is a glyph cut by
// the edge of the label there; empty when there is none.
inline QString edgeFault(QWidget* over, const QRect& area)
{
    const QList<bool> rows = inkRows(over->grab(area).toImage());
    if (!rows.isEmpty() && (rows.first() || rows.last())) return QStringLiteral("a glyph cut at the edge of its box");
    return {};
}

// A one-line label: its whole text in its own font, with as many rows of ink as the text has
// drawn with room all round (no glyph or mark over a letter cut at its top or bottom).
inline QString lineFault(UILabel* label)
{
    if (!label) return QStringLiteral("no label");
    const QStringList shown = label->shownLines();
    if (shown != QStringList{label->text()})
        return QStringLiteral("shows \"%1\"").arg(shown.join(QLatin1Char('|')));
    QWidget* window = label->window();
    QRgb background = 0;
    const QList<bool> onScreen = inkRows(window->grab(QRect(label->mapTo(window, QPoint()), label->size())).toImage(), &background);
    // The text is drawn in the label's own font, never a smaller one that would fit.
    const QFont drawn = label->font();
    if (label->shownFont() != drawn)
        return QStringLiteral("drawn at %1 px, not in its font's %2 px")
            .arg(QFontInfo(label->shownFont()).pixelSize()).arg(QFontInfo(drawn).pixelSize());
    QImage room(label->width() + 20, label->height() * 3, QImage::Format_ARGB32);
    room.fill(background);
    QPainter p(&room);
    p.setFont(drawn);
    p.setPen(label->textColor());
    p.drawText(QPoint(10, label->height() + QFontMetrics(drawn).ascent()), label->text());
    p.end();
    const qsizetype shownRows = onScreen.count(true);
    const qsizetype textRows = inkRows(room).count(true);
    if (shownRows < textRows) return QStringLiteral("%1 of the text's %2 rows of ink shown").arg(shownRows).arg(textRows);
    return {};
}

// The last row of the first run of ink rows from the top (the first line's lowest ink), or -1.
inline int firstLineInkBottom(const QList<bool>& rows)
{
    const qsizetype first = rows.indexOf(true);
    if (first < 0) return -1;
    qsizetype last = first;
    while (last + 1 < rows.size() && rows.at(last + 1)) ++last;
    return int(last);
}

// Whether the first lines of `latin` (digits or Latin text) and `chinese`, as the window shows
// them, stand on one baseline: their lowest ink lies as far apart (within a pixel) as it does
// when the two texts are drawn on one baseline in their labels' fonts. Empty when they do.
inline QString baselineFault(UILabel* latin, UILabel* chinese)
{
    if (!latin || !chinese) return QStringLiteral("no label");
    QWidget* window = latin->window();
    const auto shownBottom = [window](UILabel* label) {
        const QPoint at = label->mapTo(window, QPoint());
        const int bottom = firstLineInkBottom(inkRows(window->grab(QRect(at, label->size())).toImage()));
        return bottom < 0 ? -1 : at.y() + bottom;
    };
    const auto drawnBottom = [](UILabel* label, const QString& text) {
        const QFontMetrics fm(label->font());
        QImage room(fm.horizontalAdvance(text) + 20, 4 * fm.height(), QImage::Format_ARGB32);
        // Dark on light whatever the label's colour: white text on a white room has no ink.
        room.fill(Qt::white);
        QPainter p(&room);
        p.setFont(label->font());
        p.setPen(Qt::black);
        p.drawText(QPointF(10, 2 * fm.height()), text);   // the baseline at the same row for both
        p.end();
        return firstLineInkBottom(inkRows(room));
    };
    const QString latinLine = latin->shownLines().value(0), chineseLine = chinese->shownLines().value(0);
    const int latinShown = shownBottom(latin), chineseShown = shownBottom(chinese);
    if (latinShown < 0 || chineseShown < 0) return QStringLiteral("no ink shown");
    const int shown = chineseShown - latinShown;
    const int drawn = drawnBottom(chinese, chineseLine) - drawnBottom(latin, latinLine);
    if (qAbs(shown - drawn) > 1)
        return QStringLiteral("\"%1\" ends %2 px above \"%3\"; on one baseline %4 px")
            .arg(latinLine).arg(shown).arg(chineseLine).arg(drawn);
    return {};
}

QStringList screenFaults(QWidget* root);

inline QString wrappedFault(UILabel* label, const QString& full, QWidget* cell)
{
    if (!label || !cell) return QStringLiteral("no label");
    const QRect onCell(label->mapTo(cell, QPoint()), label->size());
    if (!cell->rect().contains(onCell))
        return QStringLiteral("label (%1,%2 %3x%4) outside its cell (%5x%6)")
            .arg(onCell.x()).arg(onCell.y()).arg(onCell.width()).arg(onCell.height()).arg(cell->width()).arg(cell->height());
    // Lines are compared without the spaces a line break takes.
    QString shown = label->shownLines().join(QString()).remove(QLatin1Char(' '));
    QString whole = full;
    whole.remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
    const bool elided = shown.endsWith(QChar(0x2026)) && shown != whole;
    if (elided) shown.chop(1);
    if (shown.isEmpty() || !whole.startsWith(shown) || (!elided && shown != whole))
        return QStringLiteral("shows \"%1\"%2").arg(shown, elided ? QStringLiteral("…") : QString());
    // "…" only where the screen elides the text, and never for lines its height leaves out.
    if (elided && !LabelElision::allowed(label)) return QStringLiteral("shows \"%1…\", a text its screen does not elide").arg(shown);
    if (elided && label->height() < label->heightForWidth(label->width()))
        return QStringLiteral("shows \"%1…\": %2 px high, its lines need %3").arg(shown).arg(label->height()).arg(label->heightForWidth(label->width()));
    return edgeFault(cell, onCell);
}

// The rows of a table of long texts that wrap into several lines in a screen's labels: Chinese,
// Latin alone (a sentence, and short lines broken by line breaks) and both mixed, in a column
// "text". Latin lines are drawn on the Chinese line's box, so they measure as high as Chinese.
inline void addWrappedTextRows()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Chinese") << QStringLiteral("请选择你今天第一节课所在的教学楼和楼层，确认教室门牌号以后点击下一步，"
                                               "系统会记录你的位置并完成这一次的课堂签到");
    QTest::newRow("Latin") << QStringLiteral("Which building holds the lecture hall of today's first lesson? "
                                             "Choose the building and the floor, check the number on the door, "
                                             "then tap next: your place is recorded and the sign-in is done.");
    QTest::newRow("Latin lines") << QStringLiteral("Building 3, East Campus\nSecond floor\nRoom 305\nNext to the library\n"
                                                   "Open from 8 to 21");
    QTest::newRow("mixed") << QStringLiteral("第3教学楼 Room 305, Building 3 (East Campus), 二楼 second floor, "
                                             "next to the library entrance, 图书馆入口旁边 open 8:00-21:00");
}

// A wrapping label that must show all of its text inside `within`: every line of it, none left
// out or ended with "…", the label as high as its own lines at its width (heightForWidth) and
// inside `within`, no glyph cut at its edges. Empty when it does.
inline QString allLinesFault(UILabel* label, QWidget* within)
{
    if (!label || !within) return QStringLiteral("no label");
    const QRect onWithin(label->mapTo(within, QPoint()), label->size());
    if (!within->rect().contains(onWithin))
        return QStringLiteral("label (%1,%2 %3x%4) outside (%5x%6)")
            .arg(onWithin.x()).arg(onWithin.y()).arg(onWithin.width()).arg(onWithin.height())
            .arg(within->width()).arg(within->height());
    const int needed = label->heightForWidth(label->width());
    if (label->height() < needed)
        return QStringLiteral("label %1 px high, its lines need %2").arg(label->height()).arg(needed);
    const auto squeezed = [](QString t) {
        t.remove(QLatin1Char(' ')).remove(QLatin1Char('\n'));
        return t;
    };
    const QString shown = label->shownLines().join(QString());
    if (squeezed(shown) != squeezed(label->text())) return QStringLiteral("shows \"%1\"").arg(shown);
    return edgeFault(within, onWithin);
}

} // namespace TextLook
