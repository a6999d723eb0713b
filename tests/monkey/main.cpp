// The monkey program: the app (its libraries and start-up, not its binary) against an in-process
// development server with the demo school, logged in as one demo account, then a seeded random
// walk over its windows (tests/monkey/Monkey.h).
//
//   sa_monkey --account 2023010101 --events 1500 --seed 101 [--animations] [--block-ms 1000]
//             [--log FILE] [--verbose]
// The account is a demo log-in name (README) or its role ("student", "new-student", "teacher",
// "counselor", "academy-leader", "school-leader", "enrollment-staff"). Without --seed a random
// seed is drawn and printed. Exit status: 0 passed, 1 a failure (printed with the seed and the
// last actions), 2 a fault of the harness (bad arguments, the log-in did not work).
#include "Monkey.h"
#include "support/LoginDriver.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/start/ProcessStart.h"

#include "app/AppDelegate.h"
#include "devserver/ChatRelay.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoData.h"
#include "devserver/DemoNotices.h"
#include "devserver/DevServer.h"
#include "devserver/LoginFlows.h"
#include "devserver/MapsRoutes.h"
#include "foundation/store/AppConfig.h"
#include "login/ui/ViewController.h"
#include "platform/media/MediaPicker.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIWindow.h"

#include <QCommandLineParser>
#include <QDesktopServices>
#include <QStandardPaths>
#include <QThreadPool>

#include <algorithm>
#include <random>

namespace {
const QString kSchool = QStringLiteral("江城理工大学");

std::optional<DemoAccounts::Account> accountNamed(const QString& name)
{
    for (const DemoAccounts::Account& a : DemoAccounts::all()) {
        QString role = a.roleName;
        role.replace(QLatin1Char(' '), QLatin1Char('-'));
        if (a.loginName == name || role == name) return a;
    }
    return std::nullopt;
}

// Addresses the app hands to the system (a link in a chat message) stay here: the walk never
// leaves the app's windows.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void open(const QUrl& url)
    {
        if (Monkey* m = Monkey::current()) m->note(QStringLiteral("  (the app asks the system to open %1: kept inside)").arg(url.toString()));
    }
};

// The development server as `devserver` runs it, on free ports: the demo school, the log-in
// flows, the chat services and relay, the maps.
struct World {
    DevServer server;
    ChatRelay relay;
    LoginFlows* flows = nullptr;

    bool start(QString* why)
    {
        server.setFixtureDir(QStringLiteral(SA_SOURCE_DIR "/devserver/fixtures"));
        server.setRequireSession(true);
        DemoData::seed(server);
        flows = &LoginFlows::install(server);
        if (server.listen() == 0) {
            *why = QStringLiteral("the development server cannot listen");
            return false;
        }
        relay.setTokenSecret(QByteArrayLiteral("monkey"));
        if (relay.listen() == 0) {
            *why = QStringLiteral("the chat relay cannot listen");
            return false;
        }
        relay.installRoutes(server);
        DemoData::attachRelay(server, relay);   // as the program does: leave notices go out too
        MapsRoutes::install(server);
        AppConfig& config = AppConfig::instance();
        config.setBaseUrl(server.baseUrl());
        config.setLocationSource(QStringLiteral("fixed:30.50800,114.41640"));   // beside the first teaching building
        config.setSpeechEngine(QStringLiteral("none"));
        config.setChatRelayUrl(relay.url().toString());
        return true;
    }
};

struct Harness {
    World& world;
    DemoAccounts::Account account;
    UIWindow* window = nullptr;

    bool onLoginScreen() const { return LoginDriver::onLoginScreen(window); }
    bool logIn(QString* why) { return LoginDriver::logIn(window, kSchool, account.loginName, DemoAccounts::password(), why); }
};
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // The app's own start: the web engine's sandbox as the app decides it, Qt's texts in Chinese.
    ProcessStart::prepareWebEngine();
    QApplication app(argc, argv);
    ProcessStart::loadQtTranslations();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A seeded random walk over the app's screens"));
    parser.addHelpOption();
    const QCommandLineOption accountOption(QStringLiteral("account"), QStringLiteral("Demo log-in name or role."), QStringLiteral("name"));
    const QCommandLineOption eventsOption(QStringLiteral("events"), QStringLiteral("Number of events."), QStringLiteral("n"), QStringLiteral("1500"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed (default: random)."), QStringLiteral("seed"));
    const QCommandLineOption animationsOption(QStringLiteral("animations"), QStringLiteral("Run the screen transitions in real time."));
    const QCommandLineOption blockOption(QStringLiteral("block-ms"), QStringLiteral("Longest GUI event-loop gap that passes."), QStringLiteral("ms"),
                                         QStringLiteral("1000"));
    const QCommandLineOption hangOption(QStringLiteral("hang-ms"),
                                        QStringLiteral("An action or a still event loop this long is a hang (default two minutes)."),
                                        QStringLiteral("ms"), QStringLiteral("120000"));
    const QCommandLineOption logOption(QStringLiteral("log"), QStringLiteral("Write every action to this file."), QStringLiteral("file"));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"), QStringLiteral("Print every action."));
    parser.addOptions({accountOption, eventsOption, seedOption, animationsOption, blockOption, hangOption, logOption, verboseOption});
    parser.process(app);

    const auto account = accountNamed(parser.value(accountOption));
    if (!account) {
        std::fprintf(stderr, "sa_monkey: --account wants a demo log-in name or role (2023010101, T0001, ... or student, teacher, ...)\n");
        return 2;
    }
    MonkeyOptions options;
    options.account = account->loginName;
    options.events = parser.value(eventsOption).toInt();
    if (parser.isSet(seedOption)) {
        bool ok = false;
        options.seed = parser.value(seedOption).toULongLong(&ok);
        if (!ok) {
            std::fprintf(stderr, "sa_monkey: --seed wants a number\n");
            return 2;
        }
    } else {
        options.seed = std::random_device()() % 1000000000u;
    }
    options.animations = parser.isSet(animationsOption);
    options.blockLimitMs = parser.value(blockOption).toInt();
    options.hangMs = std::max(1000, parser.value(hangOption).toInt());
    options.logFile = parser.value(logOption);
    options.verbose = parser.isSet(verboseOption);

    // Data folders of this run alone (runs of one account may go on side by side), emptied.
    QApplication::setApplicationName(QStringLiteral("sa-monkey-%1-%2").arg(account->loginName).arg(QCoreApplication::applicationPid()));
    QApplication::setOrganizationName(QStringLiteral("StudentAffairsTest"));
    TestSupport::isolateAppData();
    QThreadPool::globalInstance()->setMaxThreadCount(2);
    Monkey::installFailureHandlers();
    UIAnimation::setEnabled(options.animations);

    World world;
    QString why;
    if (!world.start(&why)) {
        std::fprintf(stderr, "sa_monkey: %s\n", qPrintable(why));
        return 2;
    }
    UrlCatcher urls;
    for (const char* scheme : {"http", "https", "tel", "mailto", "sms"}) QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &urls, "open");

    std::unique_ptr<Monkey> monkey;
    // The stand-ins of the phone's album and camera answer without a file chooser: the album
    // gives some small pictures (or none: cancelled), the camera shows a sample photo.
    MediaPicker::setCameraSceneFile(QStringLiteral(SA_SOURCE_DIR "/tests/data/orientation/orientation_6.jpg"));
    MediaPicker::setProvider([&monkey](MediaSource, int maxCount) {
        QList<QImage> pictures;
        const int n = monkey ? int(monkey->random()() % quint64(std::max(1, maxCount) + 1)) : 1;
        for (int i = 0; i < n; ++i) {
            QImage image(64 + 16 * i, 48, QImage::Format_RGB32);
            image.fill(QColor::fromHsv((i * 47) % 360, 200, 220));
            pictures << image;
        }
        if (monkey) monkey->note(QStringLiteral("  (the album gives %1 pictures)").arg(n));
        return pictures;
    });

    AppDelegate::getInstance().didFinishLaunchingWithOptions();
    auto window = std::make_unique<UIWindow>();
    window->setWindowTitle(QStringLiteral("学生事务"));
    window->setRootViewController(new ViewController());
    window->makeKeyAndVisible();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) std::fprintf(stderr, "sa_monkey: the window did not become active\n");

    Harness harness{world, *account, window.get()};
    if (!harness.logIn(&why)) {
        std::fprintf(stderr, "sa_monkey: %s could not log in: %s\n", qPrintable(account->loginName), qPrintable(why));
        return 2;
    }

    MonkeyHooks hooks;
    hooks.onLoginScreen = [&harness] { return harness.onLoginScreen(); };
    hooks.logIn = [&harness](QString* w) { return harness.logIn(w); };
    hooks.setReplyDelay = [&world](int ms) { world.server.setReplyDelay(ms); };
    hooks.notice = [&world, &account](quint64 r) {
        static const QStringList names = DemoNotices::objectNames() + DemoNotices::variantNames();
        const QString name = names.at(int(r % quint64(names.size())));
        QString error;
        DemoNotices::send(world.relay, name, account->userId, &error);
        return error.isEmpty() ? name : QStringLiteral("%1 (refused: %2)").arg(name, error);
    };
    monkey = std::make_unique<Monkey>(options, hooks);
    const int result = monkey->run();

    for (const char* scheme : {"http", "https", "tel", "mailto", "sms"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    // The window goes first, then the replies still on their way end; the data folders go.
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    world.server.setReplyDelay(0);
    TestSupport::drainReplies();
    monkey.reset();
    Dispatch::finishBackgroundWork();
    for (auto loc : {QStandardPaths::AppDataLocation, QStandardPaths::AppConfigLocation, QStandardPaths::CacheLocation})
        QDir(QStandardPaths::writableLocation(loc)).removeRecursively();
    return result;
}

#include "main.moc"
