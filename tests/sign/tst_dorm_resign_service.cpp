// The dormitory re-sign client against the devserver library: for each of its reply handlings a
// table of operations with the path the server read, the deciphered parameters with their JSON
// kinds (the nested "queryPara" with and without "timeSortType", "erqStatus"), and a scripted
// reply with the record or failure it gives. Then the request core's failures and the ended
// session.
#include "support/ServiceOps.h"
#include "support/TestSupport.h"
#include "sign/resign/AddSignDormitoryReServiceTool.h"
#include "devserver/DevServer.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/notification/NotificationCenter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace dormresignsvc {

using Tool = AddSignDormitoryReServiceTool;
using TestSupport::obj;

using CallOutcome::Outcome;
using CallOutcome::failed;
using CallOutcome::model;
using CallOutcome::value;

using ServiceOps::Op;

// Each entry joins the path, the parameters the server must read and the call that sends them. The
// keys are what the rows put in their "op" column, so a renamed key must be renamed in the rows
// too. The map is built anew on each call and holds no state between tests.
QMap<QString, Op> ops()
{
    using namespace DormReSignPaths;
    QMap<QString, Op> c;
    c["list"] = {kStdList, obj(R"({"userId":10001})"),
                 [](Outcome& o) { Tool::studentSignDormitoryListUserId(10001, model<StdDorSignReList>(o), failed(o)); }};
    // The three arguments differ in value, so a mix-up of signDorId and userId would show in the
    // parameters.
    c["request"] = {kStdRequest, obj(R"({"reqReason":"门禁故障","signDorId":8003,"userId":10001})"), [](Outcome& o) {
                        Tool::studentReqSignDormitorySignDorId(8003, QStringLiteral("门禁故障"), 10001, value(o), failed(o));
                    }};
    // The reason is passed as a null QString, yet the parameters must still hold the reqReason key
    // as text; leaving the key out or sending a JSON null would not match.
    c["request, empty reason"] = {kStdRequest, obj(R"({"reqReason":"","signDorId":8003,"userId":10001})"),
                                  [](Outcome& o) { Tool::studentReqSignDormitorySignDorId(8003, QString(), 10001, value(o), failed(o)); }};
    c["history"] = {kStdHistory, obj(R"({"userId":10001})"), [](Outcome& o) {
                        Tool::studentSignDormitoryHisListUserId(10001, model<StdDorHisSignReListDTO>(o), failed(o));
                    }};
    // queryParaUserId with true adds "timeSortType":1 beside the user id inside queryPara, while
    // the page number and size stay outside it.
    c["pending, earliest first"] = {kPending, obj(R"({"pageNo":1,"pageSize":10,"queryPara":{"userId":20002,"timeSortType":1}})"),
                                    [](Outcome& o) {
                                        Tool::dormitorySignDormitoryListQueryPara(Tool::queryParaUserId(20002, true), 1, 10,
                                                                                  model<CounselorSignDorReqList>(o), failed(o));
                                    }};
    // With false the timeSortType key is absent, not 0. This entry also asks for page 2, so a page
    // number fixed at 1 would not pass.
    c["pending, latest first"] = {kPending, obj(R"({"pageNo":2,"pageSize":10,"queryPara":{"userId":20002}})"),
                                  [](Outcome& o) {
                                      Tool::dormitorySignDormitoryListQueryPara(Tool::queryParaUserId(20002, false), 2, 10,
                                                                                model<CounselorSignDorReqList>(o), failed(o));
                                  }};
    c["handled"] = {kHandled, obj(R"({"pageNo":1,"pageSize":10,"queryPara":{"userId":20002,"timeSortType":1}})"),
                    [](Outcome& o) {
                        Tool::getSignDormitoryHisListQueryPara(Tool::queryParaUserId(20002, true), 1, 10,
                                                               model<CounselorHisSignDorReqDTO>(o), failed(o));
                    }};
    // The call takes the user id first and the request id second. 20002 must arrive as userId and
    // 7201 as reqId.
    c["info"] = {kInfo, obj(R"({"reqId":7201,"userId":20002})"), [](Outcome& o) {
                     Tool::getSignDormitoryInfoUserId(20002, 7201, model<CounselorSignDorReqDetail>(o), failed(o));
                 }};
    // The last two numbers are the status and the signDorId: 2 goes out under the key "erqStatus",
    // spelled this way, and 8012 under signDorId.
    c["decision"] = {kDecide, obj(R"({"erqStatus":2,"reqId":7201,"signDorId":8012,"userId":20002})"),
                     [](Outcome& o) { Tool::updateStdSignDormitoryUserId(20002, 7201, 2, 8012, value(o), failed(o)); }};
    return c;
}

using ServiceOps::kFail;
using ServiceOps::kOk;
// Both helpers take the row name, the key into ops() and the reply data. ok also takes the result
// the caller must get.
const auto ok = ServiceOps::okRow;
const auto fail = ServiceOps::failRow;

// Each table test pairs a _data method, which sets the columns and then the rows, with a method
// that only calls runRow. All of them go through the one harness h, which initTestCase must have
// started; if that fails, Qt Test runs none of the tests.
class TstDormResignService : public QObject {
    Q_OBJECT
    ServiceOps::Harness h;
    DevServer& server = h.server;
    Outcome& outcome = h.outcome;

    bool runOp(const QString& name, const DevReply& reply)
    {
        return h.run(ops().value(name), reply);
    }

    static void addColumns() { ServiceOps::addReplyColumns(); }
    // Runs once for each row. The harness sends the row's operation, looked up by name in a fresh
    // ops() map.
    void runRow() { ServiceOps::checkReplyRow(h, ops()); }

private slots:
    void initTestCase() { QVERIFY(h.start()); }

    // The student's lists: the whole data into the record; a reply that does not map fails.
    void wholeData_data()
    {
        addColumns();
        // The id arrives as the text "8003" and is held as the number 8003, so numeric text is
        // accepted where the record has a number.
        ok("list", "list",
           obj(R"({"stdSignDorSupList":[{"signDorId":"8003","signStatus":0,"staffName":"王芳","addressId":6}]})"),
           obj(R"({"stdSignDorSupList":[{"signDorId":8003,"signStatus":0,"staffName":"王芳","addressId":6}]})"));
        // A missing list key is no failure here: the record is simply empty. The calls in
        // oneMember_data differ, as they fail without their member.
        ok("list without its key", "list", QJsonObject{}, QJsonObject{});
        fail("list not JSON", "list", "<html>");
        // One entry with text that is no number fails the whole reply; the entry is not skipped.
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
        // The expected value is what stands inside signDormitorySupplementList, without that outer
        // key.
        ok("pending", "pending, earliest first",
           obj(R"({"signDormitorySupplementList":{"pageNo":1,"pageSize":10,"total":2,"rows":[{"reqId":7201,"stdName":"李晓明"}]}})"),
           obj(R"({"pageNo":1,"pageSize":10,"total":2,"rows":[{"reqId":7201,"stdName":"李晓明"}]})"));
        ok("pending, empty rows", "pending, latest first", obj(R"({"signDormitorySupplementList":{"rows":[]}})"),
           obj(R"({"rows":[]})"));
        // The rows are present but one level too high. The call must not take the whole data in
        // place of the missing member.
        fail("pending without its member", "pending, latest first", obj(R"({"rows":[]})"));
        ok("handled", "handled", obj(R"({"signDormitorySupplementHisList":{"rows":[{"dealStatus":4}]}})"),
           obj(R"({"rows":[{"dealStatus":4}]})"));
        // The pending and the handled list have different member names, and the handled call must
        // not fall back to the pending one.
        fail("handled under the pending member", "handled", obj(R"({"signDormitorySupplementList":{"rows":[]}})"));
        ok("info", "info", obj(R"({"SignDorSupInfo":{"reqId":7201,"tel":"138","addressName":"学生公寓1栋"}})"),
           obj(R"({"reqId":7201,"tel":"138","addressName":"学生公寓1栋"})"));
        // Keys are matched by case: the member is read as "SignDorSupInfo", so the same object
        // under "signDorSupInfo" counts as missing.
        fail("info under a small s", "info", obj(R"({"signDorSupInfo":{"reqId":7201}})"));
        fail("info not JSON", "info", "<html>");
    }
    void oneMember() { runRow(); }

    // The request hands on what reads and succeeds whatever the data; the decision fails on
    // data that is no JSON (none included).
    void rawJson_data()
    {
        addColumns();
        // Undefined is a different kind from the null that QJsonValue() makes. It stands for a
        // success that has no value to hand on.
        const QJsonValue none(QJsonValue::Undefined);
        // Takes a whole DevReply where ok and fail take reply data, so a row can also script a
        // success that carries no data.
        const auto row = [](const char* name, const char* op, const DevReply& reply, const QString& kind,
                            const QJsonValue& expected) { QTest::newRow(name) << QString(op) << reply << kind << expected; };
        row("request", "request", DevReply::success(obj(R"({"reqId":7251})")), kOk, obj(R"({"reqId":7251})"));
        row("request, empty reason", "request, empty reason", DevReply::success(obj(R"({"reqId":7252})")), kOk,
            obj(R"({"reqId":7252})"));
        // The text "done" is no JSON, yet the request still reports success, only without a value.
        // The decision below fails on the same sort of reply.
        row("request, not JSON", "request", DevReply::success(QJsonValue("done")), kOk, none);
        row("request, no data", "request", DevReply::success(), kOk, none);
        row("decision", "decision", DevReply::success(obj(R"({"dealStatus":2})")), kOk, obj(R"({"dealStatus":2})"));
        row("decision, not JSON", "decision", DevReply::success(QJsonValue("<ok>")), kFail, QJsonValue());
        row("decision, no data", "decision", DevReply::success(), kFail, QJsonValue());
    }
    void rawJson() { runRow(); }

    // The request core's failures reach the caller unchanged, on every kind of call.
    void serverFailuresPassThrough_data()
    {
        QTest::addColumn<QString>("op");
        // One operation for each way of reading a reply: the whole data as a record, raw JSON that
        // may be missing, a single member, and raw JSON that must be there.
        for (const char* op : {"list", "request", "pending, earliest first", "decision"}) QTest::newRow(op) << QString(op);
    }
    void serverFailuresPassThrough()
    {
        QFETCH(QString, op);
        ServiceOps::checkFailurePassesThrough(h, ops().value(op), 5201, QStringLiteral("无权操作他人的补签申请"));
    }

    // An ended session calls neither callback; the session-end notice goes out instead.
    void sessionEndCallsNeither()
    {
        QVERIFY(h.endsSessionQuietly(ops().value("request"), DevReply::failure(401, QStringLiteral("未登录"))));
    }
};


} // namespace dormresignsvc

SA_TEST_MAIN(dormresignsvc::TstDormResignService)
#include "tst_dorm_resign_service.moc"
