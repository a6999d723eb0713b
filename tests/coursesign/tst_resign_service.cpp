// The course re-sign client against the devserver library: for each of its three reply
// handlings a table of operations with the path the server read, the deciphered parameters with
// their JSON kinds, and a scripted reply with the record or failure it gives. Then the request
// core's failures and the ended session.
#include "support/ServiceOps.h"
#include "support/TestSupport.h"
#include "sign/resign/AddSignCourseReServiceTool.h"
#include "devserver/DevServer.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/notification/NotificationCenter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace resignsvc {

using Tool = AddSignCourseReServiceTool;
using TestSupport::obj;

using CallOutcome::Outcome;
using CallOutcome::failed;
using CallOutcome::model;
using CallOutcome::value;

using ServiceOps::Op;

// Builds the name-keyed table that the data rows refer to by string. Each entry holds the path
// constant, the parameters the server should read, and a lambda that makes the call with those
// same values, so an edit to one side needs the other. QMap::value gives a default-constructed Op
// for an unknown name, so a misspelt name still compiles.
QMap<QString, Op> ops()
{
    using namespace CourseReSignPaths;
    QMap<QString, Op> c;
    c["list"] = {kList, obj(R"({"stdId":501})"),
                 [](Outcome& o) { Tool::studentGetCourseSignReqListStdId(501, model<StdCourseReSignList>(o), failed(o)); }};
    c["save"] = {kSave, obj(R"({"stdPlanId":9201,"reqReason":"手机没电"})"), [](Outcome& o) {
                     Tool::studentSaveCourseSignReqStdPlanId(9201, QStringLiteral("手机没电"), value(o), failed(o));
                 }};
    // A null QString goes in, and the key is still expected in the parameters with an empty
    // string: the reason is sent blank, not dropped.
    c["save, empty reason"] = {kSave, obj(R"({"stdPlanId":9201,"reqReason":""})"), [](Outcome& o) {
                                   Tool::studentSaveCourseSignReqStdPlanId(9201, QString(), value(o), failed(o));
                               }};
    c["student history"] = {kStdHistory, obj(R"({"stdId":501,"termId":31})"), [](Outcome& o) {
                                Tool::studentGetCourseSignReqStdHisListStdId(501, 31, model<StdCourseSignReHisList>(o), failed(o));
                            }};
    // The five numbers are passed by position and all differ, so two swapped arguments would show
    // up in the parameters: 601, 31, 1, 10, 2 must arrive as staff, term, page, size and order.
    c["pending page"] = {kTchList, obj(R"({"staffId":601,"termId":31,"pageNo":1,"pageSize":10,"orderType":2})"),
                         [](Outcome& o) {
                             Tool::teacheGetCourseSignReqTchListStaffId(601, 31, 1, 10, 2, model<TchCourseSignReList>(o),
                                                                        failed(o));
                         }};
    c["handled page"] = {kTchHistory, obj(R"({"staffId":601,"termId":31,"pageNo":3,"pageSize":10,"orderType":1})"),
                         [](Outcome& o) {
                             Tool::teacherHisGetCourseSignReqTchHisListStaffId(601, 31, 3, 10, 1,
                                                                               model<TchCourseSignReHisList>(o), failed(o));
                         }};
    c["detail"] = {kDetail, obj(R"({"reqId":7101})"), [](Outcome& o) {
                       Tool::teacherGetCourseSignReqDetailReqId(7101, model<TchCourseSignReqDetailDTO>(o), failed(o));
                   }};
    c["deal"] = {kDeal, obj(R"({"reqId":7101,"dealUserId":20001,"dealStatus":3})"),
                 [](Outcome& o) { Tool::teacherDealCourseSignReqReqId(7101, 20001, 3, value(o), failed(o)); }};
    return c;
}

using ServiceOps::kFail;
using ServiceOps::kOk;
const auto ok = ServiceOps::okRow;
const auto fail = ServiceOps::failRow;

class TstResignService : public QObject {
    Q_OBJECT
    ServiceOps::Harness h;
    DevServer& server = h.server;
    Outcome& outcome = h.outcome;

    bool runOp(const QString& name, const DevReply& reply)
    {
        return h.run(ops().value(name), reply);
    }

    static void addColumns() { ServiceOps::addReplyColumns(); }
    // Shared body of the three reply tables; the operation is looked up by the name in the current
    // row.
    void runRow() { ServiceOps::checkReplyRow(h, ops()); }

private slots:
    // A failure here makes QtTest skip every test function, so no row runs without a started
    // harness.
    void initTestCase() { QVERIFY(h.start()); }

    // The student's lists: the whole data into the record; a reply that does not map fails.
    void wholeData_data()
    {
        addColumns();
        // Shows the conversion of loose replies: the string "9201" becomes the number 9201, the
        // text "迟到" in a numeric field becomes 0, and the unknown key x is dropped.
        ok("list", "list",
           obj(R"({"courseSignReqList":[{"stdPlanId":"9201","courseName":"操作系统","signStatusId":"迟到","x":1}]})"),
           obj(R"({"courseSignReqList":[{"stdPlanId":9201,"courseName":"操作系统","signStatusId":0}]})"));
        ok("list, empty", "list", obj(R"({"courseSignReqList":[]})"), obj(R"({"courseSignReqList":[]})"));
        // An absent list is still a success and stays absent in the record, whereas the row above
        // keeps an empty list as an empty list.
        ok("list without its key", "list", QJsonObject{}, QJsonObject{});
        fail("list not JSON", "list", "<html>");
        fail("list, rows not a list", "list", obj(R"({"courseSignReqList":{"a":1}})"));
        // The string "1" becomes 1, an empty reason is kept, and a null field is left out of the
        // record instead of turning into 0.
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
        // The page is lifted out of courseSignReqPage, so the sibling x never reaches the record;
        // total is converted from "23" to 23.
        ok("pending page", "pending page",
           obj(R"({"courseSignReqPage":{"pageNo":1,"pageSize":10,"total":"23","rows":[{"reqId":7101,"stdName":"李晓明"}]},"x":2})"),
           obj(R"({"pageNo":1,"pageSize":10,"total":23,"rows":[{"reqId":7101,"stdName":"李晓明"}]})"));
        // Paging fields missing from the reply stay missing; they are not filled in with zeros.
        ok("pending page, no rows", "pending page", obj(R"({"courseSignReqPage":{"rows":[]}})"), obj(R"({"rows":[]})"));
        // These rows would suit a page, but they sit at the top level and not under the member, so
        // the call fails.
        fail("pending page without its member", "pending page", obj(R"({"rows":[]})"));
        fail("pending page not JSON", "pending page", "ok");
        ok("handled page", "handled page", obj(R"({"courseSignReqPage":{"pageNo":3,"rows":[{"dealStatusId":3}]}})"),
           obj(R"({"pageNo":3,"rows":[{"dealStatusId":3}]})"));
        fail("handled page, member not an object", "handled page", obj(R"({"courseSignReqPage":[1]})"));
        // The key is spelled fristSignTime in both the reply and the record, and the two must stay
        // the same for the value to come through.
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
        // Undefined means the success callback got no value, which differs from a JSON null.
        const QJsonValue none(QJsonValue::Undefined);
        // Fills the columns directly, because a success here may carry no value or a bare one. The
        // order must match the added columns: operation, reply, kind, expected value.
        const auto row = [](const char* name, const char* op, const DevReply& reply, const QString& kind,
                            const QJsonValue& expected) { QTest::newRow(name) << QString(op) << reply << kind << expected; };
        row("save", "save", DevReply::success(obj(R"({"reqId":7151})")), kOk, obj(R"({"reqId":7151})"));
        row("save, empty reason", "save, empty reason", DevReply::success(obj(R"({"reqId":7152})")), kOk,
            obj(R"({"reqId":7152})"));
        row("save, not JSON", "save", DevReply::success(QJsonValue("saved")), kOk, none);
        row("save, no data", "save", DevReply::success(), kOk, none);
        row("deal", "deal", DevReply::success(obj(R"({"dealStatus":3})")), kOk, obj(R"({"dealStatus":3})"));
        // A bare 1 is valid JSON here and is handed on as the number, with no object around it.
        row("deal, a bare value", "deal", DevReply::success(QJsonValue(1)), kOk, QJsonValue(1));
        row("deal, not JSON", "deal", DevReply::success(QJsonValue("<ok>")), kFail, QJsonValue());
        row("deal, no data", "deal", DevReply::success(), kOk, none);
    }
    void rawJson() { runRow(); }

    // The request core's failures reach the caller unchanged, on every kind of call.
    void serverFailuresPassThrough_data()
    {
        QTest::addColumn<QString>("op");
        // Covers each reply handling: whole data, one member, and the two raw JSON calls, which
        // treat bad data differently.
        for (const char* op : {"list", "save", "pending page", "deal"}) QTest::newRow(op) << QString(op);
    }
    void serverFailuresPassThrough()
    {
        QFETCH(QString, op);
        ServiceOps::checkFailurePassesThrough(h, ops().value(op), 5201, QStringLiteral("无权操作他人的补签申请"));
    }

    // An ended session calls neither callback; the session-end notice goes out instead.
    void sessionEndCallsNeither()
    {
        // The code decides the route: 401 ends the session, while the 5201 used above goes to the
        // failure callback.
        QVERIFY(h.endsSessionQuietly(ops().value("save"), DevReply::failure(401, QStringLiteral("未登录"))));
    }
};


} // namespace resignsvc

// The moc include has to follow, since the Q_OBJECT class is defined in this source file and not
// in a header.
SA_TEST_MAIN(resignsvc::TstResignService)
#include "tst_resign_service.moc"
