/*
 * Drives a widget tree the way a person would: it looks for what is on screen by its text and
 * sends mouse and key events to it. Searches collect widgets in stacking order and, where the
 * topmost match is wanted, walk the list backwards, with shown deciding whether a person could see
 * the candidate. Taps, holds and drags take positions in the root's coordinates and go through
 * send, which converts them for the target. The root is looked up again on each use, so without a
 * fixed one the driver follows whichever window is up.
 */
#include "ScreenDriver.h"
#include "TestSupport.h"
#include "TextLook.h"
#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

namespace {
// Works on plain Qt widgets; the screen layer's buttons and labels publish the text they show
// as the properties "currentTitle" and "plainText".
QString textOf(const QWidget* w)
{
    // A property that exists decides the answer even when its text is empty; the plain Qt classes
    // are asked only when neither property is there.
    if (!w)
        return {};
    const QVariant title = w->property("currentTitle");
    if (title.isValid())
        return title.toString();
    const QVariant plain = w->property("plainText");
    if (plain.isValid())
        return plain.toString();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    return {};
}

template <class T>
QList<T*> allOf(QWidget* root, const char* className = nullptr)
{
    QList<T*> out;
    if (!root)
        return out;
    // Depth first in stacking order: later entries are drawn above earlier ones.
    std::function<void(QWidget*)> walk = [&](QWidget* w) {
        // The root itself is a candidate too. Matching className by name lets callers pick out
        // screen-layer classes without including their headers.
        if (auto* t = qobject_cast<T*>(w); t && (!className || w->inherits(className)))
            out << t;
        for (QObject* c : w->children())
            if (auto* cw = qobject_cast<QWidget*>(c))
                walk(cw);
    };
    walk(root);
    return out;
}
} // namespace

ScreenDriver::ScreenDriver(QWidget* root) : m_root(root) {}

QWidget* ScreenDriver::root() const
{
    if (m_root)
        return m_root;
    const auto tops = QApplication::topLevelWidgets();
    // Without a fixed root, the last visible UIWindow in Qt's list is taken; null when there is
    // none, which the searches answer with an empty result.
    for (int i = int(tops.size()) - 1; i >= 0; --i)
        if (tops[i]->isVisible() && tops[i]->inherits("UIWindow"))
            return tops[i];
    return nullptr;
}

bool ScreenDriver::shown(const QWidget* w) const
{
    QWidget* r = root();
    if (!w || !r || !(w == r || r->isAncestorOf(w)) || !w->isVisibleTo(r) || w->width() <= 0 || w->height() <= 0)
        return false;
    // The centre stands for the whole widget: a row scrolled more than half out of the root does
    // not count as shown, while one with its centre still inside can.
    const QPoint c = w->mapTo(r, w->rect().center());
    if (!r->rect().contains(c))
        return false;
    // An overlay that lets taps through (a list's loading overlay) is not found by a hit test:
    // it shows whatever lies under it.
    for (const QWidget* p = w; p && p != r; p = p->parentWidget())
        if (p->testAttribute(Qt::WA_TransparentForMouseEvents) && p->inherits("ProgressHUD"))
            return true;
    // Not covered: what is under its centre is the widget, inside it, or a see-through overlay
    // (labels inside buttons and the like).
    QWidget* hit = r->childAt(c);
    // No hit means only the root's own surface is there. An ancestor is hit when the widget itself
    // lets the mouse through, since childAt passes over such widgets.
    if (!hit || hit == w || w->isAncestorOf(hit) || hit->isAncestorOf(w))
        return true;
    for (QWidget* p = hit; p; p = p->parentWidget())
        if (p->testAttribute(Qt::WA_TransparentForMouseEvents) && p->parentWidget() == w)
            return true;
    return false;
}

QStringList ScreenDriver::visibleTexts() const
{
    QStringList out;
    for (QWidget* w : allOf<QWidget>(root())) {
        const QString t = textOf(w);
        if (!t.isEmpty() && shown(w))
            out << t;
    }
    return out;
}

QWidget* ScreenDriver::findText(const QString& text) const
{
    const auto all = allOf<QWidget>(root());
    // From the end, so that of two equal texts the one drawn on top wins. The text must match in
    // full.
    for (int i = int(all.size()) - 1; i >= 0; --i)
        if (textOf(all[i]) == text && shown(all[i]))
            return all[i];
    return nullptr;
}

bool ScreenDriver::hasText(const QString& text) const { return findText(text) != nullptr; }

bool ScreenDriver::waitForText(const QString& text, int ms) const
{
    return TestSupport::waitFor([&] { return hasText(text); }, ms, true);
}

bool ScreenDriver::waitForTextGone(const QString& text, int ms) const
{
    return TestSupport::waitFor([&] { return !hasText(text); }, ms, true);
}

QAbstractButton* ScreenDriver::findButton(const QString& title) const
{
    // Buttons carrying the title themselves are tried first; a button that merely contains a label
    // with that text is taken only when none does.
    const auto all = allOf<QAbstractButton>(root());
    for (int i = int(all.size()) - 1; i >= 0; --i)
        if (textOf(all[i]) == title && shown(all[i]))
            return all[i];
    // Buttons whose title is a label inside them (custom bar items).
    for (int i = int(all.size()) - 1; i >= 0; --i) {
        if (!shown(all[i]))
            continue;
        for (QLabel* l : all[i]->findChildren<QLabel*>())
            if (textOf(l) == title && l->isVisibleTo(all[i]))
                return all[i];
    }
    return nullptr;
}

QLabel* ScreenDriver::findLabel(const QString& text) const
{
    const auto all = allOf<QLabel>(root());
    for (int i = int(all.size()) - 1; i >= 0; --i)
        if (textOf(all[i]) == text && shown(all[i]))
            return all[i];
    return nullptr;
}

QLineEdit* ScreenDriver::findField(const QString& placeholderOrText) const
{
    const auto all = allOf<QLineEdit>(root());
    for (int i = int(all.size()) - 1; i >= 0; --i) {
        QLineEdit* e = all[i];
        if (!shown(e))
            continue;
        // Matching the placeholder as well as the text keeps a field findable by its placeholder
        // after typing. An empty argument takes the topmost shown field.
        if (placeholderOrText.isEmpty() || e->placeholderText() == placeholderOrText || e->text() == placeholderOrText)
            return e;
    }
    return nullptr;
}

QWidget* ScreenDriver::findTable(int index) const
{
    int n = 0;
    // Counts from the bottom of the stack, unlike the text searches, with 0 the first table.
    // Tables that are not hidden count even when covered or scrolled away, and the index moves on
    // only for those because the visibility test comes first.
    for (QWidget* t : allOf<QWidget>(root(), "UITableView"))
        if (t->isVisibleTo(root()) && n++ == index)
            return t;
    return nullptr;
}

QWidget* ScreenDriver::findCell(const QString& text) const
{
    const auto cells = allOf<QWidget>(root(), "UITableViewCell");
    for (int i = int(cells.size()) - 1; i >= 0; --i) {
        QWidget* c = cells[i];
        if (!c->isVisibleTo(root()))
            continue;
        // The text only has to be unhidden within its cell; the hit test is made on the cell,
        // which is what gets tapped.
        for (QWidget* w : allOf<QWidget>(c))
            if (textOf(w) == text && w->isVisibleTo(c) && shown(c))
                return c;
    }
    return nullptr;
}

void ScreenDriver::send(QWidget* target, int type, QPoint rootPos)
{
    QWidget* r = root();
    const QPoint local = target->mapFrom(r, rootPos);
    const QPoint global = r->mapToGlobal(rootPos);
    const auto t = QEvent::Type(type);
    const Qt::MouseButton button = t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // Qt's buttons value is the state after the event: left is held during press and move, and
    // nothing is held on release.
    const Qt::MouseButtons buttons = t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(t, local, local, global, button, buttons, Qt::NoModifier);
    // Event time advances 16 ms per event whatever the machine's speed, so code that works out
    // speed from timestamps sees an even pace: the tenth move of a drag comes 160 ms after its
    // press.
    e.setTimestamp(m_time += 16);
    QApplication::sendEvent(target, &e);
}

bool ScreenDriver::tapAt(QPoint rootPos)
{
    QWidget* r = root();
    QWidget* target = r->childAt(rootPos);
    if (!target)
        target = r;
    // The press handler may delete the target, for example by closing its screen; the release is
    // then dropped. Both events go to the widget that was pressed, even if another one now lies
    // under the point.
    QPointer<QWidget> guard(target);
    send(target, QEvent::MouseButtonPress, rootPos);
    if (guard)
        send(guard, QEvent::MouseButtonRelease, rootPos);
    // Lets work queued by the tap run before the caller looks at the screen. The true result says
    // the events were sent, not that anything reacted.
    QApplication::processEvents();
    return true;
}

bool ScreenDriver::tap(QWidget* w, QPoint localPos)
{
    if (!w || !shown(w))
        return false;
    // A negative x asks for the centre. The event goes to the innermost child at that point, which
    // may be a label inside the widget.
    const QPoint p = localPos.x() < 0 ? w->rect().center() : localPos;
    return tapAt(w->mapTo(root(), p));
}

bool ScreenDriver::hasBottomLine(QWidget* w)
{
    const QImage shot = w->grab().toImage();
    if (shot.height() < 3)
        return false;
    // Near the left edge, where a bar has no title or item.
    const int x = 2;
    // Compares the last row with the one two above it: for a 44-pixel bar, rows 43 and 41. Equal
    // colours mean no line is drawn.
    return shot.pixelColor(x, shot.height() - 1) != shot.pixelColor(x, shot.height() - 3);
}

bool ScreenDriver::pressAndHold(QWidget* w, QPoint localPos)
{
    if (!w || !shown(w))
        return false;
    const QPoint rootPos = w->mapTo(root(), localPos.x() < 0 ? w->rect().center() : localPos);
    QWidget* target = root()->childAt(rootPos);
    if (!target)
        target = root();
    QPointer<QWidget> guard(target);
    send(target, QEvent::MouseButtonPress, rootPos);
    TestSupport::pumpFor(600, false);
    if (guard) {
        // Qt does not turn a held left button into a context menu event, so one is sent by hand
        // after the 600 ms hold. The target is checked again afterwards, because its handler may
        // delete it.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, guard->mapFrom(root(), rootPos), root()->mapToGlobal(rootPos));
        QApplication::sendEvent(guard, &menu);
    }
    if (guard)
        send(guard, QEvent::MouseButtonRelease, rootPos);
    QApplication::processEvents();
    return true;
}

bool ScreenDriver::tapText(const QString& text)
{
    // The first kind found decides the result, with no fallback if its tap fails. A cell comes
    // before a bare text so that the tap lands on the row's centre rather than on the label.
    if (QAbstractButton* b = findButton(text))
        return tap(b);
    if (QWidget* c = findCell(text))
        return tap(c);
    if (QWidget* w = findText(text))
        return tap(w);
    return false;
}

void ScreenDriver::typeInto(QWidget* field, const QString& text)
{
    if (!field)
        return;
    // Text already in the field stays, as with real typing; a caller wanting only the new text
    // clears the field first, as LoginDriver does.
    field->setFocus();
    // Key events carrying the text, so that Chinese characters arrive as typed.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &release);
    }
}

void ScreenDriver::drag(QPoint rootPos, QPoint delta, int steps)
{
    QWidget* r = root();
    QWidget* target = r->childAt(rootPos);
    if (!target)
        target = r;
    QPointer<QWidget> guard(target);
    send(target, QEvent::MouseButtonPress, rootPos);
    // Multiplying before dividing makes the last move land exactly on the full distance: 15 points
    // in 10 steps end at 150 / 10 = 15, while a rounded step of 2 would end at 20.
    for (int i = 1; i <= steps && guard; ++i)
        send(guard, QEvent::MouseMove, rootPos + delta * i / steps);
    if (guard)
        send(guard, QEvent::MouseButtonRelease, rootPos + delta);
    QApplication::processEvents();
}

void ScreenDriver::pull(QWidget* sv, int points)
{
    if (!sv)
        return;
    // Starts 20 pixels below the top edge and moves down, so a pull of 100 runs from y 20 to y
    // 120.
    drag(sv->mapTo(root(), QPoint(sv->width() / 2, 20)), QPoint(0, points));
}

void ScreenDriver::scrollUp(QWidget* sv, int points)
{
    if (!sv)
        return;
    // Starts 10 pixels above the bottom edge to leave the most room for the upward move.
    drag(sv->mapTo(root(), QPoint(sv->width() / 2, sv->height() - 10)), QPoint(0, -points));
}

void ScreenDriver::swipeLeft(QWidget* w)
{
    if (!w)
        return;
    // On a widget 320 wide the finger goes from x 300 to x 180, at half height.
    drag(w->mapTo(root(), QPoint(w->width() - 20, w->height() / 2)), QPoint(-120, 0));
}

void ScreenDriver::wait(int ms) { TestSupport::pumpFor(ms); }

QString ScreenDriver::screenshot(const QString& name, std::source_location at) const
{
    if (!root())
        return {};
    // The text check comes before the folder is looked up, so each call tests the screen even when
    // no pictures are wanted.
    QStringList faults = TextLook::screenFaults(root());
    QWidget* popup = QApplication::activePopupWidget();
    if (popup && popup->isVisible())
        faults << TextLook::screenFaults(popup);
    // Reported at the caller's place in the test. qFail records the failure without leaving this
    // function, so the picture of the faulty screen can still be saved.
    if (!faults.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("screen %1: %2").arg(name, faults.join(QStringLiteral("; ")))), at.file_name(), int(at.line()));
    const QString dir = qEnvironmentVariable("SCREENSHOT_DIR");
    if (dir.isEmpty())
        return {};
    QDir().mkpath(dir);
    QString safe = name;
    // Each other character becomes one underscore: "list/page 2" is saved as list_page_2.png.
    // Names that differ only in such characters share one file, and the later picture replaces the
    // earlier.
    safe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    const QString path = QDir(dir).filePath(safe + QStringLiteral(".png"));
    // An open menu is a window of its own: it is drawn over the screen where it shows.
    QPixmap shot = root()->grab();
    if (popup && popup->isVisible()) {
        QPainter painter(&shot);
        // Both corners are taken in global coordinates: a menu at (110,250) over a root at
        // (100,50) is drawn at (10,200).
        painter.drawPixmap(popup->mapToGlobal(QPoint()) - root()->mapToGlobal(QPoint()), popup->grab());
    }
    shot.save(path);
    return path;
}
