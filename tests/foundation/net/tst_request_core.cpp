/*
 * Sends real HTTP requests through the request layer to a development server in the same process
 * and checks how each ends: success with a text, failure with a code and message, or the
 * notification that sends the user back to log in. Most tests share outcome and callbacks: call()
 * resets them, the request's callbacks and an observer set up at the start fill them, and the test
 * reads them once callbacks has risen. The stored token, the base address and the timeout are
 * global and outlast a test. init() restores only the timeout and empties the server, so a test
 * that depends on a token stores or removes it first.
 */
#include "support/TestSupport.h"
#include "devserver/DevServer.h"
#include "foundation/net/AES.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/net/RSAUtil.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/device/Device.h"
#include "platform/notification/NotificationCenter.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>

#include <algorithm>
#include <set>

namespace {
const QString kPath = QStringLiteral("velmora-webapp/app/service/testService/echo");
const QString kToken = QStringLiteral("0123456789abcdefTAILTAILTAILTAIL");

// The values travel through int columns of the test tables and come back into makeReply as int.
enum ReplyKind {
    PlainData, EncryptedData, ServerFailure, Code401, Code403, Http500Json, NotJson, NoMessage,
    BadBase64, WrongKey, NoData, Silent, DataText, ClearDataText
};

// Builds the reply for one kind. The kinds differ in which layer they disturb: the HTTP status,
// the JSON around the data, the Base64 text or the cipher, so the tables can name the outcome for
// each layer.
DevReply makeReply(int kind, const DevRequest& req)
{
    switch (kind) {
    case PlainData: return DevReply::plain(QJsonObject{{QStringLiteral("a"), 1}});
    case EncryptedData: return DevReply::success(QJsonObject{{QStringLiteral("a"), 1}});
    case ServerFailure: return DevReply::failure(512, QStringLiteral("课程不存在"));
    case Code401: return DevReply::failure(401, QStringLiteral("x"));
    case Code403: return DevReply::failure(403, QStringLiteral("x"));
    // The body alone would be a good reply; only the HTTP status says that it failed.
    case Http500Json: return DevReply::raw(R"({"code":200,"message":"ok"})", 500);
    case NotJson: return DevReply::raw("<html>oops</html>");
    case NoMessage: return DevReply::raw(R"({"code":200,"data":"x"})");
    case BadBase64: return DevReply::clearText(QStringLiteral("%%%not-base64%%%"));
    // The data is enciphered here under a foreign key and then sent as clear text, so the server
    // adds no cipher of its own and the client meets a well-formed text it cannot open.
    case WrongKey: return DevReply::clearText(AES::encryptDict(QJsonObject{{QStringLiteral("a"), 1}}, QStringLiteral("ffffffffffffffff")));
    case DataText: { DevReply r; r.dataText = QStringLiteral(R"({"a":1})"); return r; }   // enciphered
    case ClearDataText: return DevReply::clearText(QStringLiteral(R"({"a":1})"));
    case NoData: return DevReply::success();
    case Silent: { DevReply r; r.never = true; return r; }
    }
    // Reached only for a number outside the list above, since each case returns.
    Q_UNUSED(req);
    return {};
}

// kind starts as "none", which is itself a result: endsOnlyTheSessionItWasSentUnder expects it
// when a late 401 must pass unnoticed.
struct Outcome {
    QString kind = QStringLiteral("none");   // success, failure, notified, none
    QString text;
    qint64 code = 0;
    bool textIsNull = false;
};
} // namespace

class TstRequestCore : public QObject {
    Q_OBJECT
    DevServer server;
    Outcome outcome;
    int callbacks = 0;

    // Resets the shared result first and then sends, so callbacks counts what has arrived since
    // this call. The callbacks write into members: an answer still under way from an earlier call
    // would be counted here as well, so a test should let its own request finish before it sends
    // another.
    void call(const QString& path, bool needDecrypt, const FormFields& fields = {{QStringLiteral("para"), QStringLiteral("x")}})
    {
        outcome = {};
        callbacks = 0;
        // Both callbacks raise the same counter, so a test can wait for callbacks > 0 without
        // knowing which way the request will end.
        AFNHttpTool::requestWithUrl(path, fields, needDecrypt,
            [this](const QString& data) { ++callbacks; outcome.kind = QStringLiteral("success"); outcome.text = data; outcome.textIsNull = data.isNull(); },
            [this](qint64 code, const QString& msg) { ++callbacks; outcome.kind = QStringLiteral("failure"); outcome.code = code; outcome.text = msg; });
    }

    void waitForRequest(int countBefore, const QString& path)
    {
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(path) > countBefore; }));
    }

private slots:
    // Runs once before all tests. The server has to listen first, because its address is known
    // only then.
    void initTestCase()
    {
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        // The observer stays for the whole run and counts like a callback. A notification carries
        // no code, so outcome.code keeps the 0 that the "notified" rows expect.
        NotificationCenter::defaultCenter().addObserver(this, kGoBackToLoginNotification, [this](const Notification& n) {
            ++callbacks;
            outcome.kind = QStringLiteral("notified");
            outcome.text = n.object.toString();
        });
    }

    // Runs before every row, not just every test. Cleared requests let a test expect a count of
    // exactly 1, and the long timeout undoes the short ones set by the timeout tests.
    void init()
    {
        server.clearHandlers();
        server.clearRequests();
        AFNHttpTool::setRequestTimeoutMs(TestSupport::kPatienceMs);
    }

    // A null token means that none is stored, and a null text means that the outcome's text must
    // be empty. The rows pair a reply with the caller's wish to decipher, since the same reply can
    // end differently with and without it.
    void replies_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("needDecrypt");
        QTest::addColumn<int>("reply");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("text");

        const QString ok = QStringLiteral("success");
        const QString fail = QStringLiteral("failure");
        const QString net = QStringLiteral("网络异常，请稍后重试");
        const QString format = QStringLiteral("返回数据格式错误");
        QTest::newRow("plain data") << kToken << false << int(PlainData) << ok << qint64(0) << R"({"a":1})";
        QTest::newRow("plain data, no token") << QString() << false << int(PlainData) << ok << qint64(0) << R"({"a":1})";
        QTest::newRow("decrypted data") << kToken << true << int(EncryptedData) << ok << qint64(0) << R"({"a":1})";
        // This token has 15 characters, one fewer than the 16 of an AES-128 key, so no key can be
        // made from it and the call fails although the server answered.
        QTest::newRow("decrypt with short token") << QStringLiteral("short-token-15c") << true << int(EncryptedData) << fail << qint64(-1) << QStringLiteral("数据异常，请重新登录");
        QTest::newRow("decrypt with no token") << QString() << true << int(EncryptedData) << fail << qint64(-1) << QStringLiteral("数据异常，请重新登录");
        QTest::newRow("server failure") << kToken << true << int(ServerFailure) << fail << qint64(512) << QStringLiteral("课程不存在");
        // An ended session reaches neither callback: the notification takes their place, so one
        // request still has one outcome.
        QTest::newRow("401 ends the session") << kToken << true << int(Code401) << QStringLiteral("notified") << qint64(0) << QStringLiteral("用户令牌过期，请重新登录");
        QTest::newRow("403 ends the session") << kToken << false << int(Code403) << QStringLiteral("notified") << qint64(0) << QStringLiteral("用户令牌过期，请重新登录");
        // -99 is no real code. It tells replies() to check only that the code is neither 200 nor
        // -1, because the exact value of a network failure is left open.
        QTest::newRow("http 500 with json") << kToken << false << int(Http500Json) << fail << qint64(-99) << net;
        QTest::newRow("not json") << kToken << false << int(NotJson) << fail << qint64(-1) << format;
        QTest::newRow("no message") << kToken << false << int(NoMessage) << fail << qint64(-1) << format;
        // Data that cannot be decoded or deciphered does not turn the call into a failure: it
        // succeeds with an empty text, as the next two rows do for a wrong key and for no data.
        // Callers therefore have to handle an empty text in their success callback.
        QTest::newRow("bad base64") << kToken << true << int(BadBase64) << ok << qint64(0) << QString();
        QTest::newRow("wrong key") << kToken << true << int(WrongKey) << ok << qint64(0) << QString();
        QTest::newRow("no data") << kToken << true << int(NoData) << ok << qint64(0) << QString();
        // A data text is enciphered like any data unless the reply asks for clear text by name.
        QTest::newRow("data text, deciphered") << kToken << true << int(DataText) << ok << qint64(0) << R"({"a":1})";
        QTest::newRow("clear data text, read plain") << kToken << false << int(ClearDataText) << ok << qint64(0) << R"({"a":1})";
        QTest::newRow("clear data text, not decipherable") << kToken << true << int(ClearDataText) << ok << qint64(0) << QString();
    }

    void replies()
    {
        QFETCH(QString, token);
        QFETCH(bool, needDecrypt);
        QFETCH(int, reply);
        QFETCH(QString, kind);
        QFETCH(qint64, code);
        QFETCH(QString, text);

        if (token.isNull()) NSUserDefaultUtil::removeOSKToken(); else NSUserDefaultUtil::storeOSKToken(token);
        // reply is captured by value, because the server keeps the handler after this function has
        // returned, until init() clears it.
        server.setHandler(kPath, [reply](const DevRequest& r) { return makeReply(reply, r); });
        call(kPath, needDecrypt);
        QVERIFY(TestSupport::waitFor([&] { return callbacks > 0; }));
        QVERIFY(TestSupport::settle());   // a second callback queued behind the first runs before this
        QCOMPARE(callbacks, 1);
        // The message prints the whole outcome, so a failing row shows the code and text that came
        // instead of just a wrong kind.
        QVERIFY2(outcome.kind == kind, qPrintable(QStringLiteral("%1 %2 %3").arg(outcome.kind).arg(outcome.code).arg(outcome.text)));
        if (code != -99) {
            QCOMPARE(outcome.code, code);
        } else {
            QVERIFY(outcome.code != 200 && outcome.code != -1);
        }
        // A null expected text accepts an empty outcome text whether it is null or not.
        if (text.isNull()) {
            QVERIFY(outcome.text.isEmpty());
        } else {
            QCOMPARE(outcome.text, text);
        }

        // The request the server recorded is checked as well as the answer: without a token no
        // cookie at all may be sent.
        const auto sent = server.lastRequest(kPath);
        QVERIFY(sent);
        if (token.isNull()) {
            QVERIFY(!sent->hasCookie);
        } else {
            // The cookie header is compared whole, with its space before each semicolon and the
            // semicolon at the end, so a change in that spelling fails here.
            QCOMPARE(QString::fromUtf8(sent->cookieHeader),
                     QStringLiteral("token=%1 ; deviceId=%2 ;").arg(token, Device::identifierForVendor()));
        }
    }

    // Replies of 32 KB and more are read on the pool, and those of megabytes are taken from the
    // network piece by piece: the same outcomes, once, on the GUI thread.
    void largeReplies_data()
    {
        // The reply column holds the case numbers of the switch in largeReplies, not values of
        // ReplyKind. A padding of 40000 lies just above the 32 KB limit (32768 bytes), and 3000000
        // gives a body of megabytes.
        QTest::addColumn<int>("padding");
        QTest::addColumn<bool>("needDecrypt");
        QTest::addColumn<int>("reply");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("text");
        // Success rows leave the text null, because largeReplies compares those with the data it
        // sent.
        const QString none;
        QTest::newRow("plain data") << 40000 << false << 0 << "success" << qint64(0) << none;
        QTest::newRow("decrypted data") << 40000 << true << 1 << "success" << qint64(0) << none;
        QTest::newRow("megabytes of plain data") << 3000000 << false << 0 << "success" << qint64(0) << none;
        QTest::newRow("megabytes of decrypted data") << 3000000 << true << 1 << "success" << qint64(0) << none;
        QTest::newRow("server failure") << 40000 << true << 2 << "failure" << qint64(512) << QStringLiteral("课程不存在");
        QTest::newRow("server failure in megabytes") << 3000000 << true << 2 << "failure" << qint64(512) << QStringLiteral("课程不存在");
        QTest::newRow("401 ends the session") << 40000 << true << 3 << "notified" << qint64(0) << QStringLiteral("用户令牌过期，请重新登录");
        QTest::newRow("not json") << 40000 << true << 4 << "failure" << qint64(-1) << QStringLiteral("返回数据格式错误");
        QTest::newRow("megabytes, not json") << 3000000 << true << 4 << "failure" << qint64(-1) << QStringLiteral("返回数据格式错误");
    }
    void largeReplies()
    {
        QFETCH(int, padding);
        QFETCH(bool, needDecrypt);
        QFETCH(int, reply);
        QFETCH(QString, kind);
        QFETCH(qint64, code);
        QFETCH(QString, text);
        NSUserDefaultUtil::storeOSKToken(kToken);
        const QString pad(padding, QLatin1Char('x'));
        const QJsonObject data{{QStringLiteral("a"), 1}, {QStringLiteral("pad"), pad}};
        server.setHandler(kPath, [reply, data, pad](const DevRequest&) {
            switch (reply) {
            case 0: return DevReply::plain(data);
            case 1: return DevReply::success(data);
            // The error replies are written by hand to carry the padding inside the JSON, so that
            // a refusal is large enough to take the same road as large data.
            case 2: return DevReply::raw(QStringLiteral(R"({"code":512,"message":"课程不存在","pad":"%1"})").arg(pad).toUtf8());
            case 3: return DevReply::raw(QStringLiteral(R"({"code":401,"message":"x","pad":"%1"})").arg(pad).toUtf8());
            default: return DevReply::raw("<html>" + pad.toLatin1());
            }
        });
        // Reset by hand, since this test sends without call(): its callbacks also have to note the
        // thread they run on.
        outcome = {};
        callbacks = 0;
        bool onGuiThread = true;
        // The flag is combined with its old value, so one callback on a wrong thread is remembered
        // even if a later one is right.
        const auto here = [&onGuiThread] { onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread(); };
        AFNHttpTool::requestWithUrl(kPath, {{QStringLiteral("para"), QStringLiteral("x")}}, needDecrypt,
            [&](const QString& d) { here(); ++callbacks; outcome.kind = QStringLiteral("success"); outcome.text = d; },
            [&](qint64 c, const QString& m) { here(); ++callbacks; outcome.kind = QStringLiteral("failure"); outcome.code = c; outcome.text = m; });
        QVERIFY(TestSupport::waitFor([&] { return callbacks > 0; }));
        QVERIFY(TestSupport::settle());
        QCOMPARE(callbacks, 1);
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.code, code);
        if (kind == QLatin1String("success")) {
            // The texts are compared as parsed objects, so neither key order nor spacing in the
            // delivered text matters here.
            QCOMPARE(QJsonDocument::fromJson(outcome.text.toUtf8()).object(), data);
        } else {
            QCOMPARE(outcome.text, text);
        }
        QVERIFY(onGuiThread);
    }

    // The byte road: a large reply is deciphered and decoded on the pool, a small one at once on
    // the GUI thread; the outcome the decoding makes runs on the GUI thread either way.
    void decodedRoad_data()
    {
        // The paddings lie on either side of the size at which work moves to the pool, and the
        // second column names the thread expected for the decoding step.
        QTest::addColumn<int>("padding");
        QTest::addColumn<bool>("decodedOnGuiThread");
        QTest::newRow("small reply") << 10 << true;
        QTest::newRow("large reply") << 40000 << false;
    }
    void decodedRoad()
    {
        QFETCH(int, padding);
        QFETCH(bool, decodedOnGuiThread);
        NSUserDefaultUtil::storeOSKToken(kToken);
        const QJsonObject data{{QStringLiteral("a"), 1}, {QStringLiteral("pad"), QString(padding, QLatin1Char('y'))}};
        server.setHandler(kPath, [data](const DevRequest&) { return DevReply::success(data); });
        int outcomes = 0;
        bool decodedOnGui = false;
        bool outcomeOnGui = false;
        QByteArray plain;
        // The caller's decoder runs where the bytes were deciphered and returns a second function
        // for the result. Splitting the work this way keeps long parsing away from the GUI thread,
        // while whatever touches the screen still runs on it.
        AFNHttpTool::requestWithUrlDecoded(kPath, {{QStringLiteral("para"), QStringLiteral("x")}},
            [&](const QByteArray& bytes) -> std::function<void()> {
                decodedOnGui = QThread::currentThread() == qApp->thread();
                // This may be written on a pool thread. The test reads it only after the returned
                // function has run, which happens after the decoder is done.
                plain = bytes;
                return [&] { ++outcomes; outcomeOnGui = QThread::currentThread() == qApp->thread(); };
            },
            [&](qint64, const QString&) { ++outcomes; });
        QVERIFY(TestSupport::waitFor([&] { return outcomes > 0; }));
        QVERIFY(TestSupport::settle());
        QCOMPARE(outcomes, 1);
        QVERIFY(outcomeOnGui);
        QCOMPARE(decodedOnGui, decodedOnGuiThread);
        QCOMPARE(QJsonDocument::fromJson(plain).object(), data);
    }

    // The order replies arrive in, as a setting (SA_REPLY_ORDER_SEED): a seed draws each reply's
    // hold from the seed, the path and the path's count, the same in every run; none, no hold.
    void replyOrderDrawsFromTheSeed()
    {
        DevReplyOrder none;
        none.setSeed(std::nullopt);
        QCOMPARE(none.nextDelayMs(QStringLiteral("a")), 0);
        // Two objects with the same seed stand for two runs: their holds must agree draw by draw.
        DevReplyOrder one, again;
        one.setSeed(42);
        again.setSeed(42);
        QList<int> first, second, other;
        for (int i = 0; i < 50; ++i) {
            const QString key = i % 2 ? QStringLiteral("a") : QStringLiteral("b");
            first << one.nextDelayMs(key);
            second << again.nextDelayMs(key);
            // The keys alternate, so i / 2 is how often the key has been used before: i = 6 is "b"
            // for the fourth time, with count 3. That gives the static function the same path and
            // count as nextDelayMs, with only the seed changed.
            other << DevReplyOrder::delayMs(43, key, quint64(i / 2));
        }
        QCOMPARE(first, second);
        QVERIFY(first != other);
        QVERIFY(std::all_of(first.begin(), first.end(), [](int d) { return d >= 0 && d <= DevReplyOrder::kMaxDelayMs; }));
        // More than ten different values in fifty draws rule out a hold that is constant or nearly
        // so, which the range check above would let pass.
        QVERIFY(std::set<int>(first.begin(), first.end()).size() > 10);
    }

    // Held replies overtake each other: the reply asked first comes last when its seed holds it
    // longer.
    void replyOrderOvertakes()
    {
        quint64 seed = 1;
        // Tries seeds until the first path is held at least 150 ms longer than the second. The
        // margin makes up for the second request being sent later. The loop can end only while
        // kMaxDelayMs is at least 150, because no two holds can differ by more than that.
        while (DevReplyOrder::delayMs(seed, QStringLiteral("first"), 0) < DevReplyOrder::delayMs(seed, QStringLiteral("second"), 0) + 150) {
            ++seed;
        }
        // A server of its own, so the seeded holds do not slow or reorder the replies of the
        // shared one.
        DevServer ordered;
        ordered.replyOrder().setSeed(seed);
        for (const QString path : {QStringLiteral("first"), QStringLiteral("second")}) {
            ordered.setHandler(path, [](const DevRequest&) { return DevReply::plain(QJsonObject{}); });
        }
        QVERIFY(ordered.listen() != 0);
        QNetworkAccessManager nam;
        QStringList arrived;
        for (const QString path : {QStringLiteral("first"), QStringLiteral("second")}) {
            QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(ordered.baseUrl() + path)));
            connect(reply, &QNetworkReply::finished, this, [reply, path, &arrived] {
                arrived << path;
                reply->deleteLater();
            });
            // The second request is sent only after the server has seen the first. This fixes the
            // order of asking, so the swapped order of arrival can come only from the holds.
            QVERIFY(TestSupport::waitFor([&] { return ordered.requestCount(path) == 1; }));
        }
        QVERIFY(TestSupport::waitFor([&] { return arrived.size() == 2; }));
        QCOMPARE(arrived, QStringList({QStringLiteral("second"), QStringLiteral("first")}));
        QVERIFY(TestSupport::settle());
    }

    void timeOutIsANetworkFailure()
    {
        NSUserDefaultUtil::storeOSKToken(kToken);
        // init() set a long timeout; the short one makes the client give up soon on a server that
        // never answers.
        AFNHttpTool::setRequestTimeoutMs(300);
        server.setHandler(kPath, [](const DevRequest& r) { return makeReply(Silent, r); });
        call(kPath, false);
        QVERIFY(TestSupport::waitFor([&] { return callbacks > 0; }));
        QCOMPARE(outcome.kind, QStringLiteral("failure"));
        QCOMPARE(outcome.text, QStringLiteral("网络异常，请稍后重试"));
    }

    // A reply the server holds back while its client gives up: the client has gone when the
    // reply falls due, and the server goes on answering the next calls.
    void delayedReplyToAClientThatGaveUp()
    {
        NSUserDefaultUtil::storeOSKToken(kToken);
        AFNHttpTool::setRequestTimeoutMs(100);
        // The gate is shared between this test and the handler, which puts it into each reply, so
        // it can still be opened after the client has gone.
        const auto held = std::make_shared<DevReplyGate>();
        server.setHandler(kPath, [held](const DevRequest&) {
            DevReply r = DevReply::plain(QJsonObject{{QStringLiteral("late"), true}});
            r.gate = held;
            return r;
        });
        call(kPath, false);
        QVERIFY(TestSupport::waitFor([&] { return callbacks > 0; }));
        QCOMPARE(outcome.text, QStringLiteral("网络异常，请稍后重试"));
        held->open();   // the held reply falls due after the client gave up
        QVERIFY(TestSupport::settle());
        // The late reply must not bring a second callback for a call that has already failed.
        QCOMPARE(callbacks, 1);

        // The second call has to succeed, so it needs the patient timeout back. Its data says
        // false where the held reply says true, so the text shows which of the two was delivered.
        AFNHttpTool::setRequestTimeoutMs(TestSupport::kPatienceMs);
        server.setHandler(kPath, [](const DevRequest&) { return DevReply::plain(QJsonObject{{QStringLiteral("late"), false}}); });
        call(kPath, false);
        QVERIFY(TestSupport::waitFor([&] { return callbacks > 0; }));
        QCOMPARE(outcome.kind, QStringLiteral("success"));
        QCOMPARE(outcome.text, QStringLiteral(R"({"late":false})"));
    }

    // A 401 or 403 ends the session the request went out under, and only while it is still the
    // stored one: a late reply of an ended session never ends the one a new log-in began
    // meanwhile, while that new session's own calls still end it.
    void endsOnlyTheSessionItWasSentUnder_data()
    {
        // An empty text leaves the token alone. ends says whether the notification is expected;
        // where it is false, nothing at all may reach the caller, not even a failure.
        QTest::addColumn<QString>("meanwhile");   // the stored token before the reply: "", "removed", "new"
        QTest::addColumn<int>("reply");
        QTest::addColumn<bool>("upload");
        QTest::addColumn<bool>("ends");
        QTest::newRow("same session, 401") << "" << int(Code401) << false << true;
        QTest::newRow("same session, upload, 403") << "" << int(Code403) << true << true;
        QTest::newRow("a log-in removed the token, 401") << "removed" << int(Code401) << false << false;
        QTest::newRow("a new log-in stored its token, 401") << "new" << int(Code401) << false << false;
        QTest::newRow("a new log-in stored its token, 403") << "new" << int(Code403) << false << false;
        QTest::newRow("a new log-in stored its token, upload, 401") << "new" << int(Code401) << true << false;
    }
    void endsOnlyTheSessionItWasSentUnder()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, reply);
        QFETCH(bool, upload);
        QFETCH(bool, ends);
        const QString newer = QStringLiteral("fedcba9876543210NEWERNEWERNEWER1");
        const QString path = upload ? QStringLiteral("velmora-webapp/app/upload/image/imUserUploadPortraitService") : kPath;
        // Sends by either road and is used twice in the "new" rows. Uploads go through another
        // overload with a list of images, so they need rows of their own to show that they follow
        // the same rule.
        auto send = [&] {
            outcome = {};
            callbacks = 0;
            const auto success = [this](const QString&) { ++callbacks; outcome.kind = QStringLiteral("success"); };
            const auto failure = [this](qint64, const QString&) { ++callbacks; outcome.kind = QStringLiteral("failure"); };
            if (upload)
                AFNHttpTool::requestWithUrl(path, {{QStringLiteral("para"), QStringLiteral("x")}}, {QByteArray("jpeg")}, true,
                                            nullptr, success, failure);
            else
                AFNHttpTool::requestWithUrl(path, {{QStringLiteral("para"), QStringLiteral("x")}}, false, success, failure);
        };
        NSUserDefaultUtil::storeOSKToken(kToken);
        // The server answers on this thread: what the handler stores happens while the request
        // is on its way, as a log-in that begins before the reply comes.
        server.setHandler(path, [reply, meanwhile, newer](const DevRequest& r) {
            // The token changes before the reply is built, so by the time the client reads the 401
            // the stored token is no longer the one it sent.
            if (meanwhile == "removed") NSUserDefaultUtil::removeOSKToken();
            if (meanwhile == "new") NSUserDefaultUtil::storeOSKToken(newer);
            return makeReply(reply, r);
        });
        send();
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(path) == 1; }));
        // With "none" expected there is no callback to wait for. The test waits until the replies
        // have been dealt with and only then checks that nothing was called; checking earlier
        // would pass for the wrong reason.
        QVERIFY(TestSupport::repliesHandled());
        QVERIFY(TestSupport::settle());
        QCOMPARE(outcome.kind, ends ? QStringLiteral("notified") : QStringLiteral("none"));
        QCOMPARE(callbacks, ends ? 1 : 0);
        // Shows that the request really carried the old token, without which the rows with a
        // changed token would prove nothing.
        QCOMPARE(server.lastRequest(path)->cookieHeader.startsWith("token=" + kToken.toUtf8()), true);

        // The session stored now still ends by its own calls.
        if (meanwhile == "new") {
            // The new handler stores no token, so the second request goes out under the new
            // session and is refused while that session is still the stored one.
            server.setHandler(path, [reply](const DevRequest& r) { return makeReply(reply, r); });
            send();
            QVERIFY(TestSupport::waitFor([&] { return callbacks > 0; }));
            QCOMPARE(outcome.kind, QStringLiteral("notified"));
            QCOMPARE(server.lastRequest(path)->cookieHeader.startsWith("token=" + newer.toUtf8()), true);
        }
    }

    void connectionRefusedIsANetworkFailure()
    {
        // Port 1 on this machine is taken to have no listener, so the connection is refused
        // instead of timing out.
        AppConfig::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:1/"));
        call(kPath, false);
        QVERIFY(TestSupport::waitFor([&] { return callbacks > 0; }));
        // The address is put back before the comparisons: a failed QCOMPARE leaves the function at
        // once, and later tests would go on calling the dead address.
        AppConfig::instance().setBaseUrl(server.baseUrl());
        QCOMPARE(outcome.kind, QStringLiteral("failure"));
        QCOMPARE(outcome.text, QStringLiteral("网络异常，请稍后重试"));
    }

    // A null stored value means that the log-in must fail. The xtoken rows hold a cookie whose
    // name ends in "token": a search for "token=" anywhere in the header would take the wrong
    // value from it.
    void loginStoresTheTokenCookie_data()
    {
        QTest::addColumn<QList<QByteArray>>("setCookies");
        QTest::addColumn<QString>("stored");
        QTest::newRow("token only") << QList<QByteArray>{"token=AAAABBBBCCCCDDDDeeee; Path=/"} << QStringLiteral("AAAABBBBCCCCDDDDeeee");
        QTest::newRow("token then another cookie") << QList<QByteArray>{"token=AAAABBBBCCCCDDDDeeee; Path=/", "JSESSIONID=xyz; Path=/"} << QStringLiteral("AAAABBBBCCCCDDDDeeee");
        QTest::newRow("xtoken before token") << QList<QByteArray>{"xtoken=WRONGWRONGWRONGWRONG", "token=RIGHTRIGHTRIGHTRIGHT"} << QStringLiteral("RIGHTRIGHTRIGHTRIGHT");
        QTest::newRow("xtoken only") << QList<QByteArray>{"xtoken=WRONGWRONGWRONGWRONG"} << QString();
        QTest::newRow("no cookie") << QList<QByteArray>{} << QString();
    }

    void loginStoresTheTokenCookie()
    {
        QFETCH(QList<QByteArray>, setCookies);
        QFETCH(QString, stored);
        NSUserDefaultUtil::removeOSKToken();
        server.setHandler(kLoginPath, [setCookies](const DevRequest&) {
            DevReply r = DevReply::plain(QJsonObject{{QStringLiteral("userId"), 1}});
            // Each cookie goes out as a Set-Cookie header of its own, so the client has to look
            // through all of them and not only the first.
            for (const auto& c : setCookies) r.headers.append(qMakePair(QByteArray("Set-Cookie"), c));
            return r;
        });
        // Deciphering is asked for, yet no token is stored and the reply is plain. The expected
        // text is that plain JSON, so the log-in reply is handed over as it came.
        call(kLoginPath, true);
        QVERIFY(TestSupport::waitFor([&] { return callbacks > 0; }));
        // A reply with code and data in order still fails when it brings no token, because no
        // later call could be made under a session.
        if (stored.isNull()) {
            QCOMPARE(outcome.kind, QStringLiteral("failure"));
            QCOMPARE(outcome.code, qint64(-1));
            QCOMPARE(outcome.text, QStringLiteral("无令牌信息"));
            QVERIFY(NSUserDefaultUtil::getOSKToken().isNull());
        } else {
            QCOMPARE(outcome.kind, QStringLiteral("success"));
            // The replacement turns {"a":1} into {"userId":1}, the data the handler sent.
            QCOMPARE(outcome.text, QStringLiteral(R"({"a":1})").replace(QStringLiteral("\"a\":1"), QStringLiteral("\"userId\":1")));
            QCOMPARE(NSUserDefaultUtil::getOSKToken(), stored);
        }
    }

    // Storing the token must not depend on the caller passing a success callback. There is no
    // callback to count, so the test waits for the stored token itself.
    void loginStoresTheTokenWithoutASuccessCallback()
    {
        NSUserDefaultUtil::removeOSKToken();
        server.setHandler(kLoginPath, [](const DevRequest&) {
            DevReply r = DevReply::plain(QJsonObject{});
            r.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("token=NOCALLBACKTOKEN_0123")));
            return r;
        });
        AFNHttpTool::requestWithUrl(kLoginPath, {}, false, nullptr, [](qint64, const QString&) {});
        QVERIFY(TestSupport::waitFor([] { return !NSUserDefaultUtil::getOSKToken().isNull(); }));
        QCOMPARE(NSUserDefaultUtil::getOSKToken(), QStringLiteral("NOCALLBACKTOKEN_0123"));
    }

    void devServerLoginOpensASession_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right password") << QStringLiteral("123456") << true;
        QTest::newRow("wrong password") << QStringLiteral("654321") << false;
    }
    void devServerLoginOpensASession()
    {
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        // The log-in name and school number must match the credentials below, so that the password
        // alone decides between the two rows.
        server.addUser({10001, 1001, QStringLiteral("2023010101"), QString(), QStringLiteral("123456"), 1});
        NSUserDefaultUtil::removeOSKToken();
        const QJsonObject creds{{QStringLiteral("schoolId"), QStringLiteral("1001")},
                                {QStringLiteral("loginName"), QStringLiteral("2023010101")},
                                {QStringLiteral("password"), password}};
        // Log-in parameters go out under RSA with the public key, not under AES: before the log-in
        // there is no token to take a key from.
        const QString para = RSAUtil::encryptString(QString::fromUtf8(QJsonDocument(creds).toJson(QJsonDocument::Indented)),
                                                    AppConfig::instance().loginPublicKey());
        call(kLoginPath, false, {{QStringLiteral("para"), para}});
        QVERIFY(TestSupport::waitFor([&] { return callbacks > 0; }));
        QCOMPARE(outcome.kind, accepted ? QStringLiteral("success") : QStringLiteral("failure"));
        // An accepted log-in stores a token of 32 characters. After a refused one the token is
        // still missing, and a null text has size 0.
        QCOMPARE(NSUserDefaultUtil::getOSKToken().size(), accepted ? 32 : 0);
        if (accepted) {
            QCOMPARE(QJsonDocument::fromJson(outcome.text.toUtf8()).object().value(QStringLiteral("userId")).toInteger(), qint64(10001));
            // The next call goes out under the new session and is answered under its key.
            server.setHandler(kPath, [](const DevRequest& r) { return DevReply::success(QJsonObject{{QStringLiteral("me"), r.userId}}); });
            call(kPath, true);
            QVERIFY(TestSupport::waitFor([&] { return callbacks > 0; }));
            QCOMPARE(outcome.text, QStringLiteral(R"({"me":10001})"));
        }
    }

    // In a form body a bare "+" is read as a space, which would damage Base64 text. It has to
    // travel as %2B, and the server must get back exactly what was sent.
    void formEncodingKeepsBase64Intact()
    {
        NSUserDefaultUtil::storeOSKToken(kToken);
        const QString para = QStringLiteral("ab+c/d==");
        server.setHandler(kPath, [](const DevRequest&) { return DevReply::plain(QJsonObject{}); });
        call(kPath, false, {{QStringLiteral("para"), para}});
        QVERIFY(TestSupport::waitFor([&] { return callbacks > 0; }));
        QCOMPARE(server.lastRequest(kPath)->form.value(QStringLiteral("para")), para);
        QCOMPARE(AFNHttpTool::formEncode({{QStringLiteral("para"), para}}), QByteArray("para=ab%2Bc%2Fd%3D%3D"));
    }

    // The form body is percent-encoded exactly as Qt's encoder does it, for any text.
    void formEncodingMatchesQt()
    {
        // Holds all 128 ASCII characters including zero, so each one that must be escaped and each
        // one that must not is compared with Qt's choice.
        QString everyAscii;
        for (char16_t c = 0; c < 0x80; ++c) everyAscii += QChar(c);
        const QStringList texts{QString(), QStringLiteral("plain-._~AZaz09"), everyAscii, QStringLiteral("宿舍 A203"),
                                QStringLiteral("a😀b"), QString(QChar(0xD800)), QStringLiteral("%25&=+")};
        // Seven texts serve as both key and value, which gives 49 pairs. The last one already
        // contains "%25": its percent sign has to be encoded again, to "%2525", or decoding would
        // lose two characters.
        for (const QString& key : texts) {
            for (const QString& value : texts) {
                const QByteArray expected = QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
                QCOMPARE(AFNHttpTool::formEncode({{key, value}}), expected);
            }
        }
        // Fields are joined with "&" in the order given, which the single-field cases above cannot
        // show.
        QCOMPARE(AFNHttpTool::formEncode({{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QStringLiteral("好")}}),
                 QByteArray("a=1&b=%E5%A5%BD"));
    }

    void decryptedParamsReachTheServer()
    {
        NSUserDefaultUtil::storeOSKToken(kToken);
        server.setHandler(kPath, [](const DevRequest&) { return DevReply::success(); });
        // The key comes from the stored token, so the token has to be stored before this line. The
        // server deciphers with the key of the token in the cookie, and both must belong to the
        // same session.
        const QString para = AES::encryptDict(QJsonObject{{QStringLiteral("userId"), 10001}}, NSUserDefaultUtil::getAESKeyFromOSKToken());
        call(kPath, true, {{QStringLiteral("para"), para}});
        QVERIFY(TestSupport::waitFor([&] { return callbacks > 0; }));
        // params holds what the server read out of the deciphered para, so a wrong key or broken
        // JSON would leave userId missing.
        QCOMPARE(server.lastRequest(kPath)->params.value(QStringLiteral("userId")).toInteger(), qint64(10001));
    }

    void uploadsNameTheirParts_data()
    {
        QTest::addColumn<int>("files");
        QTest::newRow("none") << 0;
        QTest::newRow("three") << 3;
    }
    void uploadsNameTheirParts()
    {
        QFETCH(int, files);
        NSUserDefaultUtil::storeOSKToken(kToken);
        const QString path = QStringLiteral("velmora-webapp/app/upload/image/imUserUploadPortraitService");
        server.setHandler(path, [](const DevRequest&) { return DevReply::success(QJsonObject{{QStringLiteral("path"), QStringLiteral("/p/1.jpg")}}); });
        QList<QByteArray> images;
        // Every image has its own length and letter: 1000 times "a", 1001 times "b", 1002 times
        // "c". Parts that were swapped, cut or joined would not match.
        for (int i = 0; i < files; ++i) images << QByteArray(1000 + i, char('a' + i));
        QString got;
        // Success and failure both write into got, so an unexpected failure ends the wait and
        // shows its message in the comparison.
        AFNHttpTool::requestWithUrl(path, {{QStringLiteral("para"), QStringLiteral("x+y")}}, images, true, nullptr,
                                    [&](const QString& d) { got = d; }, [&](qint64, const QString& m) { got = m; });
        QVERIFY(TestSupport::waitFor([&] { return !got.isEmpty(); }));
        QCOMPARE(got, QStringLiteral(R"({"path":"/p/1.jpg"})"));
        const auto sent = server.lastRequest(path);
        // The same "+" as in a form body, but here in a multipart part, must also arrive
        // unchanged.
        QCOMPARE(sent->form.value(QStringLiteral("para")), QStringLiteral("x+y"));
        QCOMPARE(sent->files.size(), files);
        for (int i = 0; i < files; ++i) {
            // Parts are numbered from zero, file0 to file2, and the file name repeats the part's
            // name without an extension.
            QCOMPARE(sent->files[i].name, QStringLiteral("file%1").arg(i));
            QCOMPARE(sent->files[i].fileName, QStringLiteral("file%1").arg(i));
            QCOMPARE(sent->files[i].contentType, QStringLiteral("image/jpeg"));
            QCOMPARE(sent->files[i].bytes, images[i]);
        }
    }

    void callsFromAPoolThreadAnswerOnTheGuiThread()
    {
        NSUserDefaultUtil::storeOSKToken(kToken);
        server.setHandler(kPath, [](const DevRequest&) { return DevReply::plain(QJsonObject{}); });
        QThread* answeredOn = nullptr;
        // The request starts on a pool thread, which has finished its task before the answer
        // comes. The callback must not depend on that thread, and the captured variable stays
        // valid because the test waits for the answer.
        QThreadPool::globalInstance()->start([&] {
            AFNHttpTool::requestWithUrl(kPath, {}, false, [&](const QString&) { answeredOn = QThread::currentThread(); }, nullptr);
        });
        QVERIFY(TestSupport::waitFor([&] { return answeredOn != nullptr; }));
        // The test itself runs on the GUI thread, so the current thread is the one expected.
        QCOMPARE(answeredOn, QThread::currentThread());
    }
};

SA_TEST_MAIN(TstRequestCore)
#include "tst_request_core.moc"
