#pragma once
// The monkey: random, seeded, reproducible input over the app's windows, as a finger and a
// keyboard give it. It knows the screen layer's kinds of controls (buttons, cells, fields, lists,
// bars, switches) but no screen: each event it looks at what the top window shows, picks a
// visible, enabled, uncovered control and acts on it through the window system's event road
// (QTest's window events; text arrives as an input method commits it).
//
//   Monkey monkey(options, hooks);
//   return monkey.run();          // 0: every event ran without a failure
//
// Failures: a crash or sanitizer report (the signal and death handlers print the log), a fatal
// or critical message, a Qt warning about a deleted object or a broken connection, the GUI
// event loop blocked longer than the limit, an action that never returns, or a window left with
// nothing to act on for `stuckLimit` events. Every failure prints the account, the seed and the
// last 50 actions in words, so the run replays with the same seed.
#include <QString>
#include <QStringList>
#include <functional>
#include <random>

class QWidget;

struct MonkeyOptions {
    QString account;            // the demo account's log-in name
    int events = 1500;
    quint64 seed = 1;
    bool animations = false;    // the screen layer's transitions run in real time
    int blockLimitMs = 1000;    // longest GUI event-loop gap that passes
    // An action that has not returned, or an event loop that has not turned, for this long is a
    // hang. Starved walks (many beside each other on a loaded machine) want more.
    int hangMs = 120000;
    int stuckLimit = 50;        // events in a row with nothing to act on
    QString logFile;            // every action, written as it happens (empty: none)
    bool verbose = false;       // every action on stdout
};

// What the monkey asks of the world around the app (the harness): nothing of a screen.
struct MonkeyHooks {
    // Whether the app shows its login screen (the walk logged out or the session ended).
    std::function<bool()> onLoginScreen;
    // Logs the account in again through the login screen; false when it cannot.
    std::function<bool(QString* why)> logIn;
    // Replies of the server wait this many milliseconds more from now on (0: answer at once).
    std::function<void(int ms)> setReplyDelay;
    // A notice of the system reaches the user (one of the server's demo notices, chosen by `r`);
    // returns what arrived, in words.
    std::function<QString(quint64 r)> notice;
};

class Monkey {
public:
    Monkey(const MonkeyOptions& options, MonkeyHooks hooks);
    ~Monkey();
    // Runs the events; 0 when nothing failed, 1 on a failure (printed with the log).
    int run();

    // The generator the harness's stand-ins draw from (pictures picked), so that the whole run
    // follows the seed.
    std::mt19937_64& random() { return m_rng; }
    // Adds a line to the action log (also what the app did on its own: an address opened).
    void note(const QString& line);

    // Installed once per process: message handler, crash handlers and the event-loop watchdog.
    static void installFailureHandlers();
    static Monkey* current();

private:
    struct Candidate;
    enum class Kind { Button, Cell, Field, Scroll, Bar, Web, Other };
    QWidget* topWindow() const;
    QList<Candidate> discover(QWidget* root) const;
    QString screenName(QWidget* root) const;
    bool act(QWidget* root, const QList<Candidate>& found);
    void record(const QString& action);
    void settle(bool hurry);
    bool failed() const;
    void fail(const QString& reason);
    void printFailure(const QString& reason) const;

    // Events through the window (points in the window's coordinates).
    void tapAt(QWidget* root, QPoint p);
    void doubleTapAt(QWidget* root, QPoint p);
    void longPressAt(QWidget* root, QPoint p, QWidget* target);
    void dragFrom(QWidget* root, QPoint p, QPoint delta, int steps);
    void wheelAt(QWidget* root, QPoint p, int dy, bool zoom);
    void typeText(QWidget* root, const QString& text);
    void key(QWidget* root, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    QString randomText(QString* kind);

    int pick(int n) { return n <= 0 ? 0 : int(std::uniform_int_distribution<int>(0, n - 1)(m_rng)); }
    bool chance(int percent) { return pick(100) < percent; }

    MonkeyOptions m_opt;
    MonkeyHooks m_hooks;
    std::mt19937_64 m_rng;
    QStringList m_tail;         // the last 50 actions
    int m_event = 0;
    int m_stuck = 0;
    int m_loginSeen = 0;
    int m_lateLeft = 0;         // events left while replies come late
    int m_logins = 0;
    QString m_failure;
};
