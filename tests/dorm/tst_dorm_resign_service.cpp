// The dormitory re-sign client against the devserver library: for each of its reply handlings a
// table of operations with the path the server read, the deciphered parameters with their JSON
// kinds (the nested "queryPara" with and without "timeSortType", "erqStatus"), and a scripted
// reply with the record or failure it gives. Then the request core's failures and the ended
// session.
#include "support/TestSupport.h"
#include "dorm/check/AddSignDormitoryReServiceTool.h"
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
// Runs every call of the re-sign client against a local server and checks both ends of the
// exchange. ops() gives each call a name, the path and parameters the server should see, and a
// closure that makes the call. runOp() scripts the reply, runs the closure and waits for its
// callback; runRow() then compares the outcome and the request the server recorded. The server and
// the outcome are shared by all tests, so each run clears them first. The base address and the
// session token have to be set before the first call.
Q_DECLARE_METATYPE(DevReply)
#endif

namespace dormresignsvc {

using Tool = AddSignDormitoryReServiceTool;
using TestSupport::obj;

// What the callbacks of one call left behind. An untouched value has an empty kind and a zero
// count, so a call that never answered cannot pass for a success or a failure.
struct Outcome {
    QString kind;          // "success" or "failure"
    qint64 code = 0;
    QString text;
    // A fresh QJsonValue is null, not undefined. A success that hands over undefined can therefore
    // be told from a result nobody set.
    QJsonValue result;     // the record as JSON, the parsed reply, or undefined for no value
    int callbacks = 0;
};

// Builds a success callback for any record type by turning the record back into JSON, so one
// column type can hold the expected value for all of them. The callback keeps a reference, so the
// Outcome must outlive the call.
template <class M>
Tool::Success<M> record(Outcome& o)
{
    return [&o](const M& m) {
        ++o.callbacks;
        o.kind = QStringLiteral("success");
        o.result = m.toJsonObject();
    };
}
// For the calls that hand on the parsed reply itself instead of a record; the value is stored as
// it comes, undefined included.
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

// One call together with what the server should see of it. The closure takes the Outcome as an
// argument, so the same entry can be run again with a fresh one.
struct Op {
    QString path;           // as the server receives it
    QJsonObject params;     // as deciphered
    std::function<void(Outcome&)> run;
};

// The keys are the names used in the test tables. runOp() returns false for a name missing here,
// so a renamed key has to be changed in the rows too.
QMap<QString, Op> ops()
{
    using namespace DormReSignPaths;
    QMap<QString, Op> c;
    c["list"] = {kStdList, obj(R"({"userId":10001})"),
                 [](Outcome& o) { Tool::studentSignDormitoryListUserId(10001, record<StdDorSignReList>(o), failed(o)); }};
    c["request"] = {kStdRequest, obj(R"({"reqReason":"门禁故障","signDorId":8003,"userId":10001})"), [](Outcome& o) {
                        Tool::studentReqSignDormitorySignDorId(8003, QStringLiteral("门禁故障"), 10001, json(o), failed(o));
                    }};
    // The reason is a null QString here, yet "reqReason" must still be sent, as an empty text, and
    // not be left out.
    c["request, empty reason"] = {kStdRequest, obj(R"({"reqReason":"","signDorId":8003,"userId":10001})"),
                                  [](Outcome& o) { Tool::studentReqSignDormitorySignDorId(8003, QString(), 10001, json(o), failed(o)); }};
    c["history"] = {kStdHistory, obj(R"({"userId":10001})"), [](Outcome& o) {
                        Tool::studentSignDormitoryHisListUserId(10001, record<StdDorHisSignReListDTO>(o), failed(o));
                    }};
    // Passing true to queryParaUserId adds "timeSortType" with the value 1 inside the nested
    // object, while the page number and size stay outside it.
    c["pending, earliest first"] = {kPending, obj(R"({"pageNo":1,"pageSize":10,"queryPara":{"userId":20002,"timeSortType":1}})"),
                                    [](Outcome& o) {
                                        Tool::dormitorySignDormitoryListQueryPara(Tool::queryParaUserId(20002, true), 1, 10,
                                                                                  record<CounselorSignDorReqList>(o), failed(o));
                                    }};
    // With false the key is absent altogether, not sent as 0. Page 2 also shows that the page
    // number is passed through and not fixed at 1.
    c["pending, latest first"] = {kPending, obj(R"({"pageNo":2,"pageSize":10,"queryPara":{"userId":20002}})"),
                                  [](Outcome& o) {
                                      Tool::dormitorySignDormitoryListQueryPara(Tool::queryParaUserId(20002, false), 2, 10,
                                                                                record<CounselorSignDorReqList>(o), failed(o));
                                  }};
    // The parameters equal those of the earliest-first pending call, so only the path tells the
    // two requests apart.
    c["handled"] = {kHandled, obj(R"({"pageNo":1,"pageSize":10,"queryPara":{"userId":20002,"timeSortType":1}})"),
                    [](Outcome& o) {
                        Tool::getSignDormitoryHisListQueryPara(Tool::queryParaUserId(20002, true), 1, 10,
                                                               record<CounselorHisSignDorReqDTO>(o), failed(o));
                    }};
    // The user id comes first in the call and the request id second. Both are plain integers, so
    // the compiler would not notice a swap; the differing values 20002 and 7201 do.
    c["info"] = {kInfo, obj(R"({"reqId":7201,"userId":20002})"), [](Outcome& o) {
                     Tool::getSignDormitoryInfoUserId(20002, 7201, record<CounselorSignDorReqDetail>(o), failed(o));
                 }};
    // Four integers in a row: user, request, the value sent as "erqStatus", and sign entry. Each
    // has its own value, so any swap changes the parameters the server reads.
    c["decision"] = {kDecide, obj(R"({"erqStatus":2,"reqId":7201,"signDorId":8012,"userId":20002})"),
                     [](Outcome& o) { Tool::updateStdSignDormitoryUserId(20002, 7201, 2, 8012, json(o), failed(o)); }};
    return c;
}

const QString kOk = QStringLiteral("success");
const QString kFail = QStringLiteral("failure");

// The JSON kind of every value, recursively, so that "5" and 5 differ.
QString typed(const QJsonValue& v)
{
    // Writes a value as text with its kind marked: {"reqId":7201} becomes {reqId:n7201}, and
    // "7201" in its place would give s'7201'. QJsonObject iterates in key order, so the order in
    // which the client inserted its parameters does not matter.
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
    // QString::number writes a double with six significant digits by default. The ids in these
    // tables have at most five, so they appear in full.
    case QJsonValue::Double: return "n" + QString::number(v.toDouble());
    case QJsonValue::Bool: return v.toBool() ? "true" : "false";
    default: return "null";
    }
}




class TstDormResignService : public QObject {
    Q_OBJECT
    DevServer server;
    // A member rather than a local of runOp(), because the callbacks hold a reference to it and a
    // late one must still find it alive.
    Outcome outcome;

    // Runs one named call against one scripted reply. True means exactly one callback and exactly
    // one request on the path; whether that callback was the right one is left to the caller.
    bool runOp(const QString& name, const DevReply& reply)
    {
        const QMap<QString, Op> all = ops();
        if (!all.contains(name)) return false;
        const Op op = all.value(name);
        // Earlier rows use the same paths, so the log is emptied first; otherwise the count and
        // lastRequest() could reflect another row.
        server.clearRequests();
        server.setHandler(op.path, [reply](const DevRequest&) { return reply; });
        outcome = Outcome();
        op.run(outcome);
        if (!TestSupport::waitFor([&] { return outcome.callbacks > 0; })) return false;
        // Returning at the first callback would hide a second one. After this pause the counts
        // must still be one, so a repeated callback or request fails the row.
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
    // The body shared by the table tests. It needs the four columns of addColumns() and judges the
    // client's result first, then the request. The expected value is compared for successes only,
    // so failure rows just fill that cell.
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
        // Without this check, parameters that arrived in plain form could match the table too.
        QVERIFY(req->paraDecrypted);
        QCOMPARE(typed(req->params), typed(o.params));
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<DevReply>();
        // The order matters: the address is known only once the server listens, and the session is
        // opened for a user who has to be added first.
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
        // signDorId arrives as the text "8003" and must come out as a number, and a signStatus of
        // 0 must be kept, not dropped as if it were missing.
        ok("list", "list",
           obj(R"({"stdSignDorSupList":[{"signDorId":"8003","signStatus":0,"staffName":"王芳","addressId":6}]})"),
           obj(R"({"stdSignDorSupList":[{"signDorId":8003,"signStatus":0,"staffName":"王芳","addressId":6}]})"));
        // Here a missing list is no error, and the record writes nothing back for it, not even an
        // empty list.
        ok("list without its key", "list", QJsonObject{}, QJsonObject{});
        // The reply itself is a success and only its data is unreadable, so the failure has to
        // come from the client's own reading.
        fail("list not JSON", "list", "<html>");
        // One unreadable field fails the whole list. A text that holds a number is fine, as the
        // "3" in the history row below shows.
        fail("list, a state that is no number", "list", obj(R"({"stdSignDorSupList":[{"signStatus":"签到"}]})"));
        ok("history", "history", obj(R"({"stdSignDorSupHisList":[{"reqId":7201,"dealStatus":"3","reqReason":""}]})"),
           obj(R"({"stdSignDorSupHisList":[{"reqId":7201,"dealStatus":3,"reqReason":""}]})"));
        fail("history not JSON", "history", "[");
    }
    void wholeData() { runRow(); }

    // The counselor's pages and the detail: only their member; missing or not JSON fails.
    void oneMember_data()
    {
        addColumns();
        const auto ok = [](const char* name, const char* op, const QJsonValue& data, const QJsonValue& expected) {
            QTest::newRow(name) << QString(op) << DevReply::success(data) << kOk << expected;
        };
        const auto fail = [](const char* name, const char* op, const QJsonValue& data) {
            QTest::newRow(name) << QString(op) << DevReply::success(data) << kFail << QJsonValue();
        };
        // The expected value is the inner object alone: the client takes off the wrapping member
        // before it fills the record.
        ok("pending", "pending, earliest first",
           obj(R"({"signDormitorySupplementList":{"pageNo":1,"pageSize":10,"total":2,"rows":[{"reqId":7201,"stdName":"李晓明"}]}})"),
           obj(R"({"pageNo":1,"pageSize":10,"total":2,"rows":[{"reqId":7201,"stdName":"李晓明"}]})"));
        ok("pending, empty rows", "pending, latest first", obj(R"({"signDormitorySupplementList":{"rows":[]}})"),
           obj(R"({"rows":[]})"));
        // The rows are there but not under the member, so this fails, whereas the student's list
        // above succeeds without its key. The row before it shows that an empty page under the
        // right member is a success.
        fail("pending without its member", "pending, latest first", obj(R"({"rows":[]})"));
        ok("handled", "handled", obj(R"({"signDormitorySupplementHisList":{"rows":[{"dealStatus":4}]}})"),
           obj(R"({"rows":[{"dealStatus":4}]})"));
        fail("handled under the pending member", "handled", obj(R"({"signDormitorySupplementList":{"rows":[]}})"));
        ok("info", "info", obj(R"({"SignDorSupInfo":{"reqId":7201,"tel":"138","addressName":"学生公寓1栋"}})"),
           obj(R"({"reqId":7201,"tel":"138","addressName":"学生公寓1栋"})"));
        // JSON keys are case-sensitive, so the detail is found under "SignDorSupInfo" and nowhere
        // else.
        fail("info under a small s", "info", obj(R"({"signDorSupInfo":{"reqId":7201}})"));
        fail("info not JSON", "info", "<html>");
    }
    void oneMember() { runRow(); }

    // The request hands on what reads and succeeds whatever the data; the decision fails on
    // data that is no JSON (none included).
    void rawJson_data()
    {
        addColumns();
        // Undefined is not equal to null, so these rows check that the callback received no value
        // at all rather than a JSON null.
        const QJsonValue none(QJsonValue::Undefined);
        const auto row = [](const char* name, const char* op, const DevReply& reply, const QString& kind,
                            const QJsonValue& expected) { QTest::newRow(name) << QString(op) << reply << kind << expected; };
        row("request", "request", DevReply::success(obj(R"({"reqId":7251})")), kOk, obj(R"({"reqId":7251})"));
        row("request, empty reason", "request, empty reason", DevReply::success(obj(R"({"reqId":7252})")), kOk,
            obj(R"({"reqId":7252})"));
        row("request, not JSON", "request", DevReply::success(QJsonValue("done")), kOk, none);
        row("request, no data", "request", DevReply::success(), kOk, none);
        row("decision", "decision", DevReply::success(obj(R"({"dealStatus":2})")), kOk, obj(R"({"dealStatus":2})"));
        // The same sort of unreadable data that the request accepts must fail here, so the two
        // calls cannot share one reply handling.
        row("decision, not JSON", "decision", DevReply::success(QJsonValue("<ok>")), kFail, QJsonValue());
        row("decision, no data", "decision", DevReply::success(), kFail, QJsonValue());
    }
    void rawJson() { runRow(); }

    // The request core's failures reach the caller unchanged, on every kind of call.
    void serverFailuresPassThrough_data()
    {
        QTest::addColumn<QString>("op");
        // One call for each way a reply is handled: a whole record, a lenient raw reply, a single
        // member and a strict raw reply.
        for (const char* op : {"list", "request", "pending, earliest first", "decision"}) QTest::newRow(op) << QString(op);
    }
    void serverFailuresPassThrough()
    {
        QFETCH(QString, op);
        // runRow() only asks for some code other than 0 and 200. Here the exact code and text
        // matter, so the outcome is compared directly.
        QVERIFY(runOp(op, DevReply::failure(5201, QStringLiteral("无权操作他人的补签申请"))));
        QCOMPARE(outcome.kind, kFail);
        QCOMPARE(outcome.code, qint64(5201));
        QCOMPARE(outcome.text, QStringLiteral("无权操作他人的补签申请"));
    }

    // An ended session calls neither callback; the session-end notice goes out instead.
    void sessionEndCallsNeither()
    {
        // runOp() does not fit this case: it waits for a callback and returns false when none
        // comes. The steps are therefore written out, with the notice as the event to wait for.
        int notices = 0;
        QObject guard;
        NotificationCenter::defaultCenter().addObserver(&guard, kGoBackToLoginNotification,
                                                        [&notices](const Notification&) { ++notices; });
        const Op op = ops().value("request");
        server.clearRequests();
        server.setHandler(op.path, [](const DevRequest&) { return DevReply::failure(401, QStringLiteral("未登录")); });
        outcome = Outcome();
        op.run(outcome);
        QVERIFY(TestSupport::waitFor([&] { return notices == 1; }));
        // The notice may arrive before a stray callback would, so the zero count below means
        // something only after this pause.
        QVERIFY(TestSupport::settle());
        QCOMPARE(outcome.callbacks, 0);
        NotificationCenter::defaultCenter().removeObserver(&guard);
        // Stores the token of a new session, so that a test run after this one does not start with
        // the ended one.
        NSUserDefaultUtil::storeOSKToken(server.openSession(10001));
    }
};


} // namespace dormresignsvc

SA_TEST_MAIN(dormresignsvc::TstDormResignService)
#include "tst_dorm_resign_service.moc"
