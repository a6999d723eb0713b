// Ending a user's sessions on a running devserver ("--end-session --to USER"): through its
// loopback control path, by log-in name or user id, every session of that user and no other;
// its refusals (no such user, no user named, a caller that is not on this machine); and the
// program's option with its exit codes.
#include "support/TestSupport.h"

#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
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
#include <QSignalSpy>

class TstSessionControl : public QObject {
    Q_OBJECT
    DevServer server;

    // What the control path answers to `body`: the HTTP status and the reply's JSON.
    QPair<int, QJsonObject> post(const QByteArray& body)
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(server.baseUrl() + DevServer::kEndSessionPath));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply* reply = manager.post(request, body);
        TestSupport::waitFor([reply] { return reply->isFinished(); });
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        delete reply;
        return {status, answer};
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

    // The program's option talks to the server on --port.
    void theProgramsOption()
    {
        const QString token = server.openSession(DemoAccounts::kTeacher);
        const QString port = QString::number(server.port());
        QString out;
        QCOMPARE(runOption({"--port", port, "--end-session"}, &out), 2);
        QVERIFY2(out.contains("--to"), qPrintable(out));
        QCOMPARE(runOption({"--port", port, "--end-session", "--to", "X9999"}, &out), 1);
        QVERIFY2(out.contains("X9999"), qPrintable(out));
        QVERIFY(sessionLives(token));
        QCOMPARE(runOption({"--port", port, "--end-session", "--to", "T0001"}, &out), 0);
        QVERIFY2(out.contains("T0001"), qPrintable(out));
        QVERIFY(!sessionLives(token));
    }
};

SA_TEST_MAIN(TstSessionControl)
#include "tst_session_control.moc"
