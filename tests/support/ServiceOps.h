#pragma once
// The shape that the table tests of a service client share: every operation of the client with
// fixed arguments, the path the server must receive and the parameters it must decipher; and a
// devserver on which one operation at a time runs against a scripted reply.
//
//   QMap<QString, ServiceOps::Op> ops() { ... c["list"] = {kList, obj(R"({"stdId":501})"),
//       [](Outcome& o) { Tool::list(501, CallOutcome::model<List>(o), CallOutcome::failed(o)); }}; ... }
//   ServiceOps::Harness h;                       // a member of the test class
//   QVERIFY(h.start());                          // in initTestCase
//   QVERIFY(h.run(ops().value("list"), DevReply::success(data)));
//   QCOMPARE(h.outcome.kind, ServiceOps::kOk);
//   QVERIFY2(h.readAsSent(ops().value("list"), &why), qPrintable(why));
//
// Header only: the test programs link the devserver library, the support library does not.
#include "support/CallOutcome.h"
#include "support/TestSupport.h"
#include "devserver/DevServer.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/notification/NotificationCenter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QTest>
#include <functional>

#ifndef SA_DEVREPLY_METATYPE
#define SA_DEVREPLY_METATYPE
Q_DECLARE_METATYPE(DevReply)
#endif

namespace ServiceOps {

using CallOutcome::Outcome;

struct Op {
    QString path;           // as the server receives it
    QJsonObject params;     // as deciphered
    std::function<void(Outcome&)> run;
};

inline const QString kOk = QStringLiteral("success");
inline const QString kFail = QStringLiteral("failure");

// The JSON kind of every value, recursively, so that "5" and 5 differ.
inline QString typed(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Object: {
        QStringList parts;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) parts << it.key() + ":" + typed(it.value());
        return "{" + parts.join(',') + "}";
    }
    case QJsonValue::Array: {
        QStringList parts;
        for (const QJsonValue& e : v.toArray()) parts << typed(e);
        return "[" + parts.join(',') + "]";
    }
    case QJsonValue::String: return "s'" + v.toString() + "'";
    case QJsonValue::Double: return "n" + QString::number(v.toDouble());
    case QJsonValue::Bool: return v.toBool() ? "true" : "false";
    default: return "null";
    }
}

// A devserver with one signed-in user, and the runs of single operations against it.
class Harness {
public:
    DevServer server;
    Outcome outcome;

    // Listens, points the app at the server and opens a session of the demo student 10001
    // (school 1001). False when the server cannot listen.
    bool start()
    {
        if (server.listen() == 0) return false;
        AppConfig::instance().setBaseUrl(server.baseUrl());
        DevUser user;
        user.userId = kUserId;
        user.schoolId = 1001;
        user.loginName = "2023010101";
        server.addUser(user);
        reopenSession();
        return true;
    }
    void reopenSession() { NSUserDefaultUtil::storeOSKToken(server.openSession(kUserId)); }

    // Runs `op` with the server answering `reply`: true when exactly one callback came and the
    // server received `expectRequests` requests on the operation's path.
    bool run(const Op& op, const DevReply& reply, int expectRequests = 1)
    {
        if (op.path.isEmpty() || !op.run) return false;
        server.clearRequests();
        server.setHandler(op.path, [reply](const DevRequest&) { return reply; });
        outcome = Outcome();
        op.run(outcome);
        if (!TestSupport::waitFor([&] { return outcome.callbacks > 0; })) return false;
        if (!TestSupport::settle()) return false;
        return outcome.callbacks == 1 && server.requestCount(op.path) == expectRequests;
    }

    // The server read the operation's path with its parameters deciphered, kinds included.
    bool readAsSent(const Op& op, QString* why = nullptr) const
    {
        const std::optional<DevRequest> req = server.lastRequest(op.path);
        QString fault;
        if (!req) fault = QStringLiteral("no request on ") + op.path;
        else if (!req->paraDecrypted) fault = QStringLiteral("parameters not deciphered on ") + op.path;
        else if (typed(req->params) != typed(op.params))
            fault = QStringLiteral("sent %1, expected %2").arg(typed(req->params), typed(op.params));
        if (why) *why = fault;
        return fault.isEmpty();
    }

    // `op` answered with `ending` (a reply that ends the session) calls neither callback and
    // sends the go-back-to-login notice once; the session is opened again afterwards.
    bool endsSessionQuietly(const Op& op, const DevReply& ending)
    {
        int notices = 0;
        QObject guard;
        NotificationCenter::defaultCenter().addObserver(&guard, kGoBackToLoginNotification,
                                                        [&notices](const Notification&) { ++notices; });
        server.clearRequests();
        server.setHandler(op.path, [ending](const DevRequest&) { return ending; });
        outcome = Outcome();
        op.run(outcome);
        const bool noticed = TestSupport::waitFor([&] { return notices == 1; });
        const bool settled = TestSupport::settle();
        NotificationCenter::defaultCenter().removeObserver(&guard);
        reopenSession();
        return noticed && settled && notices == 1 && outcome.callbacks == 0;
    }

    static constexpr qint64 kUserId = 10001;
};

// A reply table: the operation's name, the server's reply, the outcome's kind and, for a
// success, the result (the record's JSON or the value handed over).
inline void addReplyColumns()
{
    qRegisterMetaType<DevReply>();
    QTest::addColumn<QString>("op");
    QTest::addColumn<DevReply>("reply");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QJsonValue>("expected");
}
// Runs the current row of a reply table: one callback of the expected kind with the expected
// result, or a failure with the mapper's or reader's code (never the envelope's) and a
// description; and the request as the server read it.
inline void checkReplyRow(Harness& h, const QMap<QString, Op>& ops)
{
    QFETCH(QString, op);
    QFETCH(DevReply, reply);
    QFETCH(QString, kind);
    QFETCH(QJsonValue, expected);
    QVERIFY2(ops.contains(op), qPrintable(op));
    QVERIFY2(h.run(ops.value(op), reply), qPrintable(h.outcome.text));
    QCOMPARE(h.outcome.kind, kind);
    if (kind == kOk) {
        QCOMPARE(h.outcome.result, expected);
    } else {
        QVERIFY(h.outcome.code != 200 && h.outcome.code != 0);
        QVERIFY(!h.outcome.text.isEmpty());
    }
    QString why;
    QVERIFY2(h.readAsSent(ops.value(op), &why), qPrintable(why));
}

// Rows of a reply table: a success whose data maps to `expected`, and a success whose data the
// operation must refuse.
inline void okRow(const char* name, const char* op, const QJsonValue& data, const QJsonValue& expected)
{
    QTest::newRow(name) << QString(op) << DevReply::success(data) << kOk << expected;
}
inline void failRow(const char* name, const char* op, const QJsonValue& data)
{
    QTest::newRow(name) << QString(op) << DevReply::success(data) << kFail << QJsonValue();
}

// A failure of the server reaches the caller of `op` unchanged: its code and its text.
inline void checkFailurePassesThrough(Harness& h, const Op& op, qint64 code, const QString& text)
{
    QVERIFY(h.run(op, DevReply::failure(code, text)));
    QCOMPARE(h.outcome.kind, kFail);
    QCOMPARE(h.outcome.code, code);
    QCOMPARE(h.outcome.text, text);
}

} // namespace ServiceOps
