/*
 * Walks an app's screens with random taps, typing and drags, and stops at the first sign of
 * failure. Each turn of run() takes the top window, lists the widgets a finger could reach, lets
 * act() draw one weighted action from the seeded generator, then has settle() give replies and
 * deferred deletions time to run. Around this loop stand a Qt message handler, signal or sanitizer
 * hooks and a watchdog thread, which talk to it through the globals below. note() keeps the latest
 * log lines ready in a plain buffer, so that a crash can still print what led to it. The handlers
 * must be installed on the GUI thread once the application object exists.
 */
#include "Monkey.h"
#include "support/TestSupport.h"

#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <csignal>
#include <execinfo.h>
#include <cstdio>
#include <cstring>
#include <optional>
#include <pthread.h>
#include <thread>
#include <time.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. That test sits in
// an #if of its own, because a preprocessor without __has_feature could not parse the call in a
// combined condition.
#define SA_MONKEY_ASAN 1
#include <sanitizer/common_interface_defs.h>
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SA_MONKEY_ASAN 1
#include <sanitizer/common_interface_defs.h>
#endif
#endif

namespace {
// Log lines that note() keeps for the crash text; older ones drop off the front.
constexpr int kTailLength = 50;
// How long the app must stay without a reply out after an action before the next one: one
// recheck of the wait (TestSupport::kRecheckMs), some 5 ms.
constexpr int kQuietMs = TestSupport::kRecheckMs - 1;

// What the crash and death handlers print: rewritten after every action, read without locks.
char g_crashText[32768];
// Bytes of g_crashText that are valid. note() sets it to 0 while it copies and to the new length
// afterwards, so a handler that breaks in during the copy prints no half-written text.
std::atomic<int> g_crashLength{0};
// The walker whose log takes Qt messages. The constructor sets it and the destructor clears it, so
// onMessage() must allow for null before and after a walk.
std::atomic<Monkey*> g_current{nullptr};

// The watchdog's view of the GUI thread (milliseconds on a steady clock).
std::atomic<qint64> g_beat{0};
// Start of the action in progress, or -1 when none is. act() sets it just before its switch and
// puts -1 back after it, which lets the watchdog notice an action that never returns although the
// event loop still beats.
std::atomic<qint64> g_actionSince{-1};
// run() sets this back to 0 before every event it plays; the watchdog only raises it in between.
std::atomic<qint64> g_longestGap{0};   // of the event going on
std::atomic<qint64> g_walkGap{0};      // of the whole walk
// The GUI thread's own processor time within the longest gap: on a busy shared machine a gap
// grows with the wait for a core, the work done in it does not.
std::atomic<qint64> g_longestBusy{0};
std::atomic<qint64> g_walkBusy{0};
// Clock that counts the GUI thread's processor time. The watchdog thread reads it, so it has to be
// filled in before that thread starts.
clockid_t g_guiClock;

// Processor time the GUI thread has used so far, readable from another thread. A reading of 2 s
// and 345678901 ns gives 2 * 1000 + 345 = 2345 ms.
qint64 guiCpuMs()
{
    timespec ts{};
    clock_gettime(g_guiClock, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
std::atomic<int> g_blockLimit{1000};
// Until a Monkey exists the watchdog works with this default; the constructor replaces it with the
// limit from the options.
std::atomic<qint64> g_hangMs{120000};
const qint64 g_startMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();

// A message that counts as a failure, caught on any thread.
QMutex g_messageMutex;
// Holds the first failing message only, since later ones are often its consequences. It shares
// g_messageMutex with the warning count, because Qt may report from any thread.
QString g_messageFailure;
int g_warningCount = 0;

// The beat timer, the watchdog and act() all take their times here, so their values can be
// subtracted from each other. A steady clock does not jump when the system time is changed.
qint64 nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Writes straight to standard error, without stdio buffers or locks that a crashed program may
// hold. write() may accept only part of the data, so the loop goes on from where it stopped; an
// error or a zero result ends it quietly.
void writeAll(const char* text, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(2, text, n);
        if (w <= 0) return;
        text += w;
        n -= size_t(w);
    }
}

// Prints the headline, then the text note() prepared earlier. Nothing is formatted or allocated
// here, as the program may already be dying; a length of 0 leaves just the headline.
void printCrashText(const char* headline)
{
    writeAll(headline, std::strlen(headline));
    const int n = g_crashLength.load();
    if (n > 0) writeAll(g_crashText, size_t(n));
}

// Runs as the sanitizer's death callback, which is why its text refers to a report above.
void onDeath()
{
    printCrashText("\n*** MONKEY: the program dies (sanitizer report above) ***\n");
}

// Prints the log and a stack trace, then restores the default action and raises the signal again,
// so the process still ends by that signal and its parent sees the true cause.
void onSignal(int sig)
{
    char line[96];
    std::snprintf(line, sizeof line, "\n*** MONKEY: crash, signal %d ***\n", sig);
    printCrashText(line);
    // Where it happened (addresses as "program(+offset)": addr2line -f -C -e PROGRAM OFFSET).
    void* frames[64];
    // This variant writes the frames directly to the descriptor and allocates no strings, which
    // matters when the heap itself may be what broke.
    backtrace_symbols_fd(frames, backtrace(frames, 64), 2);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Qt warnings that name a deleted object, a broken or dangling connection or an object used
// from the wrong thread: the faults of a screen gone under a pending reply.
bool isFailureWarning(const QString& m)
{
    // Matched as substrings without regard to case, so "ASSERT" also catches a message with
    // "assertion" in it. A new entry turns every warning that contains it into a failed walk, so
    // keep the phrases specific.
    static const char* const patterns[] = {
        "deleted", "dangling", "destroyed while", "QObject::connect", "QObject::disconnect",
        "Cannot send events to objects owned by a different thread", "QBasicTimer", "invalid nullptr",
        "ASSERT", "Cannot create children for a parent that is in a different thread",
    };
    for (const char* p : patterns)
        if (m.contains(QLatin1String(p), Qt::CaseInsensitive)) return true;
    return false;
}

QtMessageHandler g_previousHandler = nullptr;

// Sorts messages for the walk: fatal and critical ones fail it, warnings only if a pattern
// matches, and debug and info messages are neither counted nor logged. The failure is merely
// stored here; run() finds it through failed() after the current event.
void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool failure = type == QtFatalMsg || type == QtCriticalMsg || (type == QtWarningMsg && isFailureWarning(message));
    if (type != QtDebugMsg && type != QtInfoMsg) {
        // The lock covers only the two shared variables and is released at the end of this block,
        // before the message goes on to note() and the previous handler.
        QMutexLocker lock(&g_messageMutex);
        ++g_warningCount;
        if (failure && g_messageFailure.isEmpty()) g_messageFailure = message;
    }
    // The log lines in Monkey have no lock, so only messages from the GUI thread are added to
    // them. One from another thread can still fail the walk through g_messageFailure.
    if (Monkey* m = g_current.load(); m && type != QtDebugMsg && type != QtInfoMsg && QThread::currentThread() == qApp->thread())
        m->note(QStringLiteral("  (qt: %1)").arg(message.left(300)));
    if (type == QtFatalMsg) printCrashText("\n*** MONKEY: fatal message ***\n");
    // Debug output is passed on only when MONKEY_DEBUG is set in the environment; everything else
    // always reaches the earlier handler, if there was one.
    if (g_previousHandler && (type != QtDebugMsg || qEnvironmentVariableIsSet("MONKEY_DEBUG")))
        g_previousHandler(type, context, message);
}

// Text of a widget as the screen layer publishes it.
QString textOf(const QWidget* w)
{
    // The dynamic properties come first, and an empty one falls through to the next source. The
    // widget's own text is the last resort.
    const QVariant title = w->property("currentTitle");
    if (title.isValid() && !title.toString().isEmpty()) return title.toString();
    const QVariant plain = w->property("plainText");
    if (plain.isValid() && !plain.toString().isEmpty()) return plain.toString();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    // An empty field is named by its placeholder, which tells the reader of the log which field it
    // was.
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text().isEmpty() ? e->placeholderText() : e->text();
    return {};
}

// Line breaks become spaces so that one action stays one log line. With the default limit a text
// of 30 characters becomes its first 24 and an ellipsis, while one of exactly 24 is left alone.
QString shortText(QString t, int max = 24)
{
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (t.size() > max) t = t.left(max) + QStringLiteral("…");
    return t;
}

// The first text shown inside `w` (a cell's title), else the class.
QString describe(const QWidget* w)
{
    QString t = textOf(w);
    if (t.isEmpty()) {
        // The condition assigns t as it searches, so the loop stops at the first visible
        // descendant with a text. If none has one, t ends up empty and the class name is used.
        for (const QWidget* c : w->findChildren<QWidget*>()) {
            if (c->isVisibleTo(w) && !(t = textOf(c)).isEmpty()) break;
        }
    }
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return t.isEmpty() ? cls : QStringLiteral("%1 (%2)").arg(shortText(t), cls);
}

// The three editor classes share no editing base class, hence three casts. A read-only editor is
// no field, so discover() goes on to its later tests with it.
bool isField(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return !e->isReadOnly();
    return false;
}

// One widget that holds several targets, such as tabs or segments. act() therefore taps it at a
// random point, where the middle would hit the same part each time.
bool isBar(const QWidget* w)
{
    return w->inherits("UITabBar") || w->inherits("UISegmentedControl") || w->inherits("UISwitch")
        || w->inherits("UIPageControl");
}

// Shown in the window and not covered at its centre (labels over a button count as the button).
// A widget a finger lands on itself: none of its children can take a touch (a plain label, a
// picture).
bool takesTouchItself(const QWidget* w)
{
    // Only direct children matter: one visible child that accepts touches would receive the tap
    // instead. A widget without visible children passes.
    for (const QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c->isVisibleTo(w) && !c->testAttribute(Qt::WA_TransparentForMouseEvents)) return false;
    return true;
}

// A control built of parts that let touches through to it (a home tile with its picture and
// caption): made to be tapped, like a button.
bool isTouchThroughControl(const QWidget* w)
{
    // Stays false for a widget with no visible child, so a plain empty view does not count as a
    // control. A single visible child that accepts touches rules the widget out as well.
    bool parts = false;
    for (const QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!c->isVisibleTo(w)) continue;
        if (!c->testAttribute(Qt::WA_TransparentForMouseEvents)) return false;
        parts = true;
    }
    return parts;
}

// Judges a widget by its centre point alone: one that is half scrolled out counts as long as its
// middle is inside the root and the topmost child there is the widget or something within it.
bool reachable(const QWidget* w, QWidget* root)
{
    if (w->width() <= 0 || w->height() <= 0) return false;
    const QPoint c = w->mapTo(root, w->rect().center());
    if (!root->rect().contains(c)) return false;
    QWidget* hit = root->childAt(c);
    if (!hit) return w == root;
    if (hit == w || w->isAncestorOf(hit)) return true;
    for (QWidget* p = hit; p && p != root; p = p->parentWidget())
        if (p->testAttribute(Qt::WA_TransparentForMouseEvents) && (p->parentWidget() == w || w->isAncestorOf(p))) return true;
    return false;
}

QPoint randomPointIn(const QRect& r, std::mt19937_64& rng)
{
    // The middle of the widget, away from its edges (a finger's tap lands inside).
    const int mx = r.width() / 6, my = r.height() / 6;
    // A 60 by 30 rectangle at the origin has margins of 10 and 5, so x falls in 10..49 and y in
    // 5..24. The max() keeps the upper bound from dropping below the lower one for an empty
    // rectangle, which the distribution does not allow.
    std::uniform_int_distribution<int> x(r.left() + mx, std::max(r.left() + mx, r.right() - mx));
    std::uniform_int_distribution<int> y(r.top() + my, std::max(r.top() + my, r.bottom() - my));
    return QPoint(x(rng), y(rng));
}

// Asks whether a web view exists under the root, shown or not. Null is accepted because
// topWindow() may have no window to give.
bool findWebView(QWidget* root)
{
    if (!root) return false;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->inherits("QWebEngineView")) return true;
    return false;
}

} // namespace

// A widget found by discover() and how it may be used. The pointer is guarded, so it turns null if
// the widget is destroyed; code that runs events before using it again has to check it.
struct Monkey::Candidate {
    QPointer<QWidget> w;
    Kind kind;
};

// The generator starts from the seed in the options, and the random choices of the walk draw on
// it. An added, removed or reordered draw changes every later choice for the same seed, so older
// replay commands then lead elsewhere.
Monkey::Monkey(const MonkeyOptions& options, MonkeyHooks hooks)
    : m_opt(options), m_hooks(std::move(hooks)), m_rng(options.seed)
{
    g_blockLimit = options.blockLimitMs;
    g_hangMs = options.hangMs;
    g_current = this;
}

Monkey::~Monkey()
{
    g_current = nullptr;
}

Monkey* Monkey::current() { return g_current.load(); }

// Call it on the GUI thread with the application object in place: the timer becomes a child of
// qApp, and pthread_self() decides whose processor time is measured. Until a Monkey has noted
// something, the handlers print their headlines without a log.
void Monkey::installFailureHandlers()
{
    g_previousHandler = qInstallMessageHandler(onMessage);
#ifdef SA_MONKEY_ASAN
    // The sanitizers print their report; the log follows it.
    __sanitizer_set_death_callback(onDeath);
#else
    // These signals are taken over only in builds without the sanitizer, which handles such
    // crashes itself. SIGABRT is hooked in both builds.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, onSignal);
#endif
    std::signal(SIGABRT, onSignal);
    // The watchdog: the GUI thread beats every 20 ms while its event loop runs.
    auto* beat = new QTimer(qApp);
    beat->setInterval(20);
    // Timers fire only while an event loop runs on this thread, so a beat that goes stale means
    // some code has not returned to the loop.
    QObject::connect(beat, &QTimer::timeout, [] { g_beat = nowMs(); });
    beat->start();
    // Set once by hand before the thread starts. With the initial 0 the first gap would be the
    // whole reading of the steady clock and could look like a hang.
    g_beat = nowMs();
    pthread_getcpuclockid(pthread_self(), &g_guiClock);
    // Samples the beat about every 25 ms and keeps the largest values seen. It is detached and
    // loops until the process ends, so it may touch only globals, never a Monkey.
    std::thread([] {
        qint64 beatSeen = -1, cpuAtBeat = 0;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            const qint64 now = nowMs();
            const qint64 beat = g_beat.load();
            const qint64 cpu = guiCpuMs();
            // A new beat starts a new measurement: the processor time at this moment becomes the
            // base for busy. If the last beat is 600 ms old and the GUI thread used 50 ms since
            // then, gap is 600 and busy 50, so the thread was mostly waiting.
            if (beat != beatSeen) {
                beatSeen = beat;
                cpuAtBeat = cpu;
            }
            const qint64 gap = now - beat;
            const qint64 busy = cpu - cpuAtBeat;
            if (gap > g_longestGap.load()) g_longestGap = gap;
            if (gap > g_walkGap.load()) g_walkGap = gap;
            if (busy > g_longestBusy.load()) g_longestBusy = busy;
            if (busy > g_walkBusy.load()) g_walkBusy = busy;
            const qint64 since = g_actionSince.load();
            const qint64 hang = g_hangMs.load();
            // Two kinds of hang. If the loop is stopped, the beat grows old. If an action waits in
            // a nested event loop, the beat timer keeps firing there and gap stays small, so only
            // the age of the action shows it.
            if (gap > hang || (since >= 0 && now - since > hang)) {
                static char text[160];
                std::snprintf(text, sizeof text,
                              gap > hang ? "\n*** MONKEY: the GUI event loop is blocked for %lld s ***\n"
                                         : "\n*** MONKEY: an action has not returned for %lld s (a nested event loop waits) ***\n",
                              static_cast<long long>(hang / 1000));
                // The time printed is the limit in seconds, 120 for 120000 ms, not the measured
                // wait. The process then leaves with _exit, which skips destructors and exit
                // handlers, as the GUI thread is stuck and cannot take part in an orderly end.
                printCrashText(text);
                ::_exit(3);
            }
        }
    }).detach();
}

// Adds a line to the log and rebuilds the crash text at once, because a handler cannot build it
// when it is needed. Call it on the GUI thread only, since m_tail has no lock.
void Monkey::note(const QString& line)
{
    m_tail << line;
    while (m_tail.size() > kTailLength) m_tail.removeFirst();
    if (m_opt.verbose) std::fprintf(stdout, "%7.2f %s\n", (nowMs() - g_startMs) / 1000.0, qPrintable(line));
    // The file is opened and closed for every line, so what has been logged is already out of this
    // process's buffers if the next action crashes it. A file that cannot be opened is skipped
    // silently.
    if (!m_opt.logFile.isEmpty()) {
        if (FILE* f = std::fopen(QFile::encodeName(m_opt.logFile).constData(), "a")) {
            std::fprintf(f, "%s\n", line.toUtf8().constData());
            std::fclose(f);
        }
    }
    // The log lines are filled in last on purpose: they quote typed text and widget titles, and a
    // percent mark with a digit in them would be replaced by any later arg() call.
    const QByteArray text = QStringLiteral("account %1, seed %2, event %3 of %4\nreplay: scripts/monkey.sh %1 %4 %2\nlast actions:\n%5\n")
                                .arg(m_opt.account).arg(m_opt.seed).arg(m_event).arg(m_opt.events)
                                .arg(m_tail.join(QLatin1Char('\n')))
                                .toUtf8();
    // Cut to the buffer's size. No ending zero is stored, so readers must go by g_crashLength.
    const int n = int(std::min<qsizetype>(text.size(), qsizetype(sizeof g_crashText)));
    g_crashLength = 0;
    std::memcpy(g_crashText, text.constData(), size_t(n));
    g_crashLength = n;
}

// Call it before carrying the action out, so that a crash inside the action finds it as the last
// line of the log.
void Monkey::record(const QString& action)
{
    QWidget* root = topWindow();
    note(QStringLiteral("#%1 %2 on %3").arg(m_event).arg(action, root ? screenName(root) : QStringLiteral("(no window)")));
}

// Picks the window that would receive a user's touch: an open pop-up first, then a modal window,
// then any visible dialog, and only then the phone window. Returns null if none is visible, which
// run() treats as a failure.
QWidget* Monkey::topWindow() const
{
    if (QWidget* p = QApplication::activePopupWidget()) return p;
    if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible()) return m;
    const auto tops = QApplication::topLevelWidgets();
    QWidget* window = nullptr;
    for (QWidget* t : tops) {
        if (!t->isVisible()) continue;
        // A dialog of the platform's stand-ins (a file chooser) stands above the phone window.
        if (qobject_cast<QDialog*>(t)) return t;
        if (t->inherits("UIWindow")) window = t;
    }
    return window;
}

// A phone window is named after the view controller on top, with its title if it has one; other
// windows by their own title and class.
QString Monkey::screenName(QWidget* root) const
{
    if (auto* window = qobject_cast<UIWindow*>(root)) {
        UIViewController* top = window->topViewController();
        if (!top) return QStringLiteral("(empty window)");
        const QString title = top->title();
        const QString cls = QString::fromLatin1(top->metaObject()->className());
        return title.isEmpty() ? cls : QStringLiteral("%1 (%2)").arg(title, cls);
    }
    return QStringLiteral("%1 window (%2)").arg(root->windowTitle(), QString::fromLatin1(root->metaObject()->className()));
}

// Walks the widget tree from the root and gives each widget at most one kind. The order of the
// tests matters: a touch-through control would also pass takesTouchItself(), so it has to be
// recognised as a button first.
QList<Monkey::Candidate> Monkey::discover(QWidget* root) const
{
    QList<Candidate> out;
    std::function<void(QWidget*)> walk = [&](QWidget* w) {
        for (QObject* o : w->children()) {
            auto* c = qobject_cast<QWidget*>(o);
            // A hidden or disabled widget is skipped with everything below it, and so are separate
            // windows, which topWindow() handles.
            if (!c || c->isWindow() || !c->isVisible() || !c->isEnabled()) continue;
            std::optional<Kind> kind;
            bool descend = true;
            if (c->inherits("QWebEngineView")) {
                kind = Kind::Web;
                descend = false;
            } else if (qobject_cast<QAbstractButton*>(c)) {
                kind = Kind::Button;
                descend = false;
            } else if (isField(c)) {
                kind = Kind::Field;
                descend = false;
            } else if (c->inherits("UITableViewCell") || c->inherits("UICollectionViewCell")) {
                // Cells and scroll views are still descended into, so a button inside a cell
                // becomes a candidate beside the cell itself.
                kind = Kind::Cell;
            } else if (isBar(c)) {
                kind = Kind::Bar;
                descend = false;
            } else if (c->inherits("UIScrollView")) {
                kind = Kind::Scroll;
            } else if (isTouchThroughControl(c)) {
                kind = Kind::Button;
                descend = false;
            } else if (takesTouchItself(c)) {
                kind = Kind::Other;   // labels, pictures, plain views: a finger may tap them too
            }
            // Being unreachable drops only this widget. Its children are still visited, because
            // one of them may be in view while the parent's centre is covered or outside.
            if (kind && reachable(c, root)) out.append({c, *kind});
            if (descend) walk(c);
        }
    };
    walk(root);
    return out;
}

// The point is in root's coordinates, which are also those of its native window. The press alone
// may destroy that window, so the pointer is guarded; the release then goes to whatever window is
// on top now, in its corner, so that the button does not stay pressed.
void Monkey::tapAt(QWidget* root, QPoint p)
{
    QPointer<QWindow> win = root->windowHandle();
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, p);
    if (win) QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, p);
    else if (QWidget* now = topWindow(); now && now->windowHandle()) QTest::mouseRelease(now->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
}

void Monkey::doubleTapAt(QWidget* root, QPoint p)
{
    QPointer<QWindow> win = root->windowHandle();
    QTest::mouseDClick(win, Qt::LeftButton, Qt::NoModifier, p);
}

void Monkey::longPressAt(QWidget* root, QPoint p, QWidget* target)
{
    QPointer<QWindow> win = root->windowHandle();
    QPointer<QWidget> under = target;
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, p);
    // Held still: the screen layer raises a long press as a context menu request.
    TestSupport::pumpFor(20 + pick(130), false);
    // Events ran during the hold, so the screen may have changed. The menu request is sent only if
    // the pressed widget still exists, and it goes to the child now at that point, in that child's
    // own coordinates.
    if (under && root) {
        QWidget* receiver = root->childAt(p);
        if (!receiver) receiver = root;
        QContextMenuEvent menu(QContextMenuEvent::Mouse, receiver->mapFrom(root, p), root->mapToGlobal(p));
        QCoreApplication::sendEvent(receiver, &menu);
    }
    if (win) QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, p);
    else if (QWidget* now = topWindow(); now && now->windowHandle()) QTest::mouseRelease(now->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
}

void Monkey::dragFrom(QWidget* root, QPoint p, QPoint delta, int steps)
{
    // The finger stays on the screen.
    const QRect screen = root->rect().adjusted(1, 1, -1, -1);
    // Example: on a 375 by 667 root, a drag from (100, 600) by (0, 200) is held at y = 665, and
    // delta shrinks to (0, 65).
    const QPoint end(std::clamp(p.x() + delta.x(), screen.left(), screen.right()),
                     std::clamp(p.y() + delta.y(), screen.top(), screen.bottom()));
    delta = end - p;
    QPointer<QWindow> win = root->windowHandle();
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, p);
    // The moves are spread evenly and the last one lands on the end point: 65 down from y = 600 in
    // 4 steps gives 616, 633, 649 and 665. The loop ends early if a move destroys the window.
    for (int i = 1; i <= steps && win; ++i) QTest::mouseMove(win, p + delta * i / steps);
    if (win) QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, p + delta);
    else if (QWidget* now = topWindow(); now && now->windowHandle()) QTest::mouseRelease(now->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
}

void Monkey::wheelAt(QWidget* root, QPoint p, int dy, bool zoom)
{
    QWidget* receiver = root->childAt(p);
    if (!receiver) receiver = root;
    const QPointF local = receiver->mapFrom(root, p);
    // Built and sent by hand to the widget under the point, with only the angle delta filled in.
    // The Control modifier is what makes it a zoom for widgets that follow that habit.
    QWheelEvent e(local, QPointF(root->mapToGlobal(p)), QPoint(), QPoint(0, dy), Qt::NoButton,
                  zoom ? Qt::ControlModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(receiver, &e);
}

void Monkey::key(QWidget* root, int k, Qt::KeyboardModifiers mods)
{
    if (QWindow* win = root->windowHandle()) QTest::keyClick(win, Qt::Key(k), mods);
}

// Types into whatever has the focus, so the caller must have focused the field first. Characters
// from 0x20 to 0x7e become key clicks, the others gather in run.
void Monkey::typeText(QWidget* root, const QString& text)
{
    // Letters of the keyboard arrive as key presses; the rest (Chinese, emoji, a long paste) as
    // the input method commits it, all at once, to the object with the focus.
    const bool pasted = text.size() > 64;
    QString run;
    auto commit = [&] {
        // Without a focus object the gathered text is dropped, much as keys are lost when no field
        // is active.
        if (run.isEmpty()) return;
        if (QObject* focus = QGuiApplication::focusObject()) {
            QInputMethodEvent e;
            e.setCommitString(run);
            QCoreApplication::sendEvent(focus, &e);
        }
        run.clear();
    };
    // The gathered part is committed before each key, which keeps the order: "ab请假c" arrives as
    // keys a and b, a commit of both Chinese characters, then key c. Both halves of an emoji's
    // surrogate pair are above 0x7e, so they stay in one commit.
    for (const QChar ch : text) {
        if (pasted || ch.unicode() > 0x7e || ch.unicode() < 0x20) {
            if (ch == QLatin1Char('\n') && !pasted) {
                commit();
                key(root, Qt::Key_Return);
                continue;
            }
            run += ch;
            continue;
        }
        commit();
        if (QWindow* win = root->windowHandle()) QTest::keyClick(win, ch.toLatin1());
        // A key may open a pop-up or close the window. The rest of the text is given up then, so
        // that it does not land in something else.
        if (QApplication::activePopupWidget() || !root->isVisible()) return;
    }
    commit();
}

// Returns the text and names its sort through kind, which must not be null. Two of the eight draws
// give Chinese, each other sort has one.
QString Monkey::randomText(QString* kind)
{
    static const QString chinese = QStringLiteral("请假申请理由今天身体不适需要去医院检查学生事务签到课程老师同学你好谢谢测试中文输入宿舍活动评价迎新报到");
    static const QStringList emoji{QStringLiteral("😀"), QStringLiteral("🎉"), QStringLiteral("👍🏽"), QStringLiteral("👨‍👩‍👧"),
                                   QStringLiteral("🇨🇳"), QStringLiteral("❤️"), QStringLiteral("🀄"), QStringLiteral("𠮷")};
    static const QStringList odd{QStringLiteral("'; DROP TABLE t; --"), QStringLiteral("%s%n%d"), QStringLiteral("<b>粗</b>"),
                                 QStringLiteral("a\u200bb"), QStringLiteral("مرحبا"), QStringLiteral("\u202e反向"),
                                 QString(QChar(0)) + QStringLiteral("零"), QStringLiteral("{\"a\":1}"), QStringLiteral("../../etc")};
    QString t;
    switch (pick(8)) {
    case 0: case 1: {
        *kind = QStringLiteral("Chinese");
        const int n = 1 + pick(12);
        for (int i = 0; i < n; ++i) t += chinese.at(pick(int(chinese.size())));
        break;
    }
    case 2: {
        *kind = QStringLiteral("ASCII");
        const int n = 1 + pick(16);
        // Covers 0x20 to 0x7e, exactly the range typeText() sends as key clicks.
        for (int i = 0; i < n; ++i) t += QChar(0x20 + pick(0x5f));
        break;
    }
    case 3: {
        *kind = QStringLiteral("digits");
        const int n = 1 + pick(14);
        for (int i = 0; i < n; ++i) t += QChar('0' + pick(10));
        break;
    }
    case 4: {
        *kind = QStringLiteral("emoji");
        const int n = 1 + pick(5);
        for (int i = 0; i < n; ++i) t += emoji.at(pick(int(emoji.size())));
        break;
    }
    case 5: {
        *kind = QStringLiteral("very long");
        // At least 300 characters, far above the 64 at which typeText() switches to a single
        // paste.
        const int n = 300 + pick(4000);
        for (int i = 0; i < n; ++i) t += pick(3) ? chinese.at(pick(int(chinese.size()))) : QChar('a' + pick(26));
        break;
    }
    case 6: {
        *kind = QStringLiteral("odd");
        t = odd.at(pick(int(odd.size())));
        break;
    }
    default:
        *kind = QStringLiteral("lines");
        t = QStringLiteral("第一行\n第二行 ");
        break;
    }
    return t;
}

// Lets the effects of an action play out. In a hurry it makes just one round, so the next action
// can meet a screen whose replies are still on their way.
void Monkey::settle(bool hurry)
{
    if (hurry) {
        QCoreApplication::processEvents();
        // Objects given to deleteLater() are destroyed here by an explicit call, since
        // processEvents() alone may leave them waiting. Without it, deleted screens would linger
        // and faults in their destruction would show up late or not at all.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return;
    }
    // The replies of the action arrive and what they start runs, as when a user waits a moment.
    QElapsedTimer t;
    t.start();
    // An upper bound on the wait: an app that keeps sending requests must not hold up the walk.
    // Normally the loop ends sooner, once no reply is out and none starts during the quiet time.
    while (t.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (TestSupport::replyRunning()) {
            // Asleep until the replies end (or a moment passes), not spinning.
            TestSupport::waitFor([] { return !TestSupport::replyRunning(); }, TestSupport::kRecheckMs, true);
            continue;
        }
        // No reply out: a moment more for what the action set going a little later (a zero
        // timer's chain, a short single shot, a request about to start), asleep as well.
        if (!TestSupport::waitFor([] { return TestSupport::replyRunning(); }, kQuietMs, true)) break;
    }
}

// Joins the two sources of failure: the reason set by fail() on this object and a Qt message that
// may have come from any thread, hence the lock.
bool Monkey::failed() const
{
    if (!m_failure.isEmpty()) return true;
    QMutexLocker lock(&g_messageMutex);
    return !g_messageFailure.isEmpty();
}

// Only the first reason is kept, as what follows may be a mere consequence.
void Monkey::fail(const QString& reason)
{
    if (m_failure.isEmpty()) m_failure = reason;
}

void Monkey::printFailure(const QString& reason) const
{
    std::fprintf(stderr, "\n*** MONKEY FAILURE: %s ***\n", qPrintable(reason));
    const int n = g_crashLength.load();
    if (n > 0) writeAll(g_crashText, size_t(n));
    std::fflush(stderr);
}

// Carries out one action and returns false when the screen offered no way on, which run() counts
// towards being stuck. A menu, pop-up or dialog is handled first and always counts as a way on.
bool Monkey::act(QWidget* root, const QList<Candidate>& found)
{
    // One candidate may stand in several lists: a field can be tapped and typed into, a cell
    // tapped and swiped, a web view scrolled. Labels and pictures go only into others.
    QList<Candidate> taps, fields, scrolls, cells, others, webs;
    for (const Candidate& c : found) {
        switch (c.kind) {
        case Kind::Button: case Kind::Bar: taps << c; break;
        case Kind::Cell: taps << c; cells << c; break;
        case Kind::Field: taps << c; fields << c; break;
        case Kind::Scroll: scrolls << c; break;
        case Kind::Web: webs << c; scrolls << c; break;
        case Kind::Other: others << c; break;
        }
    }
    QWidget* back = nullptr;
    for (auto* bar : root->findChildren<UINavigationBar*>()) {
        QWidget* b = bar->backButton();
        if (b && bar->isVisible() && b->isVisible() && b->isEnabled() && reachable(b, root)) back = b;
    }
    const QString screen = screenName(root);

    // A pop-up menu (the edit menu of a field): one of its items, or Escape.
    if (auto* menu = qobject_cast<QMenu*>(root)) {
        // Menus come before the general pop-up case below, because a menu is a pop-up too and
        // would otherwise only ever be closed. Six draws in ten pick an item; with no usable item
        // it is always Escape.
        QList<QAction*> items;
        for (QAction* a : menu->actions())
            if (a->isEnabled() && a->isVisible() && !a->isSeparator() && !menu->actionGeometry(a).isEmpty()) items << a;
        const int way = pick(100);
        if (way < 60 && !items.isEmpty()) {
            QAction* a = items.at(pick(int(items.size())));
            record(QStringLiteral("tap the menu item %1").arg(shortText(a->text())));
            tapAt(root, menu->actionGeometry(a).center());
        } else {
            record(QStringLiteral("close the menu (Escape)"));
            key(root, Qt::Key_Escape);
        }
        return true;
    }
    if (root->windowType() == Qt::Popup) {
        record(QStringLiteral("close the pop-up (Escape)"));
        key(root, Qt::Key_Escape);
        return true;
    }

    // A dialog of a stand-in (a file chooser) is closed as a user would leave it: nothing on
    // the host's disk is walked.
    if (qobject_cast<QDialog*>(root)) {
        record(QStringLiteral("close the dialog (Escape)"));
        // Escape may delete the dialog, hence the guarded pointer. If the dialog ignored the key
        // and is still visible, it is rejected directly, so the walk cannot be caught in it.
        QPointer<QWidget> dialog = root;
        key(root, Qt::Key_Escape);
        if (dialog && dialog->isVisible()) static_cast<QDialog*>(dialog.data())->reject();
        return true;
    }

    enum Action { Tap, TapOther, DoubleTap, LongPress, Type, EditKey, Scroll, Pull, Swipe, Back, TapAnywhere, Wheel, Idle, Late, Notice };
    struct Weighted { Action a; int weight; };
    // An action that lacks its target gets weight 0 and cannot be drawn, which is what allows the
    // cases below to choose from their lists without checking. TapAnywhere and Idle always have
    // weight, so the total is never 0.
    const QList<Weighted> table{
        {Tap, taps.isEmpty() ? 0 : 44},           {TapOther, others.isEmpty() ? 0 : 5},
        {DoubleTap, taps.isEmpty() ? 0 : 5},      {LongPress, (taps.size() + others.size()) ? 4 : 0},
        {Type, fields.isEmpty() ? 0 : 10},        {EditKey, fields.isEmpty() ? 0 : 3},
        {Scroll, scrolls.isEmpty() ? 0 : 9},      {Pull, scrolls.isEmpty() ? 0 : 3},
        {Swipe, (cells.size() + scrolls.size()) ? 4 : 0}, {Back, back ? 7 : 0},
        {TapAnywhere, 2},                         {Wheel, scrolls.isEmpty() ? 0 : 1},
        {Idle, 2},                                {Late, m_lateLeft == 0 && m_hooks.setReplyDelay ? 1 : 0},
        {Notice, m_hooks.notice ? 1 : 0},
    };
    int total = 0;
    for (const Weighted& w : table) total += w.weight;
    int r = pick(total);
    Action action = Idle;
    // Walks down the table and takes each weight off r. With Tap at 44 and TapOther at 5, a draw
    // of 46 passes Tap, leaves 2, and 2 < 5 selects TapOther.
    for (const Weighted& w : table) {
        if (r < w.weight) {
            action = w.a;
            break;
        }
        r -= w.weight;
    }
    // Pictures and labels are no way on: a window with nothing but them leaves the user stuck.
    const bool nothing = taps.isEmpty() && scrolls.isEmpty() && !back;

    // The list must not be empty.
    const auto choose = [this](const QList<Candidate>& list) { return list.at(pick(int(list.size()))); };
    // The visible part of a widget in root coordinates. The cut to the root keeps random points on
    // the screen for a scroll view or bar that reaches beyond it.
    const auto inRoot = [root](QWidget* w) { return QRect(w->mapTo(root, QPoint(0, 0)), w->size()).intersected(root->rect()); };

    g_actionSince = nowMs();
    switch (action) {
    case Tap: case TapOther: {
        const Candidate c = choose(action == Tap ? taps : others);
        // Buttons and cells at their middle; bars and pictures anywhere on them (a tab, a segment).
        const QPoint p = c.kind == Kind::Button || c.kind == Kind::Cell || c.kind == Kind::Field
                             ? c.w->mapTo(root, c.w->rect().center()) : randomPointIn(inRoot(c.w), m_rng);
        // Described before the tap, because the tap may destroy the widget.
        record(QStringLiteral("tap %1").arg(describe(c.w)));
        tapAt(root, p);
        break;
    }
    case DoubleTap: {
        const Candidate c = choose(taps);
        record(QStringLiteral("double tap %1").arg(describe(c.w)));
        doubleTapAt(root, c.w->mapTo(root, c.w->rect().center()));
        break;
    }
    case LongPress: {
        const Candidate c = choose(taps + others);
        record(QStringLiteral("long press %1").arg(describe(c.w)));
        longPressAt(root, c.w->mapTo(root, c.w->rect().center()), c.w);
        break;
    }
    case Type: {
        const Candidate c = choose(fields);
        QString kind;
        const QString text = randomText(&kind);
        // The size counts UTF-16 units, so a simple emoji counts as 2 characters.
        record(QStringLiteral("type %1 text (%2 characters: \"%3\") into %4").arg(kind).arg(text.size()).arg(shortText(text, 16), describe(c.w)));
        QPointer<QWidget> field = c.w;
        tapAt(root, c.w->mapTo(root, c.w->rect().center()));
        // The tap may have opened another screen or removed the field. Text is typed only if the
        // field still exists, took the focus and its window is still on top.
        if (field && field->hasFocus() && topWindow() == root) typeText(root, text);
        break;
    }
    case EditKey: {
        const Candidate c = choose(fields);
        QPointer<QWidget> field = c.w;
        const int which = pick(4);
        static const char* const names[] = {"backspace", "return", "select all and delete", "backspace five times"};
        record(QStringLiteral("%1 in %2").arg(QLatin1String(names[which]), describe(c.w)));
        tapAt(root, c.w->mapTo(root, c.w->rect().center()));
        // This leaves the switch, not the function, so the action's start time is still cleared
        // below.
        if (!field || !field->hasFocus() || topWindow() != root) break;
        if (which == 0) key(root, Qt::Key_Backspace);
        else if (which == 1) key(root, Qt::Key_Return);
        else if (which == 2) {
            key(root, Qt::Key_A, Qt::ControlModifier);
            // Select-all may already have changed the screen, so the window is checked again
            // before the delete key; the loop of backspaces does the same before each press.
            if (root->isVisible()) key(root, Qt::Key_Delete);
        } else {
            for (int i = 0; i < 5 && root->isVisible(); ++i) key(root, Qt::Key_Backspace);
        }
        break;
    }
    case Scroll: {
        const Candidate c = choose(scrolls);
        const QRect area = inRoot(c.w);
        const bool sideways = pick(4) == 0;
        const int distance = (40 + pick(400)) * (pick(2) ? 1 : -1);
        const QPoint delta = sideways ? QPoint(distance, 0) : QPoint(0, distance);
        record(QStringLiteral("scroll %1 %2 by %3").arg(describe(c.w), sideways ? QStringLiteral("sideways") : QStringLiteral("up/down")).arg(distance));
        dragFrom(root, randomPointIn(area, m_rng), delta, 2 + pick(8));
        break;
    }
    case Pull: {
        const Candidate c = choose(scrolls);
        const QRect area = inRoot(c.w);
        const int distance = 60 + pick(120);
        record(QStringLiteral("pull %1 down by %2").arg(describe(c.w)).arg(distance));
        // Starts just under the area's upper edge and moves straight down, the gesture that pulls
        // a list beyond its top.
        dragFrom(root, QPoint(area.center().x(), area.top() + 5 + pick(30)), QPoint(0, distance), 4 + pick(6));
        break;
    }
    case Swipe: {
        const Candidate c = cells.isEmpty() ? choose(scrolls) : choose(cells);
        const QRect area = inRoot(c.w);
        const bool left = pick(4) != 0;
        const int distance = 60 + pick(200);
        record(QStringLiteral("swipe %1 %2").arg(describe(c.w), left ? QStringLiteral("left") : QStringLiteral("right")));
        // Begins 15 pixels inside the edge the finger moves away from, so the swipe has the whole
        // width before it.
        const QPoint start(left ? area.right() - 15 : area.left() + 15, area.center().y());
        dragFrom(root, start, QPoint(left ? -distance : distance, 0), 4 + pick(4));
        break;
    }
    case Back: {
        record(QStringLiteral("back"));
        tapAt(root, back->mapTo(root, back->rect().center()));
        break;
    }
    case TapAnywhere: {
        const QPoint p(pick(root->width()), pick(root->height()));
        QWidget* under = root->childAt(p);
        record(QStringLiteral("tap at %1,%2 (%3)").arg(p.x()).arg(p.y()).arg(under ? describe(under) : QStringLiteral("the window")));
        tapAt(root, p);
        break;
    }
    case Wheel: {
        const Candidate c = choose(scrolls);
        const bool zoom = pick(3) == 0;
        const int dy = (pick(2) ? 120 : -120) * (1 + pick(3));
        record(QStringLiteral("%1 %2 by %3").arg(zoom ? QStringLiteral("ctrl-wheel (zoom)") : QStringLiteral("wheel"), describe(c.w)).arg(dy));
        wheelAt(root, randomPointIn(inRoot(c.w), m_rng), dy, zoom);
        break;
    }
    case Idle: {
        const int ms = 50 + pick(350);
        record(QStringLiteral("idle %1 ms").arg(ms));
        TestSupport::pumpFor(ms);
        break;
    }
    case Late: {
        const int ms = 300 + pick(2200);
        // While this is above 0, run() hurries after every event so that actions overlap the slow
        // replies, and the table above draws no second delay. run() counts it down and sets the
        // delay back to 0 at the end.
        m_lateLeft = 1 + pick(8);
        record(QStringLiteral("the server answers %1 ms late for the next %2 events").arg(ms).arg(m_lateLeft));
        m_hooks.setReplyDelay(ms);
        break;
    }
    case Notice: {
        // The hook gets a number from the walk's own generator, so the same seed hands it the same
        // value again. It runs while the log line is being built, since that line quotes its
        // result.
        const quint64 which = m_rng();
        record(QStringLiteral("a notice arrives: %1").arg(m_hooks.notice(which)));
        break;
    }
    }
    // Every case must arrive here. A return from inside the switch would leave the start time set,
    // and the watchdog would later report a hang.
    g_actionSince = -1;
    return !nothing;
}

// Plays the events in order and returns 0 if all went through, or 1 after printing the first
// failure with its log and replay command.
int Monkey::run()
{
    note(QStringLiteral("monkey: account %1, seed %2, %3 events%4").arg(m_opt.account).arg(m_opt.seed).arg(m_opt.events)
             .arg(m_opt.animations ? QStringLiteral(", animations on") : QString()));
    QElapsedTimer clock;
    clock.start();
    g_walkGap = 0;   // the start-up and the log-in are not the walk's
    g_walkBusy = 0;
    bool webEngineStarted = false;
    for (m_event = 1; m_event <= m_opt.events; ++m_event) {
        QWidget* root = topWindow();
        if (!root) {
            fail(QStringLiteral("the app has no window left"));
            break;
        }
        if (m_hooks.onLoginScreen && m_hooks.onLoginScreen()) {
            // The walk may log itself out. It plays on the login screen for seven events in a row,
            // and on the eighth logs in again, which uses up that event. Any other screen in
            // between restarts the count. A caller that sets onLoginScreen must set logIn too.
            if (++m_loginSeen >= 8) {
                record(QStringLiteral("the login screen stays: log in again as %1").arg(m_opt.account));
                QString why;
                if (!m_hooks.logIn(&why)) {
                    fail(QStringLiteral("cannot log in again: %1").arg(why));
                    break;
                }
                ++m_logins;
                m_loginSeen = 0;
                continue;
            }
        } else {
            m_loginSeen = 0;
        }
        // Cleared right before the event, so that an earlier log-in or pause is not charged to it.
        g_longestGap = 0;
        g_longestBusy = 0;
        const QList<Candidate> found = discover(root);
        const bool acted = act(root, found);
        // Counts events in a row without a way on; a single screen that offers one sets it back to
        // 0.
        m_stuck = acted ? 0 : m_stuck + 1;
        bool hurry = false;
        if (m_lateLeft > 0) {
            hurry = true;
            if (--m_lateLeft == 0) {
                m_hooks.setReplyDelay(0);
                note(QStringLiteral("  the server answers at once again"));
            }
        } else {
            hurry = chance(25);
        }
        settle(hurry);
        // Looked for after settling, when a page opened by the action has had time to appear. It
        // can be true once per run, so only that one event is excused for being slow.
        const bool firstWebView = !webEngineStarted && findWebView(topWindow());
        webEngineStarted = webEngineStarted || firstWebView;
        // Blocked: the GUI thread worked longer than the limit without returning to its event
        // loop, or stood still ten times as long (waiting for something).
        const qint64 gap = g_longestGap.load(), busy = g_longestBusy.load();
        // With a limit of 1000 ms, 1200 ms of work fails. A gap of 9000 ms with 50 ms of work does
        // not and is only noted; a gap above 10000 ms fails whatever the work.
        const bool blocked = busy > m_opt.blockLimitMs || gap > 10 * qint64(m_opt.blockLimitMs);
        if (blocked && firstWebView) {
            // The web engine starts its browser on the GUI thread the first time a page shows:
            // once per process, and not a screen's doing.
            note(QStringLiteral("  (the first web view started the web engine: the GUI thread was busy %1 ms)").arg(busy));
        } else if (blocked) {
            fail(QStringLiteral("the GUI event loop was blocked for %1 ms, %2 ms of it working (limit %3 ms)").arg(gap).arg(busy).arg(m_opt.blockLimitMs));
        } else if (busy > 300 || gap > 2 * m_opt.blockLimitMs) {
            note(QStringLiteral("  (the GUI event loop stood %1 ms, %2 ms of it working)").arg(gap).arg(busy));
        }
        if (m_stuck >= m_opt.stuckLimit) {
            fail(QStringLiteral("no way back: nothing to act on for %1 events").arg(m_stuck));
        }
        if (failed()) break;
    }
    if (failed()) {
        // A reason found by the walk itself goes before a Qt message. The message is copied under
        // the lock, because other threads may still be reporting.
        QString reason = m_failure;
        if (reason.isEmpty()) {
            QMutexLocker lock(&g_messageMutex);
            reason = QStringLiteral("a Qt message: ") + g_messageFailure;
        }
        printFailure(reason);
        return 1;
    }
    std::fprintf(stdout, "monkey: account %s, seed %llu: %d events in %.1f s, %d log-ins again, longest GUI gap %lld ms (busy %lld ms), %d warnings\n",
                 qPrintable(m_opt.account), static_cast<unsigned long long>(m_opt.seed), m_opt.events, clock.elapsed() / 1000.0,
                 m_logins, static_cast<long long>(g_walkGap.load()), static_cast<long long>(g_walkBusy.load()), g_warningCount);
    std::fflush(stdout);
    return 0;
}
