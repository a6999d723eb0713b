// Login from the server against the development server: the device check of students, the
// binding of this device, the data loading and the chat connection with one token renewal.
#include "support/TestSupport.h"

#include "devserver/ChatRelay.h"
#include "devserver/DevServer.h"
#include "devserver/DemoData.h"
#include "devserver/LoginFlows.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "session/service/BindInfoService.h"
#include "login/DeviceInfoUtil.h"
#include "login/LoginService.h"
#include "platform/im/IMBuiltinMessages.h"
#include "platform/im/IMKit.h"
#include "session/service/WholeUserInfoService.h"


namespace {

// The hex letters matter: the "same id in other case" row lower-cases this value and needs a text
// that differs from the stored one.
const QString kMyDevice = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");

// Records what the log-in reports. The callbacks and outcomes() take the mutex, so a report may
// come from another thread than the one that polls. The tests wait on outcomes() first and then
// read the fields directly.
class Listener : public OnLoginListener {
public:
    void onProgress(const QString& text) override { QMutexLocker l(&m); progress << text; }
    void onSuccess() override { QMutexLocker l(&m); ++successes; }
    void onFail(qint64 c, const QString& d) override
    {
        // One lock spans the counter and both values. outcomes() therefore cannot count a failure
        // whose code and desc are still unset, although the counter goes up first.
        QMutexLocker l(&m);
        ++failures;
        code = c;
        desc = d;
    }
    // Counts success and failure alike, so that a wait ends with either. The tests then compare
    // both counters, which also shows a second report that has arrived by then.
    int outcomes() { QMutexLocker l(&m); return successes + failures; }
    QMutex m;
    QStringList progress;
    int successes = 0, failures = 0;
    qint64 code = 0;
    QString desc;
};

QJsonObject device(const QString& id)
{
    return {{"deviceId", id}, {"manufacturer", "Apple"}, {"systemName", "Linux"}, {"model", "PC"}};
}

} // namespace

// Runs the real login service against an in-process server and chat relay. The server, the relay
// and the client's singletons live through the whole run, so init() drops the chat connection and
// the request log before each test, and a test sets the binding it depends on itself. Most tests
// go through login(), which blocks until the listener has an outcome, and then compare reports,
// stored values and request counts.
class TstLoginService : public QObject {
    Q_OBJECT
    DevServer server;
    ChatRelay relay;
    LoginFlows* flows = nullptr;

    // Logs in with the demo password at school 1001 and waits up to 15 seconds for an outcome. The
    // service gets a raw pointer; the caller owns the listener and has to keep it while reports
    // can still arrive.
    std::unique_ptr<Listener> login(const QString& account)
    {
        auto listener = std::make_unique<Listener>();
        // Drops the session of an earlier log-in, so that a token found afterwards comes from this
        // one.
        NSUserDefaultUtil::removeOSKToken();
        LoginService::getInstance().login(account, QStringLiteral("123456"), 1001, listener.get());
        // QVERIFY leaves its function with a plain return, which does not compile where a value is
        // returned, hence the lambda. A timeout marks the test as failed, but login() still hands
        // the listener back and the caller runs on.
        [&] { QVERIFY(TestSupport::waitFor([&] { return listener->outcomes() > 0; }, 15000)); }();
        return listener;
    }
    // The chat connection is polled apart from the listener, because log-in success does not
    // include it: rejectedNewTokenIsNotRetried() gets a success and stays unconnected.
    bool connected()
    {
        return TestSupport::waitFor(
            [] { return IMKit::getInstance().client().getConnectionStatus() == IMConnectionStatusConnected; }, 8000);
    }

private slots:
    // Order counts here: server and relay must listen before baseUrl() and url() are handed to the
    // client, since the ports are known only then. A port of 0 means that listening failed.
    void initTestCase()
    {
        server.setFixtureDir(QStringLiteral(SA_FIXTURES));
        QString seedError;
        QVERIFY2(DemoData::seed(server, &seedError), qPrintable(seedError));
        server.setRequireSession(true);
        flows = &LoginFlows::install(server);
        QVERIFY(relay.listen() != 0);
        relay.installRoutes(server);
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        IMKit::getInstance().client().setServerUrl(relay.url());
        DeviceInfoUtil::storeDeviceIdIntoChainKey(kMyDevice);
    }
    void init()
    {
        IMKit::getInstance().client().disconnect();
        server.clearRequests();
        // rejectedNewTokenIsNotRetried() puts its own handler on this path. Removing it and
        // installing the relay's routes again lets the next log-in get a token that the relay
        // accepts.
        server.removeHandler(ChatRelay::kTokenServicePath);
        relay.installRoutes(server);
    }

    void staffLogsInWithoutDeviceCheck()
    {
        auto l = login(QStringLiteral("T0001"));
        QCOMPARE(l->failures, 0);
        QCOMPARE(l->successes, 1);
        QCOMPARE(l->progress.first(), QStringLiteral("密码验证成功"));
        QVERIFY(l->progress.contains(QStringLiteral("即时通讯资源加载成功")));
        // Zero requests show that staff skip the device check altogether, rather than pass it.
        QCOMPARE(server.requestCount(CommonPaths::kEmailAndDevice), 0);
        QCOMPARE(NSUserDefaultUtil::getUserId(), qint64(20001));
        QCOMPARE(AppSessionValues::getInstance().curUserId(), qint64(20001));
        QCOMPARE(AppSessionValues::getInstance().schoolId(), qint64(1001));
        QCOMPARE(WholeUserInfoService::getInstance().curUserId(), qint64(20001));
        // The demo token of the fixture is not the relay's: one new token, then connected.
        QVERIFY(connected());
        QCOMPARE(server.requestCount(ChatRelay::kTokenServicePath), 1);
        QVERIFY(TestSupport::waitFor([] {
            const auto me = IMKit::getInstance().currentUserInfo();
            return me && me->userId == QStringLiteral("20001");
        }));
    }

    void studentDeviceCheck_data()
    {
        QTest::addColumn<QString>("bound");   // null: no device bound
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("desc");
        QTest::newRow("no bound device") << QString() << qint64(405) << QStringLiteral("当前账号未绑定设备");
        QTest::newRow("another device") << QStringLiteral("0000-1111") << qint64(404)
                                        << QStringLiteral("绑定设备与当前设备不一致");
        // The ids are compared case-sensitively: 6f9619ff-... does not match the stored
        // 6F9619FF-... and gives 404, as a foreign device does.
        QTest::newRow("same id in other case") << kMyDevice.toLower() << qint64(404)
                                               << QStringLiteral("绑定设备与当前设备不一致");
        // QString("") is empty but not null, so the test still builds a record and then removes
        // its deviceId. Only the null QString() of the first row means no record, and so 405.
        QTest::newRow("bound record without id") << QString("") << qint64(404)
                                                 << QStringLiteral("绑定设备与当前设备不一致");
    }
    void studentDeviceCheck()
    {
        QFETCH(QString, bound);
        QFETCH(qint64, code);
        QFETCH(QString, desc);
        std::optional<QJsonObject> dev;
        if (!bound.isNull()) {
            dev = device(bound);
            if (bound.isEmpty()) dev->remove("deviceId");
        }
        flows->setBinding(10001, QStringLiteral("lixiaoming@example.edu.cn"), dev);

        auto l = login(QStringLiteral("2023010101"));
        QCOMPARE(l->successes, 0);
        QCOMPARE(l->failures, 1);
        QCOMPARE(l->code, code);
        QCOMPARE(l->desc, desc);
        // The new session stays, so that the binding request goes out under it.
        QVERIFY(!NSUserDefaultUtil::getOSKToken().isEmpty());
        // The log-in stops at the device check, so the user's data is not requested.
        QCOMPARE(server.requestCount(CommonPaths::kWholeUserInfo), 0);
        QCOMPARE(BindInfoService::getInstance().curUserEmail(), QStringLiteral("lixiaoming@example.edu.cn"));
    }

    // The refused first log-in leaves a session, the binding goes out under it, and the second
    // log-in then finds kMyDevice bound and succeeds.
    void bindingThisDeviceThenLoggingInAgain()
    {
        flows->setBinding(10001, std::nullopt, std::nullopt);
        auto first = login(QStringLiteral("2023010101"));
        QCOMPARE(first->code, qint64(405));

        DeviceInfo mine = DeviceInfoUtil::getCurDeviceInfo();
        mine.userId = NSUserDefaultUtil::getUserId();
        bool bound = false;
        // QFAIL in the error callback returns from that lambda alone. `bound` then stays false and
        // the wait below runs into its timeout.
        CommonHttpTool::bindDevice(mine, [&] { bound = true; }, [](qint64, const QString& m) { QFAIL(qPrintable(m)); });
        QVERIFY(TestSupport::waitFor([&] { return bound; }));
        QCOMPARE(flows->boundDevice(10001)->value("deviceId").toString(), kMyDevice);

        // Calls the service directly, because login() would remove the session token that the
        // first attempt left behind.
        auto l = std::make_unique<Listener>();
        LoginService::getInstance().login(QStringLiteral("2023010101"), QStringLiteral("123456"), 1001, l.get());
        QVERIFY(TestSupport::waitFor([&] { return l->outcomes() > 0; }, 15000));
        QCOMPARE(l->failures, 0);
        QCOMPARE(l->successes, 1);
        QCOMPARE(BindInfoService::getInstance().deviceInfo()->deviceId, kMyDevice);
        QVERIFY(connected());
    }

    // The fixture's token is refused, one new token is fetched, and that one is refused too. The
    // client must stop there and not ask in a loop.
    void rejectedNewTokenIsNotRetried()
    {
        server.setHandler(ChatRelay::kTokenServicePath, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{"ryToken", "not-a-relay-token"}});
        });
        auto l = login(QStringLiteral("T0001"));
        QCOMPARE(l->successes, 1);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(ChatRelay::kTokenServicePath) == 1; }));
        // The count is already 1 at this point. The pause gives an unwanted second request time to
        // arrive before the count is compared again.
        QTest::qWait(1500);
        QCOMPARE(server.requestCount(ChatRelay::kTokenServicePath), 1);
        QVERIFY(IMKit::getInstance().client().getConnectionStatus() != IMConnectionStatusConnected);
    }

    void wrongPasswordReachesTheListenerAsItIs()
    {
        auto l = std::make_unique<Listener>();
        LoginService::getInstance().login(QStringLiteral("T0001"), QStringLiteral("654321"), 1001, l.get());
        QVERIFY(TestSupport::waitFor([&] { return l->outcomes() > 0; }));
        QCOMPARE(l->failures, 1);
        QCOMPARE(l->code, qint64(500));
        QCOMPARE(l->desc, QStringLiteral("用户名或密码错误"));
        // The first progress text reports the accepted password, so a refused one leaves the list
        // empty.
        QVERIFY(l->progress.isEmpty());
    }

    void bindInfoFile()
    {
        BindInfoService& bind = BindInfoService::getInstance();
        QVERIFY(bind.clearLocalCache());
        QVERIFY(bind.clearLocalCache());   // no file: still gone
        bool ok = false;
        // `ok` is checked right after the call without a wait, so this relies on
        // loadResFromLocal() calling back before it returns. An absent file counts as success with
        // empty values.
        bind.loadResFromLocal([&] { ok = true; }, {});
        QVERIFY(ok);
        QVERIFY(!bind.curUserEmail() && !bind.deviceInfo());
        QVERIFY(bind.changeEmail(QStringLiteral("new@example.edu.cn")));
        bind.loadResFromLocal({}, {});
        QCOMPARE(bind.curUserEmail(), QStringLiteral("new@example.edu.cn"));
        QVERIFY(!bind.deviceInfo());
    }

    void loginFromLocalResumesWithoutServer()
    {
        auto first = login(QStringLiteral("T0001"));
        QCOMPARE(first->successes, 1);
        // Cleared after the full log-in, so that the zero counts below speak of the resume alone.
        server.clearRequests();
        Listener l;
        LoginService::getInstance().loginFromLocal(&l);
        QVERIFY(TestSupport::waitFor([&] { return l.outcomes() > 0; }));
        QCOMPARE(l.successes, 1);
        QCOMPARE(server.requestCount(CommonPaths::kWholeUserInfo), 0);
        QCOMPARE(server.requestCount(CommonPaths::kLogin), 0);
        QCOMPARE(WholeUserInfoService::getInstance().curUserId(), qint64(20001));
    }

    // With the relay down, the log-in still opens the user's own message store: what the user
    // sends is kept there, failed, to be sent again.
    void theMessageStoreOpensAtLogInWithTheRelayDown()
    {
        IMClient& kit = IMKit::getInstance().client();
        const TestSupport::ClosedPort probe;
        const quint16 closed = probe.port();
        QVERIFY(closed != 0);
        kit.setServerUrl(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(closed)));
        auto l = login(QStringLiteral("C0001"));
        // Put back before the first check: a failing QCOMPARE leaves the method, and the client
        // would keep pointing at the closed port.
        kit.setServerUrl(relay.url());
        QCOMPARE(l->successes, 1);
        QCOMPARE(kit.currentUserId(), QStringLiteral("20002"));
        QVERIFY(kit.messageStore().path().endsWith(QLatin1String("IMMessages_20002.sqlite")));
        QVERIFY(kit.getConnectionStatus() != IMConnectionStatusConnected);
        const IMMessage sent = kit.sendMessage(IMConversationTypePrivate, QStringLiteral("10001"),
                                               IMTextMessage::messageWithContent(QStringLiteral("明天开班会")), {}, {}, {}, {});
        QVERIFY(sent.messageId > 0);
        // sendMessage() returns with an id before the outcome is known, so the stored message is
        // read again until its status turns to failed.
        QTRY_COMPARE(kit.getMessage(sent.messageId)->sentStatus, int(IMSentStatusFailed));
        kit.disconnect();
    }
};

SA_TEST_MAIN(TstLoginService)
#include "tst_login_service.moc"
