#pragma once
// How a label shows its text, as a person reads it: a wrapped label in its cell whole lines from
// the text's start (all of it, or a start ending with "…"), inside the cell; a one-line label
// its whole text; both with no glyph cut at the label's top or bottom edge (the accent of "É"
// included).
//
//   QVERIFY2(LabelLook::wrappedFault(cell->contentLabel, sign, cell).isEmpty(), ...);
//   QVERIFY2(LabelLook::lineFault(cell->nameLabel).isEmpty(), ...);
#include "platform/ui/UILabel.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace LabelLook {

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
    if (!rows.isEmpty() && (rows.first() || rows.last())) return QStringLiteral("a glyph cut at the label's edge");
    return {};
}

// A one-line label: its whole text, with as many rows of ink as the text has drawn with room
// all round (no glyph or mark over a letter cut at its top or bottom).
inline QString lineFault(UILabel* label)
{
    if (!label) return QStringLiteral("no label");
    const QStringList shown = label->shownLines();
    if (shown != QStringList{label->text()})
        return QStringLiteral("shows \"%1\"").arg(shown.join(QLatin1Char('|')));
    QWidget* window = label->window();
    QRgb background = 0;
    const QList<bool> onScreen = inkRows(window->grab(QRect(label->mapTo(window, QPoint()), label->size())).toImage(), &background);
    // A label that fits its text to its width draws it smaller: that is the text to compare.
    const QFont drawn = label->shownFont();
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

inline QString wrappedFault(UILabel* label, const QString& full, QWidget* cell)
{
    if (!label || !cell) return QStringLiteral("no label");
    const QRect onCell(label->mapTo(cell, QPoint()), label->size());
    if (!cell->rect().contains(onCell))
        return QStringLiteral("label (%1,%2 %3x%4) outside its cell (%5x%6)")
            .arg(onCell.x()).arg(onCell.y()).arg(onCell.width()).arg(onCell.height()).arg(cell->width()).arg(cell->height());
    QString shown = label->shownLines().join(QString());
    QString whole = full;
    whole.remove(QLatin1Char('\n'));
    const bool elided = shown.endsWith(QChar(0x2026));
    if (elided) shown.chop(1);
    if (shown.isEmpty() || !whole.startsWith(shown) || (!elided && shown != whole))
        return QStringLiteral("shows \"%1\"%2").arg(shown, elided ? QStringLiteral("…") : QString());
    return edgeFault(cell, onCell);
}

} // namespace LabelLook
