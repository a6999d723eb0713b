#include "TextLook.h"

#include "platform/ui/UIDrawnText.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITableViewCell.h"

#include <QApplication>
#include <QLabel>
#include <QHash>
#include <QStyle>
#include <cmath>

namespace TextLook {
namespace {

// Ink: a pixel at least this opaque in a line drawn alone. The faint edge of anti-aliasing
// that a box may shave off is no glyph cut a reader sees.
constexpr int kInkAlpha = 96;

// The box of the ink in `room` (an alpha image a text was drawn on alone, `margin` pixels in
// from its top-left corner), relative to where the text was drawn; empty when there is none.
QRect inkIn(const QImage& room, int margin)
{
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
    return top < 0 ? QRect() : QRect(QPoint(left - margin, top - margin), QPoint(right - margin, bottom - margin));
}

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
        rel = inkIn(room, margin);
        known.insert(key, rel);
    }
    return rel.isNull() ? QRect() : rel.translated(int(std::floor(line.origin.x())), int(std::floor(line.origin.y())));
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

// The widgets that clip `widget`'s text on `root`, nearest first: those whose edges cut a line count.
// A list clips the rows scrolled partly out of it, which is no fault, along the way it scrolls:
// the clip stops at the nearest view that scrolls (a table, a pager, a free scroll view whose
// content is larger than it and that lets a finger move it) and whatever holds it. A view that
// cannot scroll (a table inside a row, a list that holds all its rows) cuts like any other: a
// row it cuts can never be brought into view. A picker's wheel turns its rows through its
// column up and down as a list scrolls them, never across (the column is a widget of the shared
// pickers, above the screen kit: known here by its class name). What holds a list cuts it like
// any view: the clip goes on past every list up to the screen.
struct Clipper {
    QWidget* widget = nullptr;
    bool scrollsDown = false, scrollsAcross = false;   // a cut along that way is a scrolled row
};

Clipper clipperOf(QWidget* w)
{
    if (w->inherits("WheelPickerColumn")) return {w, true, false};
    auto* scroll = qobject_cast<UIScrollView*>(w);
    if (!scroll || !scroll->isScrollEnabled()) return {w, false, false};
    const UIEdgeInsets inset = scroll->contentInset();
    const QSizeF content = scroll->contentSize();
    return {w, content.height() + inset.top + inset.bottom > scroll->height() + 0.5,
            content.width() + inset.left + inset.right > scroll->width() + 0.5};
}

QList<Clipper> clippers(QWidget* widget, QWidget* root)
{
    QList<Clipper> out;
    bool slid = false;   // a row a finger slid sideways (to show its actions)
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        out << clipperOf(w);
        if (slid && qobject_cast<UIScrollView*>(w)) out.last().scrollsAcross = true;
        if (w == root) break;
        slid = slid || w->x() < 0;
    }
    return out;
}

// The nearest view holding `w` that scrolls, or null.
UIScrollView* scrollerOf(QWidget* w, QWidget* root)
{
    for (QWidget* h = w->parentWidget(); h && h != root; h = h->parentWidget()) {
        const Clipper c = clipperOf(h);
        if ((c.scrollsDown || c.scrollsAcross) && qobject_cast<UIScrollView*>(h)) return static_cast<UIScrollView*>(h);
    }
    return nullptr;
}

// What the screen shows of the widget's area: the widget cut by every ancestor up to `root`.
QRect seenArea(QWidget* widget, QWidget* root)
{
    QRect seen = rectIn(widget, root);
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        seen &= rectIn(w, root);
        if (w == root) break;
    }
    return seen;
}

// The widgets painted after `widget` (over it) on `root` whose area meets `area`: the later
// siblings of the widget and of every widget that holds it, in the order they paint, inside a
// list as well as outside it. Labels are left out (two labels' texts on one place are read line
// by line), and so is a list's scroll indicator, which shows only while a finger moves the list.
QList<QWidget*> paintedOver(QWidget* widget, QWidget* root, const QRect& area)
{
    QList<QWidget*> out;
    QWidget* child = widget;
    for (QWidget* holder = widget->parentWidget(); holder; child = holder, holder = holder->parentWidget()) {
        const QObjectList& kids = holder->children();
        for (qsizetype i = kids.indexOf(child) + 1; i < kids.size(); ++i) {
            auto* w = qobject_cast<QWidget*>(kids.at(i));
            if (!w || w->isWindow() || !w->isVisibleTo(root) || qobject_cast<QLabel*>(w)) continue;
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

// What lies over a widget's text: layers that hide all of it together (an alert's ground, a sheet, a
// page over another, a side panel and the dimmed ground beside it), or the things painted over
// a part of its text (an icon, a picture, a button, a badge, a bar), each with the part of the
// text it hides. A drop-down list laid over the screen (with the frame drawn round it) is a
// chooser over what lies under it: no text of its own is hidden by it.
struct Cover {
    bool hidden = false;
    QList<QPair<QWidget*, QRect>> parts;
};

Cover coverOf(QWidget* widget, QWidget* root, const QRect& seen)
{
    Cover cover;
    QRegion layers;   // what the covers' areas take together: a panel and the dimmed ground beside it
    for (QWidget* w : paintedOver(widget, root, seen)) {
        bool paints = false;
        const QRect painted = paintedIn(w, root, seen, &paints);
        if (!paints) continue;
        layers += rectIn(w, root);
        const auto framesList = [w] {   // a border drawn over a drop-down list, as high and wide as it
            const QObjectList& kin = w->parentWidget() ? w->parentWidget()->children() : QObjectList();
            return std::any_of(kin.cbegin(), kin.cend(), [w](QObject* o) {
                auto* list = qobject_cast<UIScrollView*>(o);
                return list && list->isVisible() && list->geometry() == w->geometry();
            });
        };
        const bool dropDown = (qobject_cast<UIScrollView*>(w) && !w->isAncestorOf(widget) && !scrollerOf(w, root)
                               && w->parentWidget() != (scrollerOf(widget, root) ? scrollerOf(widget, root)->parentWidget() : nullptr))
                              || framesList();
        if (!painted.isEmpty() && !dropDown) cover.parts << qMakePair(w, painted);
    }
    cover.hidden = !layers.isEmpty() && (QRegion(seen) - layers).isEmpty();
    return cover;
}

// Whether the list that holds `text` can scroll the ink `ink` (on root) clear of `painted`, the
// part of `over` over it: a bar over the list's end leaves the rows under it free once they are
// scrolled above it, and a list's pinned section header lets the rows going under it come back.
// A row over another row moves with it and never clears it.
bool scrollsClear(QWidget* text, QWidget* over, const QRect& ink, const QRect&, QWidget* root)
{
    UIScrollView* list = scrollerOf(text, root);
    if (!list) return false;
    if (list->isAncestorOf(over)) {
        for (QWidget* w = over; w && w != list; w = w->parentWidget())
            if (qobject_cast<UITableViewCell*>(w) || w->isAncestorOf(text)) return false;
    }
    // The text, moved as far as the list lets it, comes out beside the cover still inside the list.
    const Clipper c = clipperOf(list);
    const QRect view = rectIn(list, root), cover = rectIn(over, root);
    const QPointF offset = list->contentOffset(), least = list->minContentOffset(), most = list->maxContentOffset();
    const qreal up = most.y() - offset.y(), down = offset.y() - least.y();   // how far the rows can move up, down
    const qreal left = most.x() - offset.x(), right = offset.x() - least.x();
    const auto fits = [](int need, qreal room, bool inside) { return need >= 0 && need <= room && inside; };
    if (c.scrollsDown) {
        const int rise = ink.bottom() - cover.top() + 1, fall = cover.bottom() - ink.top() + 1;
        if (fits(rise, up, ink.top() - rise >= view.top()) || fits(fall, down, ink.bottom() + fall <= view.bottom())) return true;
    }
    if (c.scrollsAcross) {
        const int toLeft = ink.right() - cover.left() + 1, toRight = cover.right() - ink.left() + 1;
        if (fits(toLeft, left, ink.left() - toLeft >= view.left()) || fits(toRight, right, ink.right() + toRight <= view.right())) return true;
    }
    return false;
}

// Whether the text shows on `root`: visible, with an area on it, not hidden whole by a layer
// over it.
bool shownOn(QWidget* widget, const QString& text, QWidget* root)
{
    if (!widget->isVisibleTo(root) || widget->width() <= 0 || widget->height() <= 0 || text.trimmed().isEmpty()) return false;
    const QRect seen = seenArea(widget, root);
    if (seen.isEmpty()) return false;
    return !coverOf(widget, root, seen).hidden;
}

// Whether the whole widget is in view with nothing over it: what a hit test finds at its corners
// and centre is the widget, inside it or what holds it.
bool wholeInView(QWidget* widget, QWidget* root)
{
    const QRect r = rectIn(widget, root);
    if (!seenArea(widget, root).contains(r)) return false;
    const QRect inner = r.adjusted(1, 1, -1, -1);
    for (const QPoint at : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight(), inner.center()}) {
        QWidget* hit = root->childAt(at);
        if (hit && hit != widget && !widget->isAncestorOf(hit) && !hit->isAncestorOf(widget)) return false;
    }
    return true;
}

struct Line {
    QWidget* widget = nullptr;
    int run = 0;   // which of the widget's texts
    QString text;
    QRect ink;    // on root
    QRect seen;   // the part of ink that shows
    bool apart = false;   // a text its widget sets at a spot of its own (a place's name)
};

// A line of one text that stands on a baseline beside others in a row: its box and baseline on
// root, read only when all of it shows.
struct RowText {
    QWidget* widget = nullptr;
    QString text;
    QRectF box;
    qreal baseline = 0;
    int pixelSize = 0;  // of the text's own font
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

// Whether a widget between `widget` and `common` (not `widget` itself) paints a background that hides
// what lies under it: a row, a filled view.
bool hidesBelow(QWidget* widget, QWidget* common)
{
    for (QWidget* w = widget->parentWidget(); w && w != common; w = w->parentWidget()) {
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

// Whether both texts show where their lines meet at `at`: neither is covered there by
// something else, nor by a filled view that holds the other.
bool bothShowAt(QWidget* a, QWidget* b, QWidget* root, QPoint at)
{
    if (a == b) return true;   // two texts one widget draws (two names on a map)
    QWidget* hit = root->childAt(at);
    const auto owns = [hit](QWidget* l) { return hit && (hit == l || l->isAncestorOf(hit)); };
    QWidget* common = commonAncestor(a, b);
    if (owns(a)) return !hidesBelow(a, common);
    if (owns(b)) return !hidesBelow(b, common);
    // Texts that let touches through: the hit lands on what holds them.
    return !hit || (hit->isAncestorOf(a) && hit->isAncestorOf(b));
}

// The faults of one line's ink (on root) of `widget`: something painted over it, a cut by the
// widget's own room (`own`, on root) or by a view that holds it. `scrolls`: the text scrolls
// across in its own room (a field's long value), so its ends may pass the room's sides.
void inkFaults(QWidget* widget, QWidget* root, const QString& text, const QRect& onRoot, QRect own, bool scrolls, const Cover& cover,
               const QList<Clipper>& cutters, const QRect& seen, const QString& path, QStringList& faults)
{
    // Nothing painted over its glyphs: an icon, a picture, a button, a bar set over the words,
    // unless the list can scroll the words clear of it.
    for (const auto& [over, painted] : cover.parts) {
        const QRect hidden = painted & onRoot & seen;
        if (hidden.width() < 2 || hidden.height() < 2) continue;
        if (scrollsClear(widget, over, onRoot, hidden, root)) continue;
        faults << QStringLiteral("%1 in %2 under %3 at (%4,%5 %6x%7)")
                      .arg(describe(text), path, nameOf(over))
                      .arg(hidden.x()).arg(hidden.y()).arg(hidden.width()).arg(hidden.height());
    }
    // Cut by its own box first, then by what holds it. A text that scrolls across in its room
    // shows only what lies in the room: that part is what a holder may cut.
    QRect ink = onRoot;
    if (scrolls) {
        ink.setLeft(std::max(ink.left(), own.left())), ink.setRight(std::min(ink.right(), own.right()));
        own.setLeft(std::min(own.left(), onRoot.left())), own.setRight(std::max(own.right(), onRoot.right()));
        if (ink.isEmpty()) return;
    }
    if (!own.contains(onRoot)) {
        faults << QStringLiteral("%1 in %2 cut at the %3 of its own %4").arg(describe(text), path, cutWords(onRoot, own), nameOf(widget));
        return;
    }
    for (const Clipper& c : cutters) {
        QRect room = rectIn(c.widget, root);
        if (scrolls && c.widget == widget) continue;
        // Along the way a view scrolls, its edge cuts a row the finger brings into view; what
        // holds the view cuts only what shows of the row in it.
        if (c.scrollsDown) {
            room.setTop(std::min(room.top(), ink.top())), room.setBottom(std::max(room.bottom(), ink.bottom()));
        }
        if (c.scrollsAcross) room.setLeft(std::min(room.left(), ink.left())), room.setRight(std::max(room.right(), ink.right()));
        if (!room.contains(ink)) {
            faults << QStringLiteral("%1 cut at the %2 of %3 (%4x%5)")
                          .arg(describe(text), cutWords(ink, room), nameOf(c.widget)).arg(c.widget->width()).arg(c.widget->height());
            return;
        }
        const QRect view = rectIn(c.widget, root);
        if (c.scrollsDown) ink.setTop(std::max(ink.top(), view.top())), ink.setBottom(std::min(ink.bottom(), view.bottom()));
        if (c.scrollsAcross) ink.setLeft(std::max(ink.left(), view.left())), ink.setRight(std::min(ink.right(), view.right()));
        if (ink.isEmpty()) return;
    }
}
// Attributed text (QLabel draws it): its laid out size against the label's room.
void richTextFaults(QLabel* label, QWidget* root, QList<Line>& lines, QStringList& faults)
{
    const QPoint at = label->mapTo(root, QPoint());
    const QRect seen = seenArea(label, root);
    const QString path = nameOf(label->parentWidget() ? label->parentWidget() : label);
    const QSize need = label->QLabel::sizeHint();
    const QRect room = label->contentsRect();
    const int needHeight = label->wordWrap() ? label->QLabel::heightForWidth(label->width()) : need.height();
    QStringList cut;
    if (!label->wordWrap() && need.width() > room.width() + 1) cut << QStringLiteral("right (needs %1 px, has %2)").arg(need.width()).arg(room.width());
    if (needHeight > label->height()) cut << QStringLiteral("bottom (needs %1 px, has %2)").arg(needHeight).arg(label->height());
    if (!cut.isEmpty()) faults << QStringLiteral("%1 in %2 cut at its %3").arg(describe(label->text()), path, cut.join(QStringLiteral(", ")));
    const QRect box = QStyle::alignedRect(Qt::LeftToRight, label->alignment(), QSize(std::min(need.width(), room.width()), std::min(needHeight, room.height())), room);
    // A rich-text box holds the line's spacing, not only ink: it counts for overlaps only.
    lines << Line{label, 0, label->text(), box.translated(at), box.translated(at) & seen};
    for (const auto& [over, painted] : coverOf(label, root, seen).parts) {
        const QRect hidden = painted & box.translated(at) & seen;
        if (hidden.width() >= 2 && hidden.height() >= 2 && !scrollsClear(label, over, box.translated(at), hidden, root))
            faults << QStringLiteral("%1 in %2 under %3").arg(describe(label->text()), path, nameOf(over));
    }
}

// Where the glyphs of a run fall, in its widget's coordinates, drawn as the widget draws it but
// with no clip, and the baseline of its (first) line. Kept per font, text, flags and room.
struct RunInk {
    QRect ink;
    qreal baseline = 0;
};

RunInk inkOfRun(const UIDrawnTextRun& run)
{
    static QHash<QString, RunInk> known;
    const qreal fx = run.rect.x() - std::floor(run.rect.x());
    const qreal fy = run.rect.y() - std::floor(run.rect.y());
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                            .arg(run.font.key()).arg(qRound(fx * 4)).arg(qRound(fy * 4)).arg(run.flags)
                            .arg(run.fromBaseline).arg(run.rect.width()).arg(run.rect.height()).arg(run.text);
    RunInk rel;
    if (const auto found = known.constFind(key); found != known.cend()) {
        rel = *found;
    } else {
        const QFontMetrics fm(run.font);
        const int margin = 2 * fm.height();
        const QSizeF room = run.fromBaseline ? QSizeF(fm.horizontalAdvance(run.text), 0) : run.rect.size();
        const auto drawnInk = [&](auto draw) {
            QImage image(int(room.width()) + 2 * margin, int(room.height()) + 3 * margin, QImage::Format_Alpha8);
            image.fill(0);
            QPainter p(&image);
            p.setFont(run.font);
            p.setPen(Qt::black);
            draw(p);
            p.end();
            return inkIn(image, margin);
        };
        const QPointF origin(margin + fx, margin + fy);
        if (run.fromBaseline) {
            rel.ink = drawnInk([&](QPainter& p) { p.drawText(origin, run.text); });
            rel.baseline = 0;
        } else {
            rel.ink = drawnInk([&](QPainter& p) { p.drawText(QRectF(origin, run.rect.size()), run.flags | Qt::TextDontClip, run.text); });
            // The same first line drawn on a known baseline: its ink ends as far below it.
            const QString first = run.text.section(QLatin1Char('\n'), 0, 0);
            const QRect onBaseline = drawnInk([&](QPainter& p) { p.drawText(QPointF(margin, margin), first); });
            rel.baseline = onBaseline.isNull() || rel.ink.isNull() ? 0 : rel.ink.bottom() - onBaseline.bottom();
        }
        known.insert(key, rel);
    }
    const QPoint whole(int(std::floor(run.rect.x())), int(std::floor(run.rect.y())));
    return {rel.ink.isNull() ? QRect() : rel.ink.translated(whole), rel.baseline + whole.y() + (run.fromBaseline ? fy : 0)};
}

// The texts a widget draws: those it tells (UIDrawnTextSource), or a plain QLabel's text.
QList<UIDrawnTextRun> runsOf(QWidget* w)
{
    if (auto* source = dynamic_cast<UIDrawnTextSource*>(w)) return source->drawnTextRuns();
    auto* label = qobject_cast<QLabel*>(w);
    if (!label || qobject_cast<UILabel*>(w) || label->text().isEmpty() || label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return {};
    UIDrawnTextRun run;
    run.text = label->text();
    run.whole = label->property(LabelElision::kWholeTextProperty).toString();
    if (run.whole.isEmpty()) run.whole = run.text;
    run.font = label->font();
    // As QLabel draws it: in its contents less its margin, aligned, wrapped when it wraps.
    run.rect = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    run.flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    // A label with a buddy draws "&N" as an underlined N.
    if (label->buddy()) run.flags |= Qt::TextShowMnemonic;
    run.clip = label->rect();
    return {run};
}

bool isRichLabel(QWidget* w)
{
    auto* label = qobject_cast<QLabel*>(w);
    return label && !qobject_cast<UILabel*>(w) && !label->text().isEmpty()
           && (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())));
}

// The texts a widget draws itself (a button's title, a field's value, a place's name, a plain
// label): each whole, or ended with "…" only where allowed, and its ink as any label's.
void runFaults(QWidget* w, const QList<UIDrawnTextRun>& runs, QWidget* root, QList<Line>& lines, QList<RowText>& row,
               QStringList& faults)
{
    const QPoint at = w->mapTo(root, QPoint());
    const QList<Clipper> cutters = clippers(w, root);
    const QRect seen = seenArea(w, root);
    const Cover cover = coverOf(w, root, seen);
    const QString path = nameOf(w->parentWidget() ? w->parentWidget() : w);
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const UIDrawnTextRun& run = runs.at(i);
        if (run.text.trimmed().isEmpty()) continue;
        if (run.text != run.whole) {
            QString start = run.text;
            const bool elided = start.endsWith(QChar(0x2026));
            if (elided) start.chop(1);
            if (!elided || !run.whole.startsWith(start))
                faults << QStringLiteral("%1 in %2 shows %3").arg(describe(run.whole), path, describe(run.text));
            else if (!run.elides && !LabelElision::allowed(w))
                faults << QStringLiteral("%1 in %2 ends with \"…\" where its screen does not elide it: shows %3")
                              .arg(describe(run.whole), path, describe(run.text));
        }
        // Drawn in the widget's own font, never a smaller one that would fit, unless the design
        // gives the text a size of its own.
        if (!run.ownSize && QFontInfo(run.font).pixelSize() < QFontInfo(w->font()).pixelSize())
            faults << QStringLiteral("%1 in %2 drawn in a smaller font (%3 px, its widget's %4 px)")
                          .arg(describe(run.whole), path).arg(QFontInfo(run.font).pixelSize()).arg(QFontInfo(w->font()).pixelSize());
        const RunInk ink = inkOfRun(run);
        if (ink.ink.isEmpty()) continue;
        const QRect onRoot = ink.ink.translated(at);
        lines << Line{w, int(i), run.text, onRoot, onRoot & seen, run.apart};
        // A text that does not fit the rectangle it is drawn in is clipped to it.
        QRect own = run.clip.toAlignedRect() & w->rect();
        if (!run.fromBaseline) own &= run.rect.toAlignedRect();
        own.translate(at);
        inkFaults(w, root, run.text, onRoot, own, run.scrolls, cover, cutters, seen, path, faults);
        const bool oneLine = !run.text.contains(QLatin1Char('\n'))
                             && (run.fromBaseline || QFontMetrics(run.font).horizontalAdvance(run.text) <= run.rect.width() || !(run.flags & Qt::TextWordWrap));
        // Texts a widget sets apart (a map's place names) stand where their places are, in no row.
        if (oneLine && own.contains(onRoot) && runs.size() == 1 && !run.apart) {
            const QFontMetricsF fm(run.font);
            const qreal baseline = ink.baseline + at.y();
            row << RowText{w, run.text, QRectF(onRoot.left(), baseline - fm.ascent(), onRoot.width(), fm.ascent() + fm.descent()), baseline,
                           QFontInfo(run.font).pixelSize()};
        }
    }
}

// The text a one-line or wrapped UILabel shows against its whole text, its font, and each
// drawn line's ink.
void lineFaults(UILabel* label, QWidget* root, QList<Line>& lines, QList<RowText>& row, QStringList& faults)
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
        // Read from the label's paint: what shows, not what the label says it shows.
        if (!label->adjustsFontSizeToFitWidth()) {
            const int own = QFontInfo(label->font()).pixelSize();
            for (const UIPaintedText::Item& item : UIPaintedText::of(label)) {
                if (QFontInfo(item.font).pixelSize() >= own) continue;
                faults << QStringLiteral("%1 in %2 drawn in a smaller font (%3 px, its label's %4 px)")
                              .arg(describe(label->text()), path).arg(QFontInfo(item.font).pixelSize()).arg(own);
                break;
            }
        }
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
        richTextFaults(label, root, lines, faults);
        return;
    }
    const Cover cover = coverOf(label, root, seen);
    for (const UILabel::DrawnLine& line : drawn) {
        const QRect ink = inkOf(line);
        if (ink.isEmpty()) continue;
        const QRect onRoot = ink.translated(at);
        lines << Line{label, 0, line.text, onRoot, onRoot & seen};
        const QRect own = (line.clip.toAlignedRect() & label->rect()).translated(at);
        inkFaults(label, root, line.text, onRoot, own, false, cover, cutters, seen, path, faults);
    }
    if (label->numberOfLines() == 1) {
        const UILabel::DrawnLine& first = drawn.constFirst();
        // A box the label cuts gives no clean reading.
        if (QRectF(label->rect()).contains(first.box))
            row << RowText{label, first.text, first.box.translated(at), first.baseline + at.y(), QFontInfo(label->font()).pixelSize()};
    }
}
} // namespace

QStringList screenFaults(QWidget* root)
{
    QStringList faults;
    if (!root) return faults;
    QList<Line> lines;
    QList<RowText> row;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<UILabel*>(w)) {
            if (shownOn(label, label->text(), root)) lineFaults(label, root, lines, row, faults);
        } else if (isRichLabel(w)) {
            if (shownOn(w, static_cast<QLabel*>(w)->text(), root)) richTextFaults(static_cast<QLabel*>(w), root, lines, faults);
        } else if (const QList<UIDrawnTextRun> runs = runsOf(w); !runs.isEmpty()) {
            QString all;
            for (const UIDrawnTextRun& run : runs) all += run.text;
            if (shownOn(w, all, root)) runFaults(w, runs, root, lines, row, faults);
        }
    }
    // No two texts on the same pixels.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        for (qsizetype j = i + 1; j < lines.size(); ++j) {
            const Line& a = lines.at(i);
            const Line& b = lines.at(j);
            if (a.widget == b.widget && (a.run == b.run || qobject_cast<UILabel*>(a.widget))) continue;
            // Two texts one widget draws apart (two places' names on a map), one over the other
            // with less than a third of a line between them, read as one list.
            if (a.widget == b.widget && a.apart && b.apart && a.seen.left() <= b.seen.right() && b.seen.left() <= a.seen.right()) {
                const int gap = std::max(a.seen.top(), b.seen.top()) - std::min(a.seen.bottom(), b.seen.bottom()) - 1;
                const int line = std::max(a.ink.height(), b.ink.height());
                if (gap >= 0 && 3 * gap < line)
                    faults << QStringLiteral("%1 and %2 stand %3 px apart, one over the other: they read as one")
                                  .arg(describe(a.text), describe(b.text)).arg(gap);
            }
            const QRect both = a.seen & b.seen;
            if (both.width() < 2 || both.height() < 2) continue;
            if (!bothShowAt(a.widget, b.widget, root, both.center())) continue;
            faults << QStringLiteral("%1 and %2 overlap at (%3,%4 %5x%6)")
                          .arg(describe(a.text), describe(b.text)).arg(both.x()).arg(both.y()).arg(both.width()).arg(both.height());
        }
    }
    // Texts of one size side by side on one row (their lines' boxes share three quarters of their height or more,
    // whatever their widgets' boxes and scripts) stand on one baseline: each with the nearest
    // text of its size to its right, both wholly in view with nothing over them. Texts of two
    // sizes in a row are set by the row's design (a title beside its smaller caption is centred
    // on the row, not stood on the caption's line), so they are not held to one baseline.
    for (const RowText& a : row) {
        const RowText* next = nullptr;
        for (const RowText& b : row) {
            if (&a == &b || a.widget == b.widget || b.box.left() < a.box.right() || a.pixelSize != b.pixelSize) continue;
            const qreal shared = std::min(a.box.bottom(), b.box.bottom()) - std::max(a.box.top(), b.box.top());
            if (shared < 0.75 * std::min(a.box.height(), b.box.height())) continue;
            if (!next || b.box.left() < next->box.left()) next = &b;
        }
        if (!next || !wholeInView(a.widget, root) || !wholeInView(next->widget, root)) continue;
        if (std::abs(a.baseline - next->baseline) > 1.0)
            faults << QStringLiteral("baseline: %1 stands %2 px %3 %4")
                          .arg(describe(a.text)).arg(std::abs(a.baseline - next->baseline), 0, 'f', 1)
                          .arg(a.baseline < next->baseline ? QStringLiteral("above") : QStringLiteral("below"), describe(next->text));
    }
    return faults;
}

} // namespace TextLook
