#pragma once
// How a wrapped label shows a long text, as a person reads it in its cell: whole lines from the
// text's start (all of it, or a start ending with "…"), inside the cell, with no glyph cut at
// the label's top or bottom edge.
//
//   QVERIFY2(LabelLook::wrappedFault(cell->contentLabel, sign, cell).isEmpty(), ...);
#include "platform/ui/UILabel.h"

#include <QHash>
#include <QImage>
#include <QWidget>

namespace LabelLook {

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
    // Ink on the label's first or last row of pixels is a glyph cut by an edge.
    const QImage shot = cell->grab(onCell).toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) ++counts[shot.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) most = it.value(), background = it.key();
    const auto ink = [&](int x, int y) {
        const QRgb p = shot.pixel(x, y);
        return qAbs(qGray(p) - qGray(background)) > 60;
    };
    for (int x = 0; x < shot.width(); ++x)
        if (ink(x, 0) || ink(x, shot.height() - 1))
            return QStringLiteral("a glyph cut at the label's edge (x %1)").arg(x);
    return {};
}

} // namespace LabelLook
