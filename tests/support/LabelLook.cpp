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
// A list clips the rows scrolled partly out of it, which is no fault, along the way it scrolls:
// the clip stops at the nearest view that scrolls (a table, a pager, a free scroll view whose
// content is larger than it and that lets a finger move it) and whatever holds it. A view that
// cannot scroll (a table inside a row, a list that holds all its rows) cuts like any other: a
// row it cuts can never be brought into view. A picker's wheel turns its rows through its
// column as a list scrolls them (the column is a widget of the shared pickers, above the
// screen kit: known here by its class name).
struct Clipper {
    QWidget* widget = nullptr;
    bool scrollsDown = false, scrollsAcross = false;   // a cut along that way is a scrolled row
};

Clipper clipperOf(QWidget* w)
{
    if (w->inherits("WheelPickerColumn")) return {w, true, true};
    auto* scroll = qobject_cast<UIScrollView*>(w);
    if (!scroll || !scroll->isScrollEnabled()) return {w, false, false};
    const UIEdgeInsets inset = scroll->contentInset();
    const QSizeF content = scroll->contentSize();
    return {w, content.height() + inset.top + inset.bottom > scroll->height() + 0.5,
            content.width() + inset.left + inset.right > scroll->width() + 0.5};
}

QList<Clipper> clippers(UILabel* label, QWidget* root)
{
    QList<Clipper> out;
    bool slid = false;   // a row a finger slid sideways (to show its actions)
    for (QWidget* w = label->parentWidget(); w; w = w->parentWidget()) {
        out << clipperOf(w);
        if (slid && qobject_cast<UIScrollView*>(w)) out.last().scrollsAcross = true;
        if (out.constLast().scrollsDown || out.constLast().scrollsAcross || w == root) break;
        slid = slid || w->x() < 0;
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

// The widgets painted after `label` (over it) on `root` whose area meets `area`: the later
// siblings of the label and of every widget that holds it, in the order they paint. Labels are
// left out (two labels' texts on one place are read line by line), and so is a list's scroll
// indicator, which shows only while a finger moves the list.
QList<QWidget*> paintedOver(UILabel* label, QWidget* root, const QRect& area)
{
    QList<QWidget*> out;
    QWidget* child = label;
    for (QWidget* holder = label->parentWidget(); holder; child = holder, holder = holder->parentWidget()) {
        // The rows and section headers of a list that scrolls pass over one another as it
        // scrolls (a header stays at the top over the rows going under it, the next header
        // pushes it out): no fault of a row's text.
        QWidget* list = qobject_cast<UIScrollView*>(holder) ? holder : holder->parentWidget();
        if (auto* scroll = qobject_cast<UIScrollView*>(list); scroll) {
            const Clipper c = clipperOf(scroll);
            if (c.scrollsDown || c.scrollsAcross) {
                if (holder == root) break;
                continue;
            }
        }
        const QObjectList& kids = holder->children();
        for (qsizetype i = kids.indexOf(child) + 1; i < kids.size(); ++i) {
            auto* w = qobject_cast<QWidget*>(kids.at(i));
            if (!w || w->isWindow() || !w->isVisibleTo(root) || qobject_cast<UILabel*>(w)) continue;
            const bool indicator = qobject_cast<UIScrollView*>(holder) && w->testAttribute(Qt::WA_TransparentForMouseEvents)
                                   && w->metaObject() == &QWidget::staticMetaObject;
            if (!indicator && rectIn(w, root).intersects(area)) out << w;
        }
        if (holder == root) break;
    }
    return out;
}

// The part of `area` (on root) where `over` paints something of its own or of what it holds:
// its pixels drawn alone on a clear ground, the ones at least as opaque as ink. `anything` tells
// whether it paints there at all (a shade that dims the screen paints faintly).
QRect paintedIn(QWidget* over, QWidget* root, const QRect& area, bool* anything)
{
    *anything = false;
    const QRect at = area & rectIn(over, root);
    if (at.isEmpty()) return {};
    QImage room(at.size(), QImage::Format_ARGB32_Premultiplied);
    room.fill(Qt::transparent);
    const QPoint origin = over->mapFrom(root, at.topLeft());
    over->render(&room, QPoint(), QRegion(QRect(origin, at.size())), QWidget::DrawChildren);
    QRect painted;
    for (int y = 0; y < room.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(room.constScanLine(y));
        for (int x = 0; x < room.width(); ++x) {
            if (qAlpha(row[x]) > 0) *anything = true;
            if (qAlpha(row[x]) >= kInkAlpha) painted |= QRect(x, y, 1, 1);
        }
    }
    return painted.translated(at.topLeft());
}

// What lies over the label: layers that hide all of it together (an alert's ground, a sheet, a
// page over another, a side panel and the dimmed ground beside it), or the things painted over
// a part of its text (an icon, a picture, a button
// set over a row's words), each with the part of the label it hides.
struct Cover {
    bool hidden = false;
    QList<QPair<QWidget*, QRect>> parts;
};

Cover coverOf(UILabel* label, QWidget* root, const QRect& seen)
{
    Cover cover;
    QRegion layers;   // what the covers' areas take together: a panel and the dimmed ground beside it
    for (QWidget* w : paintedOver(label, root, seen)) {
        bool paints = false;
        const QRect painted = paintedIn(w, root, seen, &paints);
        if (!paints) continue;
        layers += rectIn(w, root);
        // A list over the screen (a drop-down, a chooser, with its frame) or a bar across the whole screen (an
        // editing tool bar over the list it edits) is a layer of its own; what is set over a
        // text is an icon, a picture, a button, a badge.
        const auto framesList = [w] {   // a border drawn over a drop-down list, as high and wide as it
            const QObjectList& kin = w->parentWidget() ? w->parentWidget()->children() : QObjectList();
            return std::any_of(kin.cbegin(), kin.cend(), [w](QObject* o) {
                auto* list = qobject_cast<UIScrollView*>(o);
                return list && list->isVisible() && list->geometry() == w->geometry();
            });
        };
        const bool layer = qobject_cast<UIScrollView*>(w) || w->findChild<UIScrollView*>() || w->width() >= root->width() || framesList();
        if (!painted.isEmpty() && !layer) cover.parts << qMakePair(w, painted);
    }
    cover.hidden = !layers.isEmpty() && (QRegion(seen) - layers).isEmpty();
    return cover;
}

// Whether the label shows on `root`: visible, with an area on it, not hidden whole by a layer
// over it.
bool shownOn(UILabel* label, QWidget* root)
{
    if (!label->isVisibleTo(root) || label->width() <= 0 || label->height() <= 0 || label->text().trimmed().isEmpty()) return false;
    const QRect seen = seenArea(label, root);
    if (seen.isEmpty()) return false;
    return !coverOf(label, root, seen).hidden;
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
    const QList<Clipper> cutters = clippers(label, root);
    const QRect seen = seenArea(label, root);
    const QString path = nameOf(label->parentWidget() ? label->parentWidget() : label);
    // The text as the label shows it. "…" ends a text only where the screen's design elides it
    // (the label is marked so when the screen makes it); a wrapped label shows every line it
    // has, up to its numberOfLines, whatever the mark.
    const QStringList shown = label->shownLines();
    const auto unmarked = [&](const QString& shows) {
        faults << QStringLiteral("%1 in %2 ends with \"…\" where its screen does not elide it: shows %3")
                      .arg(describe(label->text()), path, describe(shows));
    };
    if (label->numberOfLines() == 1 && !label->drawnLines().isEmpty()) {
        const QString whole = oneLine(label->text());
        QString line = shown.value(0);
        const bool elided = line.endsWith(QChar(0x2026)) && line != whole;
        if (elided) line.chop(1);
        if (line != whole && !(elided && whole.startsWith(line.trimmed())))
            faults << QStringLiteral("%1 in %2 shows %3").arg(describe(label->text()), path, describe(shown.value(0)));
        else if (elided && !LabelElision::allowed(label))
            unmarked(shown.value(0));
        if (label->shownFont() != label->font() && !label->adjustsFontSizeToFitWidth())
            faults << QStringLiteral("%1 in %2 drawn in a smaller font").arg(describe(label->text()), path);
    } else if (label->numberOfLines() != 1 && !label->drawnLines().isEmpty()) {
        const QString joined = shown.join(QString());
        const QString start = squeezed(joined), whole = squeezed(label->text());
        const bool elided = joined.endsWith(QChar(0x2026)) && start != whole;
        const int needed = label->heightForWidth(label->width());
        if (elided ? !whole.startsWith(start) : start != whole)
            faults << QStringLiteral("%1 in %2 leaves text out without \"…\": shows %3 (%4 px high, its lines need %5)")
                          .arg(describe(label->text()), path, describe(shown.join(QLatin1Char('|'))))
                          .arg(label->height()).arg(needed);
        else if (elided && label->height() < needed)
            faults << QStringLiteral("%1 in %2 loses its last lines: shows %3 (%4 px high, its lines need %5)")
                          .arg(describe(label->text()), path, describe(shown.join(QLatin1Char('|'))))
                          .arg(label->height()).arg(needed);
        else if (elided && !LabelElision::allowed(label))
            unmarked(shown.join(QLatin1Char('|')));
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
        for (const auto& [over, painted] : coverOf(label, root, seen).parts) {
            const QRect hidden = painted & box.translated(at) & seen;
            if (hidden.width() >= 2 && hidden.height() >= 2)
                faults << QStringLiteral("%1 in %2 under %3").arg(describe(label->text()), path, nameOf(over));
        }
        return;
    }
    const Cover cover = coverOf(label, root, seen);
    for (const UILabel::DrawnLine& line : drawn) {
        const QRect ink = inkOf(line);
        if (ink.isEmpty()) continue;
        const QRect onRoot = ink.translated(at);
        lines << Line{label, line.text, onRoot, onRoot & seen};
        // Nothing painted over its glyphs: an icon, a picture or a button set over the words.
        for (const auto& [over, painted] : cover.parts) {
            const QRect hidden = painted & onRoot & seen;
            if (hidden.width() < 2 || hidden.height() < 2) continue;
            faults << QStringLiteral("%1 in %2 under %3 at (%4,%5 %6x%7)")
                          .arg(describe(line.text), path, nameOf(over))
                          .arg(hidden.x()).arg(hidden.y()).arg(hidden.width()).arg(hidden.height());
        }
        // Cut by its own box first, then by what holds it.
        const QRect own = (line.clip.toAlignedRect() & label->rect()).translated(at);
        if (!own.contains(onRoot)) {
            faults << QStringLiteral("%1 in %2 cut at the %3 of its label").arg(describe(line.text), path, cutWords(onRoot, own));
            continue;
        }
        for (const Clipper& c : cutters) {
            QRect room = rectIn(c.widget, root);
            // Along the way a view scrolls, its edge cuts a row the finger brings into view.
            if (c.scrollsDown) room.setTop(std::min(room.top(), onRoot.top())), room.setBottom(std::max(room.bottom(), onRoot.bottom()));
            if (c.scrollsAcross) room.setLeft(std::min(room.left(), onRoot.left())), room.setRight(std::max(room.right(), onRoot.right()));
            if (room.contains(onRoot)) continue;
            faults << QStringLiteral("%1 cut at the %2 of %3 (%4x%5)")
                          .arg(describe(line.text), cutWords(onRoot, room), nameOf(c.widget)).arg(c.widget->width()).arg(c.widget->height());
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
    // Digits and Latin text beside Chinese on one row (labels of one font whose lines share a
    // row, whatever their boxes) stand on its baseline.
    for (UILabel* a : labels) {
        for (UILabel* b : labels) {
            if (a == b || a->numberOfLines() != 1 || b->numberOfLines() != 1 || a->drawnLines().isEmpty() || b->drawnLines().isEmpty()) continue;
            const QString latin = a->shownLines().value(0), chinese = b->shownLines().value(0);
            if (hasChinese(latin) || !hasLatinOrDigits(latin) || !hasChinese(chinese)) continue;
            // One row: their first lines' boxes share most of their height, wherever each label's
            // box begins and however high it is.
            const QRectF ba = a->drawnLines().constFirst().box.translated(a->mapTo(root, QPoint()));
            const QRectF bb = b->drawnLines().constFirst().box.translated(b->mapTo(root, QPoint()));
            const qreal shared = std::min(ba.bottom(), bb.bottom()) - std::max(ba.top(), bb.top());
            if (shared < 0.5 * std::min(ba.height(), bb.height())) continue;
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
