// A whole intake: the development server seeded with 30,000 generated new students in one
// class (its --large-intake, here through the same world), seen through the staff's own screens
// as a user drives them: the class list (LeaderNewsStuInfoStuListViewController, rows
// LeaderNewsStuDetailInfoCell) opened in a navigation stack in a window, and the student search
// (LeaderNewsStuInfoSearchBarViewController) whose bar is typed into key by key before the
// search key sends the number to the server.
//
// Printed, as medians of paired alternating rounds:
//   - time to first page: from opening the class list screen to the first frame with its rows
//     on screen (the reply is mapped off the GUI thread by the request core), against the same
//     call alone through the request core; the longest GUI event-loop gap meanwhile (1-ms probe)
//     and the longest single GUI event; and the same reply mapped into the records against the
//     bare JSON parse of the same text (the model base's share);
//   - the screen's table, its reload and first paint over the 30,000 rows (timed when the
//     students have arrived, before any frame), against a QListView given the same rows;
//   - per key typed into the search bar: the GUI thread's time for the key and its frame, and
//     the search (the search key to the frame of the answer's rows) with the longest GUI
//     event-loop gap meanwhile, against a plain filter of the same student numbers and names
//     into a QListView per key.
// Every window is exposed before it is timed (a repaint before that draws nothing).
//
//   QT_QPA_PLATFORM=offscreen taskset -c 6,7 build-release/bench/enrollment/bench_whole_intake
// (INTAKE_ROUNDS=1 prints each round's first-page figures on stderr.)
#include "support/BenchSupport.h"
#include "support/SpinUntil.h"
#include "support/Exposed.h"
#include "support/LoopGap.h"

#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/EnrollmentRoutes.h"
#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "enrollment/staff/LeaderNewsStuDetailInfoCell.h"
#include "enrollment/staff/LeaderNewsStuInfoSearchBarViewController.h"
#include "enrollment/staff/LeaderNewsStuInfoStuListViewController.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QListView>
#include <QStandardPaths>
#include <QStringListModel>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace {

using BenchSupport::median;
using BenchSupport::spinUntil;

const int kIntake = BenchSupport::sized(30000, 300);
constexpr qint64 kMajor = 1112026;
constexpr qint64 kClass = 361;
// A student of the intake, whose number holds no other student's.
const QString kTyped = BenchSupport::smoke() ? QStringLiteral("2026900123") : QStringLiteral("2026912345");


[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

// A phone-sized window with a navigation stack over an empty first screen, exposed.
struct Phone {
    UIWindow window;
    UINavigationController* nav = new UINavigationController(new UIViewController);
    Phone()
    {
        NavigationBarStyle::apply(nav);
        window.setRootViewController(nav);
        window.resize(375, 667);
        if (!BenchSupport::showExposed(window)) fail("the window is not exposed");
    }
    // Back to the first screen; the popped screens go.
    void popAll()
    {
        nav->popToRootViewControllerAnimated(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

// The rows of the table in view, top to bottom: the name and the "学号:" line of each.
QStringList shownRows(UITableView* table)
{
    QList<UITableViewCell*> cells = table->visibleCells();
    std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    QStringList rows;
    for (UITableViewCell* cell : cells) {
        if (auto* c = qobject_cast<LeaderNewsStuDetailInfoCell*>(cell); c && c->isVisible())
            rows << c->personLabel->text() + QLatin1Char('|') + c->stdNumLabel->text();
    }
    return rows;
}

// Times every event the GUI thread handles at the top of its loop and keeps the longest while
// armed: the work of one event alone, which the gap probe's wall clock mixes with the waits of a
// thread the other threads share two cores with.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        // Other threads' events pass here too.
        if (!armed || depth > 0 || QThread::currentThread() != thread()) return QApplication::notify(receiver, event);
        ++depth;
        QElapsedTimer t;
        t.start();
        const bool handled = QApplication::notify(receiver, event);
        longestNs = std::max(longestNs, t.nsecsElapsed());
        --depth;
        return handled;
    }
    void arm()
    {
        longestNs = 0;
        armed = true;
    }
    double disarm()
    {
        armed = false;
        return longestNs / 1e6;
    }

private:
    std::atomic<bool> armed = false;
    int depth = 0;   // the GUI thread's alone
    qint64 longestNs = 0;
};

TimedApplication* g_app = nullptr;

QByteArray g_plainReply;   // the data of the reply as the server writes it, for the mapping figures

struct FirstPage {
    double openToFrameMs = 0;
    double gapMs = 0;
    double tableFrameMs = 0;   // the table's reload and first paint alone
    double longestEventMs = 0;
};

// Opens the class list screen and waits for the first frame with its rows.
FirstPage openClassList(Phone& phone, LoopGapProbe& probe, QList<RegStdInfo>* students = nullptr)
{
    FirstPage f;
    auto* list = new LeaderNewsStuInfoStuListViewController;
    list->majorId = kMajor;
    list->classId = kClass;
    list->titleText = QStringLiteral("新生一班");
    bool framed = false;
    QElapsedTimer t;
    // The students are in the screen's lists and its table reloaded; no frame yet.
    QObject::connect(list, &NewStudentListController::studentsLoaded, list, [&, list](bool ok) {
        if (!ok) fail("the class list failed");
        UITableView* table = list->myTableView();
        QElapsedTimer frame;
        frame.start();
        table->reloadData();
        table->repaint();
        f.tableFrameMs = frame.nsecsElapsed() / 1e6;
        phone.window.repaint();
        f.openToFrameMs = t.nsecsElapsed() / 1e6;
        framed = true;
    });
    probe.start();
    t.start();
    phone.nav->pushViewController(list, false);
    g_app->arm();
    if (!spinUntil([&] { return framed; })) fail("the class list did not arrive");
    f.longestEventMs = g_app->disarm();
    probe.stop();
    f.gapMs = probe.longestNs() / 1e6;
    const QStringList rows = shownRows(list->myTableView());
    if (list->arrayData().size() < kIntake || rows.isEmpty() ||
        rows.first() != list->arrayData().first().stdName.value_or(QString()) + QStringLiteral("|学号:") +
                            list->arrayData().first().stdCd.value_or(QString()))
        fail("the class list's first frame does not show its first students");
    if (students) *students = list->arrayAll();
    phone.popAll();
    return f;
}

// The screen's call alone through the request core: sent to its records in hand on the GUI
// thread (the server's work, the transfer and the mapping; no screen).
double callAlone()
{
    bool done = false;
    QElapsedTimer t;
    t.start();
    WelcomeNewsHttpTool::getRegStdList(kMajor, kClass, [&](const GetRegStdListResult& r) {
        if (!r.regStdList || r.regStdList->size() < kIntake) fail("the class list call lost students");
        done = true;
    }, [&](qint64, const QString&) { fail("the class list call failed"); });
    if (!spinUntil([&] { return done; })) fail("the class list call did not answer");
    return t.nsecsElapsed() / 1e6;
}

// A QListView given the same rows, its first paint.
double listViewFirstFrame(QListView& view, QStringListModel& model, const QStringList& rows)
{
    model.setStringList({});
    view.viewport()->repaint();
    QElapsedTimer t;
    t.start();
    model.setStringList(rows);
    // A new model's rows are laid out by a deferred call; until then a paint draws none.
    view.doItemsLayout();
    view.viewport()->repaint();
    const double ms = t.nsecsElapsed() / 1e6;
    if (!view.indexAt(QPoint(4, 4)).isValid()) fail("the QListView shows no rows");
    return ms;
}

// One key, as the keyboard delivers it, with the frame of the widget it changes.
double typeKey(QWidget* field, QWidget* frameOf, const QString& text)
{
    QElapsedTimer t;
    t.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(field, &release);
    QCoreApplication::sendPostedEvents();
    frameOf->repaint();
    return t.nsecsElapsed() / 1e6;
}

struct Search {
    std::vector<double> keysMs;
    double searchMs = 0;
    double gapMs = 0;
};

// Opens the search screen, types the number into its bar key by key and presses the search key;
// waits for the frame with the answer's rows.
Search searchOnScreen(Phone& phone, LoopGapProbe& probe)
{
    Search s;
    auto* screen = new LeaderNewsStuInfoSearchBarViewController;
    phone.nav->pushViewController(screen, false);
    QCoreApplication::processEvents();
    phone.window.repaint();
    UITextField* field = screen->searchBar()->textField();
    for (const QChar ch : kTyped) s.keysMs.push_back(typeKey(field, screen->searchBar(), QString(ch)));
    if (screen->searchBar()->text() != kTyped) fail("the search bar does not hold the typed number");

    int finished = 0;
    bool ok = false;
    QObject::connect(screen, &NewStudentSearchController::searchFinished, screen, [&](bool good) {
        ++finished;
        ok = good;
    });
    probe.start();
    QElapsedTimer t;
    t.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(field, &release);
    if (!spinUntil([&] { return finished > 0; })) fail("the search did not answer");
    phone.window.repaint();
    s.searchMs = t.nsecsElapsed() / 1e6;
    probe.stop();
    s.gapMs = probe.longestNs() / 1e6;
    const QStringList rows = shownRows(screen->tableView());
    if (!ok || finished != 1 || rows.size() != 1 || !rows.first().endsWith(QStringLiteral("学号:") + kTyped))
        fail("the search does not show the typed student");
    phone.popAll();
    return s;
}

// Per key: a plain filter of the same texts into a QListView.
std::vector<double> typeIntoListView(const QStringList& numbers, const QStringList& names, QListView& view,
                                     QStringListModel& model)
{
    std::vector<double> keys;
    for (int n = 1; n <= kTyped.size(); ++n) {
        QElapsedTimer t;
        t.start();
        const QString text = kTyped.left(n);
        QStringList hits;
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            if (numbers[i].contains(text) || names[i].contains(text)) hits << numbers[i];
        }
        model.setStringList(hits);
        view.doItemsLayout();
        view.viewport()->repaint();
        keys.push_back(t.nsecsElapsed() / 1e6);
    }
    if (model.stringList() != QStringList{kTyped} || !view.indexAt(QPoint(4, 4)).isValid())
        fail("the plain filter does not show the typed number");
    return keys;
}

double maxOf(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

void BM_MapReply(benchmark::State& state)
{
    for (auto _ : state) {
        auto r = GetRegStdListResult::fromJsonData(g_plainReply);
        if (!r || !r->regStdList || r->regStdList->size() < kIntake) state.SkipWithError("the reply does not map");
        benchmark::DoNotOptimize(r);
    }
}

void BM_ParseReplyOnly(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(QJsonDocument::fromJson(g_plainReply));
}

BENCHMARK(BM_MapReply)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParseReplyOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::keepFreedMemory();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    TimedApplication app(argc, argv);
    g_app = &app;
    BenchSupport::useOwnDataFolders(QStringLiteral("bench-whole-intake"));

    QThread serverThread;
    serverThread.start();
    QObject serverContext;
    serverContext.moveToThread(&serverThread);
    std::unique_ptr<DevServer> server;
    QString token, error;
    QMetaObject::invokeMethod(&serverContext, [&] {
        server = std::make_unique<DevServer>();
        server->setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        DemoAccounts::addTo(*server);
        if (EnrollmentRoutes::install(*server, &error, kIntake) && server->listen() != 0)
            token = server->openSession(DemoAccounts::kEnrollmentStaff);
    }, Qt::BlockingQueuedConnection);
    if (token.isEmpty()) {
        std::fprintf(stderr, "cannot start the server: %s\n", qPrintable(error));
        return 1;
    }
    AppConfig::instance().setBaseUrl(server->baseUrl());
    AFNHttpTool::setRequestTimeoutMs(120000);
    NSUserDefaultUtil::storeOSKToken(token);

    Phone phone;
    LoopGapProbe probe;

    // The records once, for the mapping figures and the plain sides.
    QList<RegStdInfo> students;
    openClassList(phone, probe, &students);
    {
        QJsonArray rows;
        for (const RegStdInfo& s : std::as_const(students)) rows.append(s.toJsonObject());
        g_plainReply = QJsonDocument(QJsonObject{{"regStdList", rows}}).toJson(QJsonDocument::Compact);
    }
    QStringList numbers, names, rowsText;
    for (const RegStdInfo& s : std::as_const(students)) {
        numbers << s.stdCd.value_or(QString());
        names << s.stdName.value_or(QString());
        rowsText << s.stdName.value_or(QString()) + QStringLiteral("  学号:") + s.stdCd.value_or(QString());
    }

    benchmark::Initialize(&argc, argv);
    BenchSupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.times["BM_ParseReplyOnly"] > 0)
        std::printf("30,000 records mapped / the same text only parsed (means): %.2f\n",
                    reporter.times["BM_MapReply"] / reporter.times["BM_ParseReplyOnly"]);

    // The plain sides, each in its own exposed window the size of the screen's table.
    const QSize tableSize(375, 667 - 64);
    QStringListModel firstModel, filterModel;
    QListView firstView, filterView;
    for (QListView* v : {&firstView, &filterView}) {
        v->resize(tableSize);
        v->setUniformItemSizes(true);
    }
    firstView.setModel(&firstModel);
    filterView.setModel(&filterModel);
    if (!BenchSupport::showExposed(firstView) || !BenchSupport::showExposed(filterView)) fail("a QListView is not exposed");

    const int rounds = BenchSupport::sized(7, 1);
    std::vector<double> firstPage, gaps, events, frames, frameRatios, keyMedian, keyMax, keyRatios, searches, searchGaps,
        searchRatios, calls, callRatios;
    for (int r = 0; r < rounds; ++r) {
        const double listFrame = listViewFirstFrame(firstView, firstModel, rowsText);
        const double call = callAlone();
        const FirstPage f = openClassList(phone, probe);
        calls.push_back(call);
        callRatios.push_back(f.openToFrameMs / call);
        firstPage.push_back(f.openToFrameMs);
        if (qEnvironmentVariableIsSet("INTAKE_ROUNDS"))
            std::fprintf(stderr, "round %d: call %.1f ms, opened to frame %.1f ms, gap %.1f ms, longest event %.2f ms, "
                                 "table %.2f ms\n",
                         r, call, f.openToFrameMs, f.gapMs, f.longestEventMs, f.tableFrameMs);
        gaps.push_back(f.gapMs);
        events.push_back(f.longestEventMs);
        frames.push_back(f.tableFrameMs);
        frameRatios.push_back(f.tableFrameMs / listFrame);
        const std::vector<double> plain = typeIntoListView(numbers, names, filterView, filterModel);
        const Search s = searchOnScreen(phone, probe);
        keyMedian.push_back(median(s.keysMs));
        keyMax.push_back(maxOf(s.keysMs));
        keyRatios.push_back(median(s.keysMs) / median(plain));
        searches.push_back(s.searchMs);
        searchGaps.push_back(s.gapMs);
        searchRatios.push_back(s.searchMs / plain.back());
    }
    std::printf("paired rounds (%d, alternating), medians: the class list screen opened to its first frame with rows "
                "of %d students %.0f ms (longest GUI event-loop gap %.1f ms; longest GUI event after the push, the "
                "reply applied and its frame, %.2f ms); its table's reload and first paint %.2f ms (%.2f x a QListView "
                "given the same rows)\n",
                rounds, kIntake, median(firstPage), median(gaps), median(events), median(frames), median(frameRatios));
    std::printf("the same call alone, sent to its records on the GUI thread: %.0f ms; the screen opened to its first "
                "frame / the call alone (paired): %.2f\n",
                median(calls), median(callRatios));
    std::printf("search screen, %lld keys typed into its bar (GUI thread, key and frame): per key median %.3f ms, "
                "slowest key %.3f ms (median of rounds); %.2f x a plain filter of %d numbers and names into a QListView\n",
                qlonglong(kTyped.size()), median(keyMedian), median(keyMax), median(keyRatios), kIntake);
    std::printf("search key to the frame of the answer's row: %.1f ms (longest GUI event-loop gap %.1f ms); "
                "%.2f x the plain filter's last key\n",
                median(searches), median(searchGaps), median(searchRatios));
    benchmark::Shutdown();
    QMetaObject::invokeMethod(&serverContext, [&] { server.reset(); }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return 0;
}
