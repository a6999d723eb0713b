#include "TestSupport.h"
#include "OwnDataFolders.h"
#include "SuiteClock.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/net/NetworkManagers.h"
#include "platform/start/ProcessStart.h"

#include <QNetworkReply>
#include "platform/store/UserDefaults.h"

#include <QBuffer>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// The hook table Qt keeps for tools that follow every object (exported by QtCore; its layout is
// versioned): entry 1 its size, 3 a function called as each QObject is made, 4 one called as
// each goes.
extern Q_CORE_EXPORT quintptr qtHookData[];

namespace TestSupport {

void useOwnDataFolders() { OwnDataFolders::use(); }

namespace {
struct Registered {
    const char* file;
    SuiteRun run;
};
std::vector<Registered>& registry()
{
    static std::vector<Registered> suites;
    return suites;
}
QString& runningSuite()
{
    static QString name;
    return name;
}
// Whether `file` (a __FILE__: absolute, or relative when the compiler cache rewrote it) is the
// source `source` (relative to the source tree).
bool sameSource(const char* file, const char* source)
{
    const size_t f = std::strlen(file), s = std::strlen(source);
    return f >= s && std::strcmp(file + f - s, source) == 0 && (f == s || file[f - s - 1] == '/');
}
} // namespace

namespace {
// Every QObject alive, from the moment the suite's main starts: a network manager is found
// however it was made (NetworkManagers::make or `new QNetworkAccessManager`), whatever holds it.
// Made objects are only QObjects yet when the hook sees them; their kind is asked at a check.
struct LiveObjects {
    QMutex mutex;
    std::unordered_set<QObject*> objects;
    quintptr previousAdd = 0, previousRemove = 0;
};
LiveObjects& liveObjects()
{
    static LiveObjects& live = *new LiveObjects;   // never destroyed: objects go after statics
    return live;
}
void objectMade(QObject* o)
{
    LiveObjects& live = liveObjects();
    {
        QMutexLocker lock(&live.mutex);
        live.objects.insert(o);
    }
    if (live.previousAdd) reinterpret_cast<void (*)(QObject*)>(live.previousAdd)(o);
}
void objectGone(QObject* o)
{
    LiveObjects& live = liveObjects();
    {
        QMutexLocker lock(&live.mutex);
        live.objects.erase(o);
    }
    if (live.previousRemove) reinterpret_cast<void (*)(QObject*)>(live.previousRemove)(o);
}
enum HookIndex { kHookDataSize = 1, kAddQObject = 3, kRemoveQObject = 4 };
// Whether every QObject made from now on is counted.
bool countObjects()
{
    static const bool counting = [] {
        if (qtHookData[kHookDataSize] <= kRemoveQObject) return false;
        LiveObjects& live = liveObjects();
        live.previousAdd = qtHookData[kAddQObject];
        live.previousRemove = qtHookData[kRemoveQObject];
        qtHookData[kAddQObject] = reinterpret_cast<quintptr>(&objectMade);
        qtHookData[kRemoveQObject] = reinterpret_cast<quintptr>(&objectGone);
        return true;
    }();
    return counting;
}
// The network managers alive now, of any making.
QList<QNetworkAccessManager*> liveManagers()
{
    LiveObjects& live = liveObjects();
    QMutexLocker lock(&live.mutex);
    QList<QNetworkAccessManager*> managers;
    for (QObject* o : live.objects) {
        if (auto* nam = qobject_cast<QNetworkAccessManager*>(o)) managers << nam;
    }
    return managers;
}
} // namespace

SuiteRegistration::SuiteRegistration(const char* file, SuiteRun run)
{
    registry().push_back({file, run});
}

QString suiteName()
{
    return runningSuite();
}

void prepareSuite()
{
    isolateAppData();
    // The pool of a 2-core machine: spare threads must not hide a worker that waits for the GUI
    // thread while the GUI thread waits for the pool.
    QThreadPool::globalInstance()->setMaxThreadCount(2);
}

int runSuiteMain(int argc, char** argv, const SuiteSource* table)
{
    QStringList names;
    for (const SuiteSource* s = table; s->name; ++s) {
        if (!names.contains(QLatin1String(s->name))) names << QLatin1String(s->name);
    }
    const bool named = argc > 1 && argv[1][0] != '-';
    if (argc > 1 && std::strcmp(argv[1], "--list") == 0) {
        std::printf("%s\n", qPrintable(names.join(QLatin1Char('\n'))));
        return 0;
    }
    if (!named && names.size() != 1) {
        std::fprintf(stderr, "usage: %s SUITE [QTest arguments...]\nsuites: %s\n", argv[0],
                     qPrintable(names.join(QLatin1Char(' '))));
        return 2;
    }
    const QString name = named ? QString::fromLocal8Bit(argv[1]) : names.first();
    SuiteRun run = nullptr;
    int found = 0;
    for (const SuiteSource* s = table; s->name; ++s) {
        if (name != QLatin1String(s->name)) continue;
        for (const Registered& r : registry()) {
            if (sameSource(r.file, s->source)) {
                run = r.run;
                ++found;
            }
        }
    }
    if (found != 1) {
        std::fprintf(stderr, found ? "%s: suite %s registers more than one test class\n"
                                   : "%s: no suite %s here (SA_TEST_MAIN in its source?); suites: %s\n",
                     argv[0], qPrintable(name), qPrintable(names.join(QLatin1Char(' '))));
        return 2;
    }
    // QTest reads its own arguments after the program's name.
    std::vector<char*> args(argv, argv + argc);
    if (named) args.erase(args.begin() + 1);
    int count = int(args.size());
    args.push_back(nullptr);
    runningSuite() = name;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The order replies arrive in, when the run names it: the suites' servers hold each reply
    // for a time drawn from this seed (devserver's DevReplyOrder); a failing run's log names the
    // seed that replays it.
    if (const QByteArray seed = qgetenv("SA_REPLY_ORDER_SEED").trimmed(); !seed.isEmpty()) {
        std::printf("reply order seed: %s (replay: SA_REPLY_ORDER_SEED=%s)\n", seed.constData(), seed.constData());
        std::fflush(stdout);
    }
    // Where the suite's time stands: never the hour the machine's clock reads, unless asked.
    if (!SuiteClock::place()) return 2;
    // The guard against a network manager that outlives the application counts every manager.
    if (!countObjects()) {
        std::fprintf(stderr, "FAIL: this Qt offers no object hooks: the network manager guard cannot count\n");
        return 1;
    }
    int result = 0;
    int strays = 0;
    {
        // The app's own start: the web engine's sandbox as the app decides it, Qt's texts in Chinese.
        ProcessStart::prepareWebEngine();
        QApplication app(count, args.data());
        ProcessStart::loadQtTranslations();
        // One data folder per suite: CTest runs suites in parallel.
        QApplication::setApplicationName(QStringLiteral("sa-") + name);
        QApplication::setOrganizationName(QStringLiteral("StudentAffairsTest"));
        result = run(count, args.data());
        Dispatch::finishBackgroundWork();   // before the application and the app's singletons go
        // A manager that goes after the application's own ending (a child of the application)
        // or never (held in a static, a child of an object never deleted) keeps a connection
        // thread that can deliver an event to the application gone (a crash at exit, now or on
        // another machine). NetworkManagers ends its own first thing in the application's
        // ending; any other alive now is one of those: looked for before anything is deleted.
        for (QNetworkAccessManager* nam : liveManagers()) {
            if (NetworkManagers::endsWithApplication(nam)) continue;
            ++strays;
            std::fprintf(stderr, "FAIL: a network manager not made by NetworkManagers::make is alive as the application ends "
                                 "(parent: %s)\n", nam->parent() ? nam->parent()->metaObject()->className() : "none");
        }
    }
    // And any manager still alive, of any making, has outlived it.
    const qsizetype left = liveManagers().size();
    if (left > 0) std::fprintf(stderr, "FAIL: %d network manager(s) outlived the application\n", int(left));
    if (strays > 0 || left > 0) return result ? result : 1;
    return result;
}

void isolateAppData()
{
    useOwnDataFolders();
    for (auto loc : {QStandardPaths::AppDataLocation, QStandardPaths::AppConfigLocation, QStandardPaths::CacheLocation}) {
        QDir(QStandardPaths::writableLocation(loc)).removeRecursively();
    }
    UserDefaults::resetStandard();
}

bool settle(int ms)
{
    auto handled = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [handled] { *handled = true; }, Qt::QueuedConnection);
    return waitFor([handled] { return *handled; }, ms);
}

bool waitFor(const std::function<bool()>& pred, int ms, bool runDeletes)
{
    QElapsedTimer t;
    t.start();
    if (pred()) return true;
    // The loop sleeps until an event comes; this timer wakes it now and then to look again at
    // what no event announces (a row another thread writes, a file another process writes).
    QTimer recheck;
    recheck.setTimerType(Qt::PreciseTimer);
    recheck.start(kRecheckMs);
    while (!pred()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // Then all that the first events set going, as a running event loop would, before
        // looking again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, kDrainMs);
        if (runDeletes) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void pumpFor(int ms, bool runDeletes)
{
    waitFor([] { return false; }, ms, runDeletes);
}

bool replyRunning()
{
    const auto replies = qApp->findChildren<QNetworkReply*>();
    return std::any_of(replies.begin(), replies.end(), [](QNetworkReply* r) { return r->isRunning(); });
}

bool repliesHandled(int ms)
{
    return waitFor([] { return !replyRunning(); }, ms) && settle(ms);
}

void drainReplies()
{
    waitFor([] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return qApp->findChildren<QNetworkReply*>().isEmpty();
    }, 3000);
}

QByteArray pictureBytes(const char* format, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x00, 0xbb, 0x9c));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

ClosedPort::ClosedPort()
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        release();
        return;
    }
    m_port = ntohs(addr.sin_port);
}

ClosedPort::~ClosedPort() { release(); }

void ClosedPort::release()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}
} // namespace TestSupport
