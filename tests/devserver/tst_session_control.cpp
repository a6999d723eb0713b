// Ending a user's sessions on a running devserver ("--end-session --to USER"): through its
// loopback control path, by log-in name or user id, every session of that user and no other;
// its refusals (no such user, no user named, a caller that is not on this machine, no key or
// another key); the program's option with its exit codes; and every operator route (notices,
// session end, position) refusing a request without the server's key.
#include "support/TestSupport.h"

#include "devserver/ChatRelay.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoNotices.h"
#include "devserver/DevServer.h"
#include "devserver/MapsRoutes.h"
#include "devserver/PositionFeed.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/net/ServiceCall.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/notification/NotificationCenter.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

class TstSessionControl : public QObject {
    Q_OBJECT
    DevServer server;
    ChatRelay relay;
    PositionFeed feed;
    QTemporaryDir keys;

    // What an operator path answers to `body` sent with `key` (none when empty): the HTTP status
    // and the reply's JSON.
    QPair<int, QJsonObject> postTo(const QString& path, const QByteArray& body, const QByteArray& key)
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(server.baseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        if (!key.isEmpty()) request.setRawHeader(DevServer::kOperatorKeyHeader, key);
        QNetworkReply* reply = manager.post(request, body);
        TestSupport::waitFor([reply] { return reply->isFinished(); });
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        delete reply;
        return {status, answer};
    }
    // What the session control path answers to `body` sent with the server's key.
    QPair<int, QJsonObject> post(const QByteArray& body)
    {
        return postTo(DevServer::kEndSessionPath, body, server.operatorKey().toLatin1());
    }
    // A key file as the program reads it, holding `key`.
    QString keyFile(const QString& name, const QByteArray& key)
    {
        QFile file(keys.filePath(name));
        if (!file.open(QIODevice::WriteOnly)) return QString();
        file.write(key + '\n');
        return file.fileName();
    }
    // Whether the server still takes `token` (a call that needs a session, as the app makes it).
    bool sessionLives(const QString& token)
    {
        NSUserDefaultUtil::storeOSKToken(token);
        std::optional<qint64> code;
        // An ended session calls neither callback: the request core says so by its notice.
        QObject observer;
        NotificationCenter::defaultCenter().addObserver(&observer, kGoBackToLoginNotification,
                                                        [&](const Notification&) { code = 401; });
        ServiceCall::post(CommonPaths::kCheckToken, QJsonObject{{"userId", DemoAccounts::kTeacher}}, true,
                          [&](const QString&) { code = 200; }, [&](qint64 c, const QString&) { code = c; });
        TestSupport::waitFor([&] { return code.has_value(); });
        return code == 200;
    }
    int runOption(const QStringList& arguments, QString* out = nullptr)
    {
        QProcess program;
        program.start(QStringLiteral(SA_DEVSERVER_PROGRAM), arguments);
        // The server answers on this thread: wait with the events running.
        if (!TestSupport::waitFor([&] { return program.state() == QProcess::NotRunning; }, 30000)) return -1;
        if (out) *out = QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
        return program.exitCode();
    }

private slots:
    void initTestCase()
    {
        DemoAccounts::addTo(server);
        server.setRequireSession(true);
        // The token check of the app's launch: alive for a known session.
        server.setHandler(CommonPaths::kCheckToken, [](const DevRequest& r) {
            return r.userId ? DevReply::success(QJsonObject{}) : DevReply::sessionEnded();
        });
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        relay.installRoutes(server);
        DemoNotices::installRoute(server, relay);
        MapsRoutes::installPositionControl(server, &feed);
        QVERIFY(keys.isValid());
        // The key in a file only its user can read, as the program keeps it.
        const QString file = keys.filePath(QStringLiteral("operator-key"));
        QString error;
        QVERIFY2(server.writeOperatorKey(file, &error), qPrintable(error));
        QCOMPARE(QFileInfo(file).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // By log-in name or user id: every session of that user ends, another user's stays.
    void endsEverySessionOfTheUser_data()
    {
        QTest::addColumn<QString>("user");
        QTest::newRow("log-in name") << "T0001";
        QTest::newRow("user id") << "20001";
        QTest::newRow("e-mail") << "";
    }
    void endsEverySessionOfTheUser()
    {
        QFETCH(QString, user);
        if (user.isEmpty()) {
            const auto teacher = DemoAccounts::find(DemoAccounts::kTeacher);
            QVERIFY(teacher && !teacher->email.isEmpty());
            user = teacher->email;
        }
        const QString first = server.openSession(DemoAccounts::kTeacher);
        const QString second = server.openSession(DemoAccounts::kTeacher);
        const QString other = server.openSession(DemoAccounts::kCounselor);
        QVERIFY(sessionLives(first));
        QSignalSpy told(&server, &DevServer::sessionsEnded);
        const auto [status, answer] = post(QJsonDocument(QJsonObject{{"user", user}}).toJson());
        QCOMPARE(status, 200);
        QCOMPARE(answer.value("data").toObject().value("userId").toInteger(), DemoAccounts::kTeacher);
        QCOMPARE(answer.value("data").toObject().value("sessions").toInt(), 2);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().first().toLongLong(), DemoAccounts::kTeacher);
        QVERIFY(!sessionLives(first));
        QVERIFY(!sessionLives(second));
        QVERIFY(sessionLives(other));
    }

    // Every refusal says why and ends nothing.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fromThisMachine");
        QTest::addColumn<int>("status");
        QTest::newRow("no such user") << QByteArray(R"({"user":"X9999"})") << true << 404;
        QTest::newRow("no user named") << QByteArray(R"({"user":" "})") << true << 400;
        QTest::newRow("not JSON") << QByteArray("T0001") << true << 400;
        QTest::newRow("from another machine") << QByteArray(R"({"user":"T0001"})") << false << 403;
    }
    void refusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, fromThisMachine);
        QFETCH(int, status);
        const QString token = server.openSession(DemoAccounts::kTeacher);
        QSignalSpy told(&server, &DevServer::sessionsEnded);
        if (fromThisMachine) {
            QCOMPARE(post(body).first, status);
        } else {
            // The server listens on loopback only; a request from elsewhere is refused all the same.
            DevRequest request;
            request.path = DevServer::kEndSessionPath;
            request.rawBody = body;
            request.peer = QHostAddress(QStringLiteral("192.0.2.7"));
            QCOMPARE(server.endSessionControl(request).httpStatus, status);
        }
        QCOMPARE(told.size(), 0);
        QVERIFY(sessionLives(token));
    }

    // Every operator route takes a request only with the server's key: without one, or with
    // another, it is refused with the reason and does nothing.
    void operatorRoutesWantTheKey_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("reason");
        const QByteArray end = R"({"user":"T0001"})";
        const QByteArray notice = R"({"objectName":"QV:SchoolNoticeTestMsg","toUserId":20001,"content":{"title":"x"}})";
        const QByteArray demo = R"({"demo":"QV:SchoolNoticeMsg","toUserId":20001})";
        const QByteArray position = R"({"latitude":30.5090,"longitude":114.4160})";
        const QByteArray wrong = QByteArray(64, 'a');
        for (const auto& [name, path, body] : {std::tuple{"session end", DevServer::kEndSessionPath, end},
                                               std::tuple{"notice", ChatRelay::kNoticePath, notice},
                                               std::tuple{"demo notice", DemoNotices::kDemoNoticePath, demo},
                                               std::tuple{"position", QStringLiteral("maps/dev/position"), position}}) {
            QTest::addRow("%s, no key", name) << path << body << QByteArray() << "no operator key";
            QTest::addRow("%s, wrong key", name) << path << body << wrong << "wrong operator key";
            QTest::addRow("%s, the key cut short", name) << path << body << server.operatorKey().toLatin1().chopped(1)
                                                         << "wrong operator key";
        }
    }
    void operatorRoutesWantTheKey()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, key);
        QFETCH(QString, reason);
        const QString token = server.openSession(DemoAccounts::kTeacher);
        const QPair<double, double> position = feed.position();
        QSignalSpy told(&server, &DevServer::sessionsEnded);
        const auto [status, answer] = postTo(path, body, key);
        QCOMPARE(status, 403);
        QVERIFY2(answer.value("message").toString().startsWith(reason), qPrintable(answer.value("message").toString()));
        QCOMPARE(told.size(), 0);
        QVERIFY(sessionLives(token));
        QCOMPARE(feed.position(), position);
        // With the key the same request passes the door.
        QVERIFY(postTo(path, body, server.operatorKey().toLatin1()).first != 403);
    }

    // --send-notice names its receiver as --end-session names a user: a log-in name or a user
    // id, a plain notice or a demo one alike (Z0001, the enrollment staff, was once read as user
    // 0). A name of nobody is refused with the reason and delivers nothing: never "已发送" for
    // nobody.
    void sendNoticeNamesItsReceiver_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<qint64>("receiver");   // 0: nobody, refused
        for (const bool demo : {false, true}) {
            const char* kind = demo ? "demo" : "plain";
            QTest::addRow("%s, a log-in name", kind) << "T0001" << demo << DemoAccounts::kTeacher;
            QTest::addRow("%s, a user id", kind) << "20001" << demo << DemoAccounts::kTeacher;
            QTest::addRow("%s, a log-in name of nobody", kind) << "X9999" << demo << qint64(0);
            QTest::addRow("%s, a user id of nobody", kind) << "99999" << demo << qint64(0);
        }
        QTest::newRow("plain, the enrollment staff's log-in name") << "Z0001" << false << DemoAccounts::kEnrollmentStaff;
    }
    void sendNoticeNamesItsReceiver()
    {
        QFETCH(QString, to);
        QFETCH(bool, demo);
        QFETCH(qint64, receiver);
        const QString key = keyFile(QStringLiteral("right"), server.operatorKey().toLatin1());
        QStringList arguments{"--port", QString::number(server.port()), "--key-file", key, "--send-notice", "--to", to};
        if (demo) arguments << "--demo" << "QV:SchoolNoticeMsg";
        else arguments << "--object" << "QV:SchoolNoticeTestMsg" << "--body" << R"({"title":"停电通知"})";
        QSignalSpy routed(&relay, &ChatRelay::messageRouted);
        QString out;
        const int code = runOption(arguments, &out);
        if (receiver == 0) {
            QCOMPARE(code, 1);
            QVERIFY2(out.contains(QStringLiteral("no user %1").arg(to)) && !out.contains(QStringLiteral("已发送")), qPrintable(out));
            QCOMPARE(routed.size(), 0);
            return;
        }
        QVERIFY2(code == 0 && out.contains(QStringLiteral("已发送")), qPrintable(out));
        QCOMPARE(routed.size(), 1);
        QCOMPARE(routed.first().first().toLongLong(), receiver);
    }

    // The program's option talks to the server on --port, with the key of --key-file.
    void theProgramsOption()
    {
        const QString token = server.openSession(DemoAccounts::kTeacher);
        const QString port = QString::number(server.port());
        const QString key = keyFile(QStringLiteral("right"), server.operatorKey().toLatin1());
        QString out;
        QCOMPARE(runOption({"--port", port, "--end-session", "--key-file", key}, &out), 2);
        QVERIFY2(out.contains("--to"), qPrintable(out));
        QCOMPARE(runOption({"--port", port, "--end-session", "--key-file", key, "--to", "X9999"}, &out), 1);
        QVERIFY2(out.contains("X9999"), qPrintable(out));
        // A key file that is not there, or that holds another key: refused, said so, nothing ends.
        QCOMPARE(runOption({"--port", port, "--end-session", "--key-file", keys.filePath("none"), "--to", "T0001"}, &out), 1);
        QVERIFY2(out.contains("no operator key"), qPrintable(out));
        QCOMPARE(runOption({"--port", port, "--end-session", "--key-file", keyFile("wrong", QByteArray(64, 'b')), "--to", "T0001"}, &out), 1);
        QVERIFY2(out.contains("wrong operator key"), qPrintable(out));
        QVERIFY(sessionLives(token));
        QCOMPARE(runOption({"--port", port, "--end-session", "--key-file", key, "--to", "T0001"}, &out), 0);
        QVERIFY2(out.contains("T0001"), qPrintable(out));
        QVERIFY(!sessionLives(token));
    }
};

SA_TEST_MAIN(TstSessionControl)
#include "tst_session_control.moc"
