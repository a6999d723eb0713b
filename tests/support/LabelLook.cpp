#include "LabelLook.h"

#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITableViewCell.h"

#include <QApplication>
#include <QHash>
#include <QStyle>
#include <cmath>

namespace LabelLook {
namespace {

// Ink: a pixel at least this opaque in a line drawn alone. The faint edge of anti-aliasing
// that a box may shave off is no glyph cut a reader sees.
constexpr int kInkAlpha = 96;

// Where the glyphs of `line` fall, in the label's coordinates, drawn as the label draws them
// but with no clip. Kept per font, text and sub-pixel origin: screens repeat their lines.
QRect inkOf(const UILabel::DrawnLine& line)
{
    static QHash<QString, QRect> known;
    const qreal fx = line.origin.x() - std::floor(line.origin.x());
    const qreal fy = line.origin.y() - std::floor(line.origin.y());
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(line.font.key()).arg(qRound(fx * 4)).arg(qRound(fy * 4)).arg(line.text);
    QRect rel;
    if (const auto at = known.constFind(key); at != known.cend()) {
        rel = *at;
    } else {
        const QFontMetrics fm(line.font);
        const int margin = 2 * fm.height();
        QImage room(fm.horizontalAdvance(line.text) + 2 * margin, 5 * fm.height(), QImage::Format_Alpha8);
        room.fill(0);
        QPainter p(&room);
        p.setPen(Qt::black);
        UILabel::DrawnLine alone = line;
        alone.origin = QPointF(margin + fx, margin + fy);
        UILabel::drawUnclipped(p, alone);
        p.end();
        int top = -1, bottom = -1, left = room.width(), right = -1;
        for (int y = 0; y < room.height(); ++y) {
            const uchar* row = room.constScanLine(y);
            for (int x = 0; x < room.width(); ++x) {
                if (row[x] < kInkAlpha) continue;
                if (top < 0) top = y;
                bottom = y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (top >= 0) rel = QRect(QPoint(left - margin, top - margin), QPoint(right - margin, bottom - margin));
        known.insert(key, rel);
    }
    return rel.isNull() ? QRect() : rel.translated(int(std::floor(line.origin.x())), int(std::floor(line.origin.y())));
}

bool hasChinese(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.script() == QChar::Script_Han; });
}

bool hasLatinOrDigits(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); });
}

QString oneLine(QString text)
{
    for (QChar& c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text;
}

QString squeezed(QString text)
{
    text.remove(QChar(0x2026));
    text.removeIf([](QChar c) { return c.isSpace() || c == QChar::LineSeparator; });
    return text;
}

QRect rectIn(QWidget* w, QWidget* root) { return QRect(w->mapTo(root, QPoint()), w->size()); }

// "GroupNotificationCell" for a widget of the app, else the nearest named ancestor's class.
QString nameOf(QWidget* w)
{
    return QString::fromLatin1(w->metaObject()->className());
}

// The widgets that clip `label` on `root`, nearest first: those whose edges cut a line count.
// A list clips the rows scrolled partly out of it, which is no fault: the clip stops at the
// nearest scroll view (a table, a pager, a free scroll view) and whatever holds it. A picker's
// wheel turns its rows through its column as a list scrolls them (the column is a widget of
// the shared pickers, above the screen kit: known here by its class name).
bool scrollsRows(QWidget* w) { return qobject_cast<UIScrollView*>(w) || w->inherits("WheelPickerColumn"); }

QList<QWidget*> clippers(UILabel* label, QWidget* root)
{
    QList<QWidget*> out;
    for (QWidget* w = label->parentWidget(); w; w = w->parentWidget()) {
        if (scrollsRows(w)) break;
        out << w;
        if (w == root) break;
    }
    return out;
}

// What the screen shows of the label's area: the label cut by every ancestor up to `root`.
QRect seenArea(UILabel* label, QWidget* root)
{
    QRect seen = rectIn(label, root);
    for (QWidget* w = label->parentWidget(); w; w = w->parentWidget()) {
        seen &= rectIn(w, root);
        if (w == root) break;
    }
    return seen;
}

// Whether the label shows on `root`: visible, with an area on it, and not covered at the centre
// of that area (what a hit test finds there is the label, inside it or what holds it).
bool shownOn(UILabel* label, QWidget* root)
{
    if (!label->isVisibleTo(root) || label->width() <= 0 || label->height() <= 0 || label->text().trimmed().isEmpty()) return false;
    const QRect seen = seenArea(label, root);
    if (seen.isEmpty()) return false;
    QWidget* hit = root->childAt(seen.center());
    if (!hit || hit == label || label->isAncestorOf(hit) || hit->isAncestorOf(label)) return true;
    // Another label beside it in what holds both paints only its text (unless it fills its
    // background): the texts overlap. A label of a panel over it (an alert) is the panel's.
    auto* other = qobject_cast<UILabel*>(hit);
    return other && !other->autoFillBackground() && other->parentWidget() && other->parentWidget()->isAncestorOf(label);
}

// Whether the whole label is in view with nothing over it: what a hit test finds at its corners
// and centre is the label, inside it or what holds it.
bool wholeInView(UILabel* label, QWidget* root)
{
    const QRect r = rectIn(label, root);
    if (!seenArea(label, root).contains(r)) return false;
    const QRect inner = r.adjusted(1, 1, -1, -1);
    for (const QPoint at : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight(), inner.center()}) {
        QWidget* hit = root->childAt(at);
        if (hit && hit != label && !label->isAncestorOf(hit) && !hit->isAncestorOf(label)) return false;
    }
    return true;
}

struct Line {
    UILabel* label = nullptr;
    QString text;
    QRect ink;    // on root
    QRect seen;   // the part of ink that shows
};

QString describe(const QString& text) { return QStringLiteral("\"%1\"").arg(text); }

// Which side of `room` the ink passes, in words, with the pixels.
QString cutWords(const QRect& ink, const QRect& room)
{
    QStringList sides;
    if (ink.bottom() > room.bottom()) sides << QStringLiteral("bottom (glyphs to y %1, room to %2)").arg(ink.bottom() - room.top()).arg(room.height() - 1);
    if (ink.top() < room.top()) sides << QStringLiteral("top (glyphs from y %1)").arg(ink.top() - room.top());
    if (ink.right() > room.right()) sides << QStringLiteral("right (glyphs to x %1, room to %2)").arg(ink.right() - room.left()).arg(room.width() - 1);
    if (ink.left() < room.left()) sides << QStringLiteral("left (glyphs from x %1)").arg(ink.left() - room.left());
    return sides.join(QStringLiteral(", "));
}

// Whether a widget between `label` and `common` (not the label) paints a background that hides
// what lies under it: a row, a filled view.
bool hidesBelow(UILabel* label, QWidget* common)
{
    for (QWidget* w = label->parentWidget(); w && w != common; w = w->parentWidget()) {
        if (w->autoFillBackground() || w->testAttribute(Qt::WA_OpaquePaintEvent) || qobject_cast<UITableViewCell*>(w)) return true;
        if (auto* scroll = qobject_cast<UIScrollView*>(w); scroll && scroll->backgroundColor().alpha() == 255) return true;
    }
    return false;
}

QWidget* commonAncestor(QWidget* a, QWidget* b)
{
    for (QWidget* w = a; w; w = w->parentWidget())
        if (w == b || w->isAncestorOf(b)) return w;
    return nullptr;
}

// Whether both labels' text show where their lines meet at `at`: neither is covered there by
// something else, nor by a filled view that holds the other.
bool bothShowAt(UILabel* a, UILabel* b, QWidget* root, QPoint at)
{
    QWidget* hit = root->childAt(at);
    const auto owns = [hit](UILabel* l) { return hit && (hit == l || l->isAncestorOf(hit)); };
    QWidget* common = commonAncestor(a, b);
    if (owns(a)) return !hidesBelow(a, common);
    if (owns(b)) return !hidesBelow(b, common);
    // Labels that let touches through: the hit lands on what holds them.
    return !hit || (hit->isAncestorOf(a) && hit->isAncestorOf(b));
}

void lineFaults(UILabel* label, QWidget* root, QList<Line>& lines, QStringList& faults)
{
    const QPoint at = label->mapTo(root, QPoint());
    const QList<QWidget*> cutters = clippers(label, root);
    const QRect seen = seenArea(label, root);
    const QString path = nameOf(label->parentWidget() ? label->parentWidget() : label);
    // The text as the label shows it.
    const QStringList shown = label->shownLines();
    if (label->numberOfLines() == 1 && !label->drawnLines().isEmpty()) {
        const QString whole = oneLine(label->text());
        QString line = shown.value(0);
        const bool elided = line.endsWith(QChar(0x2026)) && line != whole;
        if (elided) line.chop(1);
        // The platform's default truncation: a text that does not fit ends with "…".
        if (line != whole && !(elided && whole.startsWith(line.trimmed())))
            faults << QStringLiteral("%1 in %2 shows %3").arg(describe(label->text()), path, describe(shown.value(0)));
        if (label->shownFont() != label->font() && !label->adjustsFontSizeToFitWidth())
            faults << QStringLiteral("%1 in %2 drawn in a smaller font").arg(describe(label->text()), path);
    } else if (label->numberOfLines() != 1 && !label->drawnLines().isEmpty()) {
        // Wrapped: whole lines from the text's start, all of it or ended with "…" where the
        // label's room ends (a row the screen keeps at one height).
        const QString joined = shown.join(QString());
        const QString start = squeezed(joined), whole = squeezed(label->text());
        if (joined.endsWith(QChar(0x2026)) ? !whole.startsWith(start) : start != whole)
            faults << QStringLiteral("%1 in %2 leaves text out without \"…\": shows %3 (%4 px high, its lines need %5)")
                          .arg(describe(label->text()), path, describe(shown.join(QLatin1Char('|'))))
                          .arg(label->height()).arg(label->heightForWidth(label->width()));
    }
    const QList<UILabel::DrawnLine> drawn = label->drawnLines();
    if (drawn.isEmpty()) {
        // Attributed text (QLabel draws it): its laid out size against the label's room.
        const QSize need = label->QLabel::sizeHint();
        const QRect room = label->contentsRect();
        const int needHeight = label->wordWrap() ? label->QLabel::heightForWidth(label->width()) : need.height();
        QStringList cut;
        if (!label->wordWrap() && need.width() > room.width() + 1) cut << QStringLiteral("right (needs %1 px, has %2)").arg(need.width()).arg(room.width());
        if (needHeight > label->height()) cut << QStringLiteral("bottom (needs %1 px, has %2)").arg(needHeight).arg(label->height());
        if (!cut.isEmpty()) faults << QStringLiteral("%1 in %2 cut at its %3").arg(describe(label->text()), path, cut.join(QStringLiteral(", ")));
        const QRect box = QStyle::alignedRect(Qt::LeftToRight, label->alignment(), QSize(std::min(need.width(), room.width()), std::min(needHeight, room.height())), room);
        // A rich-text box holds the line's spacing, not only ink: it counts for overlaps only.
        lines << Line{label, label->text(), box.translated(at), box.translated(at) & seen};
        return;
    }
    for (const UILabel::DrawnLine& line : drawn) {
        const QRect ink = inkOf(line);
        if (ink.isEmpty()) continue;
        const QRect onRoot = ink.translated(at);
        lines << Line{label, line.text, onRoot, onRoot & seen};
        // Cut by its own box first, then by what holds it.
        const QRect own = (line.clip.toAlignedRect() & label->rect()).translated(at);
        if (!own.contains(onRoot)) {
            faults << QStringLiteral("%1 in %2 cut at the %3 of its label").arg(describe(line.text), path, cutWords(onRoot, own));
            continue;
        }
        for (QWidget* w : cutters) {
            const QRect room = rectIn(w, root);
            if (room.contains(onRoot)) continue;
            faults << QStringLiteral("%1 cut at the %2 of %3 (%4x%5)").arg(describe(line.text), cutWords(onRoot, room), nameOf(w)).arg(w->width()).arg(w->height());
            break;
        }
    }
}

} // namespace

QStringList screenFaults(QWidget* root)
{
    QStringList faults;
    if (!root) return faults;
    QList<UILabel*> labels;
    for (UILabel* label : root->findChildren<UILabel*>())
        if (shownOn(label, root)) labels << label;
    QList<Line> lines;
    for (UILabel* label : labels) lineFaults(label, root, lines, faults);
    // No two labels' text on the same pixels.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        for (qsizetype j = i + 1; j < lines.size(); ++j) {
            const Line& a = lines.at(i);
            const Line& b = lines.at(j);
            if (a.label == b.label) continue;
            const QRect both = a.seen & b.seen;
            if (both.width() < 2 || both.height() < 2) continue;
            if (!bothShowAt(a.label, b.label, root, both.center())) continue;
            faults << QStringLiteral("%1 and %2 overlap at (%3,%4 %5x%6)")
                          .arg(describe(a.text), describe(b.text)).arg(both.x()).arg(both.y()).arg(both.width()).arg(both.height());
        }
    }
    // Digits and Latin text beside Chinese on one row (labels of one font, top and height)
    // stand on its baseline.
    for (UILabel* a : labels) {
        for (UILabel* b : labels) {
            if (a == b || a->numberOfLines() != 1 || b->numberOfLines() != 1 || a->drawnLines().isEmpty() || b->drawnLines().isEmpty()) continue;
            const QString latin = a->shownLines().value(0), chinese = b->shownLines().value(0);
            if (hasChinese(latin) || !hasLatinOrDigits(latin) || !hasChinese(chinese)) continue;
            const QRect ra = rectIn(a, root), rb = rectIn(b, root);
            if (qAbs(ra.top() - rb.top()) > 1 || qAbs(ra.height() - rb.height()) > 1) continue;
            if ((a->alignment() & Qt::AlignVertical_Mask) != (b->alignment() & Qt::AlignVertical_Mask)) continue;
            if (QFontInfo(a->shownFont()).pixelSize() != QFontInfo(b->shownFont()).pixelSize()) continue;
            // Read from the screen's pixels: both wholly in view, nothing over either, each
            // line's box inside its label (a box the label cuts gives no clean reading).
            if (!(wholeInView(a, root) && wholeInView(b, root))) continue;
            const auto boxInside = [](UILabel* l) { return QRectF(l->rect()).contains(l->drawnLines().constFirst().box); };
            if (!boxInside(a) || !boxInside(b)) continue;
            const QString fault = baselineFault(a, b);
            if (!fault.isEmpty()) faults << QStringLiteral("baseline: %1").arg(fault);
        }
    }
    return faults;
}

} // namespace LabelLook
