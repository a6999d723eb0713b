// The course re-sign client against the devserver library: for each of its three reply
// handlings a table of operations with the path the server read, the deciphered parameters with
// their JSON kinds, and a scripted reply with the record or failure it gives. Then the request
// core's failures and the ended session.
#include "support/TestSupport.h"
#include "coursesign/resign/AddSignCourseReServiceTool.h"
#include "devserver/DevServer.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/notification/NotificationCenter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#ifndef SA_DEVREPLY_METATYPE
#define SA_DEVREPLY_METATYPE
Q_DECLARE_METATYPE(DevReply)
#endif

namespace resignsvc {

using Tool = AddSignCourseReServiceTool;
using TestSupport::obj;

struct Outcome {
    QString kind;          // "success" or "failure"
    qint64 code = 0;
    QString text;
    QJsonValue result;     // the record as JSON, the parsed reply, or undefined for no value
    int callbacks = 0;
};

template <class M>
Tool::Success<M> record(Outcome& o)
{
    return [&o](const M& m) {
        ++o.callbacks;
        o.kind = QStringLiteral("success");
        o.result = m.toJsonObject();
    };
}
Tool::JsonSuccess json(Outcome& o)
{
    return [&o](const QJsonValue& v) {
        ++o.callbacks;
        o.kind = QStringLiteral("success");
        o.result = v;
    };
}
Tool::Failure failed(Outcome& o)
{
    return [&o](qint64 code, const QString& msg) {
        ++o.callbacks;
        o.kind = QStringLiteral("failure");
        o.code = code;
        o.text = msg;
    };
}

struct Op {
    QString path;           // as the server receives it
    QJsonObject params;     // as deciphered
    std::function<void(Outcome&)> run;
};

QMap<QString, Op> ops()
{
    using namespace CourseReSignPaths;
    QMap<QString, Op> c;
    c["list"] = {kList, obj(R"({"stdId":501})"),
                 [](Outcome& o) { Tool::studentGetCourseSignReqListStdId(501, record<StdCourseReSignList>(o), failed(o)); }};
    c["save"] = {kSave, obj(R"({"stdPlanId":9201,"reqReason":"手机没电"})"), [](Outcome& o) {
                     Tool::studentSaveCourseSignReqStdPlanId(9201, QStringLiteral("手机没电"), json(o), failed(o));
                 }};
    c["save, empty reason"] = {kSave, obj(R"({"stdPlanId":9201,"reqReason":""})"), [](Outcome& o) {
                                   Tool::studentSaveCourseSignReqStdPlanId(9201, QString(), json(o), failed(o));
                               }};
    c["student history"] = {kStdHistory, obj(R"({"stdId":501,"termId":31})"), [](Outcome& o) {
                                Tool::studentGetCourseSignReqStdHisListStdId(501, 31, record<StdCourseSignReHisList>(o), failed(o));
                            }};
    c["pending page"] = {kTchList, obj(R"({"staffId":601,"termId":31,"pageNo":1,"pageSize":10,"orderType":2})"),
                         [](Outcome& o) {
                             Tool::teacheGetCourseSignReqTchListStaffId(601, 31, 1, 10, 2, record<TchCourseSignReList>(o),
                                                                        failed(o));
                         }};
    c["handled page"] = {kTchHistory, obj(R"({"staffId":601,"termId":31,"pageNo":3,"pageSize":10,"orderType":1})"),
                         [](Outcome& o) {
                             Tool::teacherHisGetCourseSignReqTchHisListStaffId(601, 31, 3, 10, 1,
                                                                               record<TchCourseSignReHisList>(o), failed(o));
                         }};
    c["detail"] = {kDetail, obj(R"({"reqId":7101})"), [](Outcome& o) {
                       Tool::teacherGetCourseSignReqDetailReqId(7101, record<TchCourseSignReqDetailDTO>(o), failed(o));
                   }};
    c["deal"] = {kDeal, obj(R"({"reqId":7101,"dealUserId":20001,"dealStatus":3})"),
                 [](Outcome& o) { Tool::teacherDealCourseSignReqReqId(7101, 20001, 3, json(o), failed(o)); }};
    return c;
}

const QString kOk = QStringLiteral("success");
const QString kFail = QStringLiteral("failure");

// The JSON kind of every value, recursively, so that "5" and 5 differ.
QString typed(const QJsonValue& v)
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




class TstResignService : public QObject {
    Q_OBJECT
    DevServer server;
    Outcome outcome;

    bool runOp(const QString& name, const DevReply& reply)
    {
        const QMap<QString, Op> all = ops();
        if (!all.contains(name)) return false;
        const Op op = all.value(name);
        server.clearRequests();
        server.setHandler(op.path, [reply](const DevRequest&) { return reply; });
        outcome = Outcome();
        op.run(outcome);
        if (!TestSupport::waitFor([&] { return outcome.callbacks > 0; })) return false;
        if (!TestSupport::settle()) return false;
        return outcome.callbacks == 1 && server.requestCount(op.path) == 1;
    }

    void addColumns()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<DevReply>("reply");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonValue>("expected");
    }
    void runRow()
    {
        QFETCH(QString, op);
        QFETCH(DevReply, reply);
        QFETCH(QString, kind);
        QFETCH(QJsonValue, expected);
        QVERIFY2(runOp(op, reply), qPrintable(outcome.text));
        QCOMPARE(outcome.kind, kind);
        if (kind == kOk) {
            QCOMPARE(outcome.result, expected);
        } else {
            // The mapper's or reader's code, never the envelope's, and a description.
            QVERIFY(outcome.code != 200 && outcome.code != 0);
            QVERIFY(!outcome.text.isEmpty());
        }
        // The path and the parameters with their kinds, as the server read them.
        const Op o = ops().value(op);
        const std::optional<DevRequest> req = server.lastRequest(o.path);
        QVERIFY(req);
        QVERIFY(req->paraDecrypted);
        QCOMPARE(typed(req->params), typed(o.params));
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<DevReply>();
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        DevUser user;
        user.userId = 10001;
        user.schoolId = 1001;
        user.loginName = "2016010101";
        server.addUser(user);
        NSUserDefaultUtil::storeOSKToken(server.openSession(10001));
    }

    // The student's lists: the whole data into the record; a reply that does not map fails.
    void wholeData_data()
    {
        addColumns();
        const auto ok = [](const char* name, const char* op, const QJsonValue& data, const QJsonValue& expected) {
            QTest::newRow(name) << QString(op) << DevReply::success(data) << kOk << expected;
        };
        const auto fail = [](const char* name, const char* op, const QJsonValue& data) {
            QTest::newRow(name) << QString(op) << DevReply::success(data) << kFail << QJsonValue();
        };
        ok("list", "list",
           obj(R"({"courseSignReqList":[{"stdPlanId":"9201","courseName":"操作系统","signStatusId":"迟到","x":1}]})"),
           obj(R"({"courseSignReqList":[{"stdPlanId":9201,"courseName":"操作系统","signStatusId":0}]})"));
        ok("list, empty", "list", obj(R"({"courseSignReqList":[]})"), obj(R"({"courseSignReqList":[]})"));
        ok("list without its key", "list", QJsonObject{}, QJsonObject{});
        fail("list not JSON", "list", "<html>");
        fail("list, rows not a list", "list", obj(R"({"courseSignReqList":{"a":1}})"));
        ok("history", "student history",
           obj(R"({"courseSignReqList":[{"reqId":7101,"dealStatusId":"1","reqReason":"","signStatusAfterId":null}]})"),
           obj(R"({"courseSignReqList":[{"reqId":7101,"dealStatusId":1,"reqReason":""}]})"));
        fail("history not JSON", "student history", "{");
    }
    void wholeData() { runRow(); }

    // The teacher's pages and the detail: only their member; missing or not JSON fails.
    void oneMember_data()
    {
        addColumns();
        const auto ok = [](const char* name, const char* op, const QJsonValue& data, const QJsonValue& expected) {
            QTest::newRow(name) << QString(op) << DevReply::success(data) << kOk << expected;
        };
        const auto fail = [](const char* name, const char* op, const QJsonValue& data) {
            QTest::newRow(name) << QString(op) << DevReply::success(data) << kFail << QJsonValue();
        };
        ok("pending page", "pending page",
           obj(R"({"courseSignReqPage":{"pageNo":1,"pageSize":10,"total":"23","rows":[{"reqId":7101,"stdName":"李晓明"}]},"x":2})"),
           obj(R"({"pageNo":1,"pageSize":10,"total":23,"rows":[{"reqId":7101,"stdName":"李晓明"}]})"));
        ok("pending page, no rows", "pending page", obj(R"({"courseSignReqPage":{"rows":[]}})"), obj(R"({"rows":[]})"));
        fail("pending page without its member", "pending page", obj(R"({"rows":[]})"));
        fail("pending page not JSON", "pending page", "ok");
        ok("handled page", "handled page", obj(R"({"courseSignReqPage":{"pageNo":3,"rows":[{"dealStatusId":3}]}})"),
           obj(R"({"pageNo":3,"rows":[{"dealStatusId":3}]})"));
        fail("handled page, member not an object", "handled page", obj(R"({"courseSignReqPage":[1]})"));
        ok("detail", "detail",
           obj(R"({"courseSignReqDetail":{"reqId":7101,"fristSignTime":"2026-12-14 08:03:00","tel":"138"}})"),
           obj(R"({"reqId":7101,"fristSignTime":"2026-12-14 08:03:00","tel":"138"})"));
        fail("detail without its member", "detail", obj(R"({"reqId":7101})"));
        fail("detail, empty data", "detail", "");
    }
    void oneMember() { runRow(); }

    // Save hands on what reads and succeeds whatever the data; deal fails on data that is no
    // JSON and succeeds with no value when there is no data.
    void rawJson_data()
    {
        addColumns();
        const QJsonValue none(QJsonValue::Undefined);
        const auto row = [](const char* name, const char* op, const DevReply& reply, const QString& kind,
                            const QJsonValue& expected) { QTest::newRow(name) << QString(op) << reply << kind << expected; };
        row("save", "save", DevReply::success(obj(R"({"reqId":7151})")), kOk, obj(R"({"reqId":7151})"));
        row("save, empty reason", "save, empty reason", DevReply::success(obj(R"({"reqId":7152})")), kOk,
            obj(R"({"reqId":7152})"));
        row("save, not JSON", "save", DevReply::success(QJsonValue("saved")), kOk, none);
        row("save, no data", "save", DevReply::success(), kOk, none);
        row("deal", "deal", DevReply::success(obj(R"({"dealStatus":3})")), kOk, obj(R"({"dealStatus":3})"));
        row("deal, a bare value", "deal", DevReply::success(QJsonValue(1)), kOk, QJsonValue(1));
        row("deal, not JSON", "deal", DevReply::success(QJsonValue("<ok>")), kFail, QJsonValue());
        row("deal, no data", "deal", DevReply::success(), kOk, none);
    }
    void rawJson() { runRow(); }

    // The request core's failures reach the caller unchanged, on every kind of call.
    void serverFailuresPassThrough_data()
    {
        QTest::addColumn<QString>("op");
        for (const char* op : {"list", "save", "pending page", "deal"}) QTest::newRow(op) << QString(op);
    }
    void serverFailuresPassThrough()
    {
        QFETCH(QString, op);
        QVERIFY(runOp(op, DevReply::failure(5201, QStringLiteral("无权操作他人的补签申请"))));
        QCOMPARE(outcome.kind, kFail);
        QCOMPARE(outcome.code, qint64(5201));
        QCOMPARE(outcome.text, QStringLiteral("无权操作他人的补签申请"));
    }

    // An ended session calls neither callback; the session-end notice goes out instead.
    void sessionEndCallsNeither()
    {
        int notices = 0;
        QObject guard;
        NotificationCenter::defaultCenter().addObserver(&guard, kGoBackToLoginNotification,
                                                        [&notices](const Notification&) { ++notices; });
        const Op op = ops().value("save");
        server.clearRequests();
        server.setHandler(op.path, [](const DevRequest&) { return DevReply::failure(401, QStringLiteral("未登录")); });
        outcome = Outcome();
        op.run(outcome);
        QVERIFY(TestSupport::waitFor([&] { return notices == 1; }));
        QVERIFY(TestSupport::settle());
        QCOMPARE(outcome.callbacks, 0);
        NotificationCenter::defaultCenter().removeObserver(&guard);
        NSUserDefaultUtil::storeOSKToken(server.openSession(10001));
    }
};


} // namespace resignsvc

SA_TEST_MAIN(resignsvc::TstResignService)
#include "tst_resign_service.moc"
