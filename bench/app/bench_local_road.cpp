// The local road: from the start of the app with a logged-in user's store of the largest school
// on disk (45,000 users) to the main tab bar on screen, beside a raw SQLite read of the same
// rows into the same models. The launch screen's fixed 3-second wait is set to nothing, so the
// figure is the road's own cost.
//
// Each start-up runs in a fresh process of this program, so that it pays every first-time cost
// a real start-up pays and its peak memory (resident set) is its own; the raw read runs the
// same way. The store is written once, by a first process, through the real whole-user load
// from the development server.
#include "app/AppDelegate.h"
#include "devserver/DevServer.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "login/LoadDataService.h"
#include "login/LoginSession.h"
#include "login/ui/BufferViewController.h"
#include "login/ui/ViewController.h"
#include "platform/im/IMClient.h"
#include "platform/im/IMKit.h"
#include "platform/im/IMTransport.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/store/AppPaths.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "session/db/DBHelper.h"
#include "session/service/WholeUserInfoService.h"
#include "support/BenchSupport.h"
#include "support/LargeSchool.h"
#include "support/RawContactRead.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

using namespace LargeSchool;

namespace {

const char* const kAppName = "bench-local-road";

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void useOffscreenScreens()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

void nameTheApp()
{
    QCoreApplication::setOrganizationName(QStringLiteral("StudentAffairsBench"));
    BenchSupport::useOwnDataFolders(QString::fromLatin1(kAppName));
}

// The development server on a thread of its own (the server is another machine), with the
// demo fixtures for the launch picture and the small resources.
class ServerOnThread {
public:
    ServerOnThread()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        run([this] {
            m_server = std::make_unique<DevServer>();
            m_server->setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
            m_server->addUser({kOwner, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
            m_server->listen();
        });
    }
    ~ServerOnThread()
    {
        run([this] { m_server.reset(); });
        m_thread.quit();
        m_thread.wait();
    }
    void run(const std::function<void()>& work)
    {
        QMetaObject::invokeMethod(&m_context, work, Qt::BlockingQueuedConnection);
    }
    DevServer& server() { return *m_server; }

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<DevServer> m_server;
};

// The session as a login leaves it for the server of this process.
QString openSession(ServerOnThread& s)
{
    QString token;
    s.run([&] { token = s.server().openSession(kOwner); });
    AppConfig::instance().setBaseUrl(s.server().baseUrl());
    NSUserDefaultUtil::storeOSKToken(token);
    return token;
}

// ---- the store: written once through the whole-user load from the server ----
int prepareStore(int& argc, char** argv)
{
    QApplication app(argc, argv);
    nameTheApp();
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).removeRecursively();
    ServerOnThread s;
    const QString token = openSession(s);
    // Enciphered once here, so the server sends the text as it is.
    const DevReply reply = DevReply::clearText(
        DevServer::encodeData(QJsonObject{{"userWholeInfo", wholeInfo()}}, token.left(16), true));
    s.run([&] { s.server().setHandler(CommonPaths::kWholeUserInfo, [reply](const DevRequest&) { return reply; }); });
    AFNHttpTool::setRequestTimeoutMs(120000);
    NSUserDefaultUtil::storeUserId(kOwner);
    NSUserDefaultUtil::storeShouldHoldInLoginVCFlag(false);
    LoginSession::setCurUserId(kOwner);
    AppSessionValues::getInstance().setCurUserId(kOwner);
    AppSessionValues::getInstance().setSchoolId(1001);
    WholeUserInfoService::getInstance().setCurUserId(kOwner);

    QEventLoop loop;
    bool ok = false;
    QString failure;
    LoadDataService::getInstance().loadDataFromServerSuccess(
        [&] { Dispatch::mainAsync([&] { ok = true; loop.quit(); }); }, nullptr,
        [&](qint64, const QString& message) {
            Dispatch::mainAsync([&, message] { failure = message; loop.quit(); });
        });
    loop.exec();
    if (!ok) {
        std::fprintf(stderr, "the store could not be written: %s\n", qPrintable(failure));
        return 1;
    }
    return 0;
}

// ---- one start-up, in this process ----
int startUp(int& argc, char** argv)
{
    QApplication app(argc, argv);
    nameTheApp();
    ServerOnThread s;
    openSession(s);
    // The stored session is checked with the server first: it answers with the user's profile.
    s.run([&] {
        s.server().setHandler(CommonPaths::kCheckToken, [](const DevRequest&) { return DevReply::success(user(kOwner)); });
    });
    // The chat relay is not part of this road: the kit talks to a transport in the process.
    IMKit::getInstance().client().setTransport(std::make_unique<IMLoopbackTransport>());
    BufferViewController::setMinimumWaitMs(0);

    QElapsedTimer clock;
    clock.start();
    AppDelegate::getInstance().didFinishLaunchingWithOptions();
    UIWindow window;
    window.setRootViewController(new ViewController());
    window.makeKeyAndVisible();

    // The tab bar is shown when its view is on screen.
    QEventLoop loop;
    qint64 shownNs = -1;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* tabs = qobject_cast<UIViewController*>(AppSessionValues::getInstance().mainController());
        if (tabs && tabs->isViewLoaded() && tabs->view()->isVisible()) {
            shownNs = clock.nsecsElapsed();
            loop.quit();
        }
    });
    poll.start(1);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    if (shownNs < 0) {
        std::fprintf(stderr, "the tab bar was not shown\n");
        return 1;
    }
    std::printf("ns %lld rss_kb %ld\n", static_cast<long long>(shownNs), peakRssKb());
    std::fflush(stdout);
    return 0;
}

// ---- the raw read of the same rows, in this process ----
int rawRead(int& argc, char** argv)
{
    QCoreApplication app(argc, argv);
    nameTheApp();
    const QByteArray path = AppPaths::documentPath(DBHelper::databaseFileName()).toUtf8();
    QElapsedTimer clock;
    clock.start();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", path.constData());
        return 1;
    }
    const auto prepare = [db](const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        return s;
    };
    sqlite3_stmt* users = prepare("SELECT * FROM use_info_tb");
    sqlite3_stmt* relations = prepare("SELECT * FROM user_relation_tb");
    sqlite3_stmt* groups = prepare("SELECT * FROM group_info_tb");
    sqlite3_stmt* members = prepare("SELECT * FROM group_relation_tb");
    const RawContactRead::Rows rows = RawContactRead::read(users, relations, groups, members);
    const qint64 ns = clock.nsecsElapsed();
    for (sqlite3_stmt* st : {users, relations, groups, members}) sqlite3_finalize(st);
    sqlite3_close(db);
    if (rows.users.size() != kFriends + kGroups * kMembers + 1 || rows.members.size() != kGroups * kMembers) {
        std::fprintf(stderr, "the store holds %lld users\n", static_cast<long long>(rows.users.size()));
        return 1;
    }
    std::printf("ns %lld rss_kb %ld\n", static_cast<long long>(ns), peakRssKb());
    std::fflush(stdout);
    return 0;
}

// ---- the parent: runs the children and keeps their figures ----
QString g_self;
std::vector<long> g_startUpRss;
std::vector<long> g_rawRss;

bool runChild(const char* mode, double& seconds, long& rssKb)
{
    QProcess child;
    child.start(g_self, {QString::fromLatin1(mode)});
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", mode, child.readAllStandardError().constData());
        return false;
    }
    long long ns = 0;
    if (std::sscanf(child.readAllStandardOutput().constData(), "ns %lld rss_kb %ld", &ns, &rssKb) != 2) {
        return false;
    }
    seconds = ns / 1e9;
    return true;
}

void runChildren(benchmark::State& state, const char* mode, std::vector<long>& rss)
{
    for (auto _ : state) {
        double seconds = 0;
        long kb = 0;
        if (!runChild(mode, seconds, kb)) {
            state.SkipWithError("the child process failed");
            break;
        }
        state.SetIterationTime(seconds);
        rss.push_back(kb);
    }
}

void BM_StartUpToTabBar(benchmark::State& state) { runChildren(state, "--start-up", g_startUpRss); }
void BM_RawRead(benchmark::State& state) { runChildren(state, "--raw-read", g_rawRss); }

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(BenchSupport::sized(7, 1));
BENCHMARK(BM_StartUpToTabBar)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(BenchSupport::sized(7, 1));

template <class T>
T median(std::vector<T> v)
{
    if (v.empty()) return T();
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The host's speed drifts over seconds by more than the gap measured, and the two sides above
// run one after the other: so they are also run in alternating pairs, and the median of the
// pairs' ratios is the figure to read. -1 when a child failed.
double pairedRatio(int pairs)
{
    std::vector<double> ratios;
    for (int i = 0; i < pairs; ++i) {
        double raw = 0;
        double road = 0;
        long kb = 0;
        if (!runChild("--raw-read", raw, kb) || !runChild("--start-up", road, kb) || raw <= 0) return -1;
        ratios.push_back(road / raw);
    }
    return median(ratios);
}

} // namespace

int main(int argc, char** argv)
{
    useOffscreenScreens();
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "--prepare") return prepareStore(argc, argv);
    if (mode == "--start-up") return startUp(argc, argv);
    if (mode == "--raw-read") return rawRead(argc, argv);

    QCoreApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    {
        QProcess prepare;
        prepare.setProcessChannelMode(QProcess::ForwardedChannels);
        prepare.start(g_self, {QStringLiteral("--prepare")});
        if (!prepare.waitForFinished(600000) || prepare.exitCode() != 0) {
            std::fprintf(stderr, "cannot write the store\n");
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    BenchSupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double raw = reporter.times["BM_RawRead"];
    const double road = reporter.times["BM_StartUpToTabBar"];
    if (raw > 0 && road > 0) {
        std::printf("start-up to tab bar (without the 3-second wait) / raw read of the same rows: %.3f\n", road / raw);
        std::printf("peak resident memory: start-up %.1f MB (largest %.1f MB), raw read %.1f MB\n",
                    median(g_startUpRss) / 1024.0,
                    *std::max_element(g_startUpRss.begin(), g_startUpRss.end()) / 1024.0,
                    median(g_rawRss) / 1024.0);
        const int pairs = BenchSupport::sized(9, 1);
        std::printf("paired rounds (%d, alternating): median ratio %.3f\n", pairs, pairedRatio(pairs));
    }
    benchmark::Shutdown();
    return 0;
}
