#pragma once
// The texts a widget paints itself (a button's title, a text field's value or placeholder, a
// map's place names and scale, a tab bar's titles and badges, a menu's items, a chart's legend), told as it draws them, so that a check of how a screen reads can place
// their glyphs exactly instead of guessing them from pixels. A widget that draws text with
// QPainter inherits UIDrawnTextSource and answers what its paintEvent draws now:
//
//   class UIButton : public QWidget, public UIDrawnTextSource {
//       QList<UIDrawnTextRun> drawnTextRuns() const override;   // the title as paintEvent draws it
//   };
//
// Labels (UILabel, QLabel) tell their own text and need none of this. A widget whose text a
// class it inherits draws (QLineEdit's value) tells it from that paint: UIPaintedText::of runs
// the widget's paintEvent on a device that keeps every text it draws.
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

struct UIDrawnTextRun {
    QString text;          // as drawn ("…" included where the widget cut it)
    QString whole;         // the text it stands for
    QFont font;
    // Drawn with QPainter::drawText(rect, flags, text); with `fromBaseline`, with
    // QPainter::drawText(rect.topLeft(), text): rect.topLeft() is the start of the baseline.
    QRectF rect;
    int flags = 0;
    bool fromBaseline = false;
    QRectF clip;           // what the paint clips the text to, in the widget's coordinates
    bool elides = false;   // the design ends it with "…" where it does not fit
    bool scrolls = false;  // a value longer than its field scrolls in it under the caret
    // Drawn at a size of its own design (a tab's title, a map's scale), not in the widget's
    // font: otherwise a run in a font smaller than the widget's is a text shrunk to fit.
    bool ownSize = false;
    // Stands at a spot of its own (a place's name on a map), in no row or list with the
    // widget's other texts: two such texts set one right over the other read as one.
    bool apart = false;
};

class QWidget;

namespace UIPaintedText {
// A text as a paint drew it: one QPainter text item (a run of one font and script), where its
// baseline starts and how far it goes, in the widget's coordinates, and the clip it was drawn in.
struct Item {
    QString text;
    QFont font;
    QPointF baselineStart;
    qreal width = 0;
    qreal ascent = 0;
    qreal descent = 0;
    QRectF clip;   // empty: none
};
// The texts `widget`'s own paintEvent draws now (its children left out), in the order drawn.
QList<Item> of(const QWidget* widget);
// The same texts as runs drawn from their baselines: the items of one line that follow one
// another (a Chinese run and the Latin run after it) joined into one run. `whole` is what the
// runs stand for when the paint draws one text.
QList<UIDrawnTextRun> runsOf(const QWidget* widget, const QString& whole = {});
} // namespace UIPaintedText

class UIDrawnTextSource {
public:
    virtual ~UIDrawnTextSource() = default;
    // The texts paintEvent draws now, in the widget's coordinates (empty: none).
    virtual QList<UIDrawnTextRun> drawnTextRuns() const = 0;
};
