#pragma once
// Drives screens as a user would: finds what is shown by its text, taps, types, drags, and saves
// a PNG of the screen when the environment variable SCREENSHOT_DIR is set.
//
//   UIWindow window; window.setRootViewController(new UINavigationController(new MyScreen));
//   ScreenDriver ui(&window);
//   QVERIFY(ui.waitForText("我的"));
//   ui.tapText("保存");                      // a button, label or table row showing the text
//   ui.typeInto(ui.findField("请输入学号"), "2023010101");
//   ui.pull(ui.findTable(), 60);             // finger drags the table down 60 points
//   ui.screenshot("my_screen");             // SCREENSHOT_DIR/my_screen.png
// Only widgets visible in the root and not covered at their centre count as shown. The root
// defaults to the visible UIWindow. Plain Qt Widgets only, so any test may use it.
#include <QElapsedTimer>
#include <QEvent>
#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <source_location>

#include "support/TestSupport.h"

class QAbstractButton;
class QLabel;
class QLineEdit;

class ScreenDriver {
public:
    explicit ScreenDriver(QWidget* root = nullptr);
    void setRoot(QWidget* root) { m_root = root; }
    QWidget* root() const;

    // Finding.
    QStringList visibleTexts() const;
    bool hasText(const QString& text) const;
    bool waitForText(const QString& text, int ms = TestSupport::kPatienceMs) const;
    bool waitForTextGone(const QString& text, int ms = TestSupport::kPatienceMs) const;
    QWidget* findText(const QString& text) const;         // label, button title or field text
    QAbstractButton* findButton(const QString& title) const;
    QLabel* findLabel(const QString& text) const;
    QLineEdit* findField(const QString& placeholderOrText = QString()) const;
    QWidget* findTable(int index = 0) const;                // a UITableView
    QWidget* findCell(const QString& text) const;           // a visible UITableViewCell showing the text
    // Whether `w` draws a line of another colour along its bottom edge (a bar's hairline).
    static bool hasBottomLine(QWidget* w);

    // Acting.
    bool tap(QWidget* w, QPoint localPos = QPoint(-1, -1));
    bool tapText(const QString& text);
    bool tapAt(QPoint rootPos);
    void typeInto(QWidget* field, const QString& text);
    // Press at `rootPos`, move by `delta` in `steps`, release.
    void drag(QPoint rootPos, QPoint delta, int steps = 6);
    void pull(QWidget* scrollView, int points);        // drag down from the view's upper part
    void scrollUp(QWidget* scrollView, int points);    // finger moves up: content moves up
    void swipeLeft(QWidget* w);
    // A finger held still on `w`: the phone's long press, which asks the view for its menu
    // (a text field's edit menu, a message's actions) as a context menu request.
    bool pressAndHold(QWidget* w, QPoint localPos = QPoint(-1, -1));
    static void wait(int ms);

    // Saves SCREENSHOT_DIR/<name>.png; returns the path, empty when not set. Set or not, it
    // reads every label shown (TextLook::screenFaults) and fails the calling test on a line cut,
    // two texts overlapping or a text cut short, naming the screenshot, the text and the cut.
    QString screenshot(const QString& name, std::source_location at = std::source_location::current()) const;

private:
    bool shown(const QWidget* w) const;
    void send(QWidget* target, int type, QPoint rootPos);
    QWidget* m_root = nullptr;
    QWidget* m_grabber = nullptr;
    quint64 m_time = 1000;
};

// Records when a widget is really hidden (its first Hide event), in milliseconds of `clock`, so
// a test can check the order and lower bounds of timed steps without wall-clock windows.
class HideClock : public QObject {
public:
    HideClock(QWidget* w, const QElapsedTimer* clock) : m_clock(clock) { w->installEventFilter(this); }
    qint64 at = -1;   // -1: not hidden yet

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && at < 0)
            at = m_clock->elapsed();
        return false;
    }

private:
    const QElapsedTimer* m_clock;
};
