// The dormitory check client against the devserver library: for each of the three reply
// handlings a table of operations with the path the server received, the deciphered parameters
// with their JSON kinds, and a scripted reply with the record or failure it gives. Then the
// upload's parts, the upload without data, the request core's failures and session end, and the
// one shared instance across threads.
#include "support/CallOutcome.h"
#include "support/ServiceOps.h"
#include "support/TestSupport.h"
#include "dorm/check/DormitoryServiceTool.h"
#include "devserver/DevServer.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/notification/NotificationCenter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTest>
#include <QThread>
#include <array>

namespace dormsvc {

using Tool = DormitoryServiceTool;
using TestSupport::obj;

using CallOutcome::Outcome;
using CallOutcome::done;
using CallOutcome::failed;
using CallOutcome::model;
using CallOutcome::value;

using ServiceOps::Op;

// The length 15 takes in the literal's closing zero byte: 4 escaped bytes, 10 characters of text
// and the zero. The photo is thus binary data with a zero inside, and a copy that stopped there
// would be one byte short in uploadParts.
const QByteArray kPhoto("\xff\xd8\xff\xe0 jpeg face", 15);

// Serves both as the argument and as the expected parameter. The second entry has no "answer" key,
// so an unanswered question has to travel as it is, without a filled-in value.
QJsonArray answers()
{
    return QJsonArray{QJsonObject{{"questionId", 7}, {"answer", "12,9"}}, QJsonObject{{"questionId", 8}}};
}
// The three empty texts are part of the expected request as well, because the same object is
// passed to the call and compared with what arrived.
QJsonObject queryPara()
{
    return obj(R"({"userId":20001,"myType":1,"timeSortType":2,"classList":[301,302],"crtTimeBegin":"2026-12-01 00:00:00",
                   "crtTimeEnd":"","signTimeBegin":"","signTimeEnd":""})");
}
// Takes the object by value and returns the changed copy, so one base object can serve several
// operations. An existing key would be replaced.
QJsonObject with(QJsonObject o, const char* key, const QJsonValue& v)
{
    o.insert(QString::fromLatin1(key), v);
    return o;
}

// Every operation with fixed arguments and the parameters the server must read.
QMap<QString, Op> ops()
{
    using namespace DormitoryPaths;
    // The lambdas below run after this function has returned. They may hold t by reference because
    // it names the shared instance, not a local object, while the local arrays are captured by
    // copy.
    Tool& t = Tool::shareSeverManager();
    // The same two class ids, once as numbers and once as texts. Publish sends the first and
    // update the second, and each is expected back with its own element kind, so a conversion on
    // the way would show.
    const QJsonArray picked{301, 302};
    const QJsonArray kept{"301", "302"};
    // The parameters that publish and update have in common. Publish adds the class list, update
    // adds the class list and the check's id 88.
    const QJsonObject check = obj(R"({"userId":20001,"beginTime":"2026-12-14 21:00:00","endTime":"2026-12-14 22:30:00",
                                      "rangName":"软件2301,软件2302","signDate":"2026-12-14"})");
    // The keys are the names that the data tables below put in their "op" column, so renaming one
    // means changing those rows too.
    QMap<QString, Op> c;
    // Expected parameters and call arguments are written out separately, so two arguments swapped
    // inside the client would end up under the wrong keys and fail the comparison.
    c["publish"] = {kPublish, with(check, "classList", picked), [&t, picked](Outcome& o) {
                        t.leaderPublishSignDormitoryWithUserId(20001, "2026-12-14 21:00:00", "2026-12-14 22:30:00",
                                                               "软件2301,软件2302", picked, "2026-12-14", done(o), failed(o));
                    }};
    c["update keeping the range"] = {kUpdate, with(with(check, "classList", kept), "rptSignDorId", 88), [&t, kept](Outcome& o) {
                                         t.leaderUpdateSignDormitoryWithUserId(20001, 88, "2026-12-14 21:00:00",
                                                                               "2026-12-14 22:30:00", "软件2301,软件2302",
                                                                               kept, "2026-12-14", done(o), failed(o));
                                     }};
    c["student state"] = {kUpdateStd, obj(R"({"userId":20001,"signDorId":5001,"signStatus":2})"), [&t](Outcome& o) {
                              t.leaderUpdateStdSignDormitoryWithUserId(20001, 5001, 2, done(o), failed(o));
                          }};
    c["revoke"] = {kDelete, obj(R"({"userId":20001,"rptSignDorId":88})"),
                   [&t](Outcome& o) { t.leaderDeleteSignDormitoryWithUserId(20001, 88, done(o), failed(o)); }};
    // Only the paging numbers stand at the top level. The filters, the user id among them, are
    // nested under "queryPara".
    c["check list"] = {kList, with(obj(R"({"pageNo":1,"pageSize":10})"), "queryPara", queryPara()), [&t](Outcome& o) {
                           t.leaderCkeackDormoryGetSignDormitoryListWithPageNo(1, 10, queryPara(), model<TeacherSignDorList>(o),
                                                                               failed(o));
                       }};
    c["academy sums"] = {kAcademySum, obj(R"({"userId":20001,"rptSignDorId":88})"), [&t](Outcome& o) {
                             t.leaderGetSignDormitoryAcademySumWithUserId(20001, 88, model<TeacherSignDorAcademyList>(o), failed(o));
                         }};
    c["class sums"] = {kClassSum, obj(R"({"userId":20001,"rptSignDorId":88,"orgId":11})"), [&t](Outcome& o) {
                           t.leaderGetSignDormitoryClassSumWithUserId(20001, 88, 11, model<TeacherSignDorClassList>(o), failed(o));
                       }};
    // The kAll state is expected on the wire as the number -1, not left out.
    c["class students"] = {kStdList, obj(R"({"userId":20001,"rptSignDorId":88,"classId":301,"signStatus":-1})"),
                           [&t](Outcome& o) {
                               t.leaderGetSignDormitoryStdListWithUserId(20001, 88, 301, DormSignState::kAll,
                                                                         model<TeacherSignDorStdList>(o), failed(o));
                           }};
    c["today"] = {kStdToday, obj(R"({"userId":10001})"), [&t](Outcome& o) {
                      t.studentTodayGetStdSignDormitoryListWithUserId(10001, model<StdSignDormitoryList>(o), failed(o));
                  }};
    c["history"] = {kStdHistory, obj(R"({"userId":10001})"), [&t](Outcome& o) {
                        t.studentHisGetStdSignDormitoryHisListWithUserId(10001, model<StdSignDormitoryHisList>(o), failed(o));
                    }};
    c["questions"] = {kRandomQuestion, obj(R"({"signDorId":5001})"), [&t](Outcome& o) {
                          t.studentDorGetRandomQuestionWithSignDorId(5001, model<StdQuestionTopic>(o), failed(o));
                      }};
    c["answer"] = {kAnswerQuestion, with(obj(R"({"signDorId":5001})"), "answerList", answers()), [&t](Outcome& o) {
                       t.studentUploadAnswerQuestionWithSignDorId(5001, answers(), value(o), failed(o));
                   }};
    // An empty answer array is expected to leave "answerList" out of the request altogether, where
    // the entry above sends it.
    c["answer with no pages"] = {kAnswerQuestion, obj(R"({"signDorId":5001})"), [&t](Outcome& o) {
                                     t.studentUploadAnswerQuestionWithSignDorId(5001, QJsonArray{}, value(o), failed(o));
                                 }};
    // The photo does not appear among the expected parameters because it travels as a file part,
    // which uploadParts checks.
    c["upload"] = {kUpload, obj(R"({"userId":10001,"signDorId":5001})"), [&t](Outcome& o) {
                       t.studentSignDormitoryUploadServiceWithUserId(10001, 5001, kPhoto, value(o), failed(o));
                   }};
    return c;
}

using ServiceOps::kFail;
using ServiceOps::kOk;
// The exact text for data that the answer and upload calls cannot parse. The mapped calls' failing
// rows ask only for some text.
const QString kFormat = QStringLiteral("获取个人信息失败，服务端返回数据格式错误");


} // namespace dormsvc

using namespace dormsvc;

class TstDormService : public QObject {
    Q_OBJECT
    ServiceOps::Harness h;
    // This reference and the next point into h, so h has to stay declared before them: members are
    // initialized in declaration order.
    DevServer& server = h.server;
    Outcome& outcome = h.outcome;

    // Runs the operation `name` against `reply`: one callback, one request.
    bool runOp(const QString& name, const DevReply& reply)
    {
        // For a name that is not in the map, value() gives a default-constructed Op instead of an
        // error, so the spelling must match a key in ops().
        return h.run(ops().value(name), reply);
    }

    // The server read the operation's path and parameters, kinds included.
    void checkRequest(const QString& name)
    {
        // The table is built anew here, so the expectation does not depend on anything the run may
        // have changed.
        const Op op = ops().value(name);
        QString why;
        // A failing QVERIFY2 returns from this helper only, not from the test that called it, so
        // the check belongs at the end of its caller.
        QVERIFY2(h.readAsSent(op, &why), qPrintable(why));
    }

    // Must run before the first row is added. The row values have to follow this order and have
    // exactly these types, and runRow fetches them by these names.
    void addColumns()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QJsonValue>("replyData");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonValue>("expected");
    }
    // The shared body of the three table-driven tests: it plays the reply, compares the kind of
    // outcome, then its value or its error, and last the request. Rows that fail are checked for
    // their request too, since the call was sent before the reply was refused.
    void runRow()
    {
        QFETCH(QString, op);
        QFETCH(QJsonValue, replyData);
        QFETCH(QString, kind);
        QFETCH(QJsonValue, expected);
        // Every row is a successful reply from the server, so a row that expects a failure gets it
        // from the client's handling of the data.
        QVERIFY2(runOp(op, DevReply::success(replyData)), qPrintable(outcome.text));
        // Compared before the branch, so a call that ended the other way is reported as such and
        // not as a differing value.
        QCOMPARE(outcome.kind, kind);
        if (kind == kOk) {
            // An Undefined expected value equals only Undefined, so the rows for changes would
            // fail if the call handed over even a JSON null.
            QCOMPARE(outcome.result, expected);
        } else {
            // The mapper's or parser's code, never the envelope's, and the expected text.
            QVERIFY(outcome.code != 200 && outcome.code != 0);
            // A row that gives a text demands exactly that text. A null, as the mapped failures
            // carry, asks only that the message is not empty.
            if (expected.isString()) QCOMPARE(outcome.text, expected.toString());
            else QVERIFY(!outcome.text.isEmpty());
        }
        checkRequest(op);
    }

private slots:
    // Qt Test calls this before the first case and runs no case if it fails. The other slots run
    // in declaration order, which is why the thread test has to stay directly below.
    void initTestCase()
    {
        QVERIFY(h.start());
    }

    // One instance, also when the first calls race from several threads (runs before any other
    // case touches the tool).
    void oneInstanceAcrossThreads()
    {
        // Every thread writes only its own slot, so no lock is needed. The slots start as null, so
        // a thread that stored nothing would add a second value to the set below.
        std::array<const Tool*, 16> got{};
        QList<QThread*> threads;
        for (int i = 0; i < int(got.size()); ++i) {
            // The index is captured by value because the loop changes it before the thread runs.
            threads << QThread::create([&got, i] { got[i] = &Tool::shareSeverManager(); });
        }
        // Started in a loop of their own, after all 16 exist, so that the first calls overlap as
        // much as possible.
        for (QThread* t : threads) t->start();
        for (QThread* t : threads) {
            // The wait must come before the slots are read: a finished thread's write is then
            // visible here. The limit turns a deadlock into a failure after five seconds.
            QVERIFY(t->wait(5000));
            // QThread::create leaves ownership with the caller.
            delete t;
        }
        QSet<const Tool*> seen(got.begin(), got.end());
        // The main thread's own call has to give the same address, so 17 pointers must collapse
        // into one.
        seen.insert(&Tool::shareSeverManager());
        QCOMPARE(seen.size(), 1);
    }

    // Changes: success with no value whatever the data holds (a text as data is sent as itself).
    void changes_data()
    {
        addColumns();
        // Undefined stands for no value at all, which is different from a JSON null when compared.
        const QJsonValue none(QJsonValue::Undefined);
        // Four operations with three replies each give 12 rows, named for example "revoke, empty".
        // The replies are wrapped in QJsonValue because Qt Test checks each value's type against
        // its column.
        for (const char* op : {"publish", "update keeping the range", "student state", "revoke"}) {
            QTest::addRow("%s, object", op) << QString(op) << QJsonValue(obj(R"({"rptSignDorId":9})")) << kOk << none;
            QTest::addRow("%s, not JSON", op) << QString(op) << QJsonValue("<html>") << kOk << none;
            QTest::addRow("%s, empty", op) << QString(op) << QJsonValue("") << kOk << none;
        }
    }
    void changes() { runRow(); }

    // Mapped calls: the whole data into the record; the check list only its "signDorPageList".
    void mapped_data()
    {
        addColumns();
        // The typed parameters turn objects and literals into QJsonValue, so each row matches the
        // column types without a cast.
        const auto ok = [](const char* name, const char* op, const QJsonValue& reply, const QJsonValue& expected) {
            QTest::newRow(name) << QString(op) << reply << kOk << expected;
        };
        // The expected value is null, so runRow accepts whatever non-empty text the failure
        // carries.
        const auto fail = [](const char* name, const char* op, const QJsonValue& reply) {
            QTest::newRow(name) << QString(op) << reply << kFail << QJsonValue();
        };
        // The page's counters arrive as numbers and are held as texts.
        ok("check list", "check list",
           obj(R"({"signDorPageList":{"pageNo":1,"pageSize":10,"total":23,"rows":[{"rptSignDorId":88,"dorStatus":1,
                   "classRangId":"301,302","signRate":"87.5","shouldSignCnt":"40"}]},"other":1})"),
           obj(R"({"pageNo":"1","pageSize":"10","total":"23","rows":[{"rptSignDorId":88,"dorStatus":1,
                   "classRangId":"301,302","signRate":87.5,"shouldSignCnt":40}]})"));
        // An empty page is still a page: the key is there, so the result is an empty record and
        // not a failure.
        ok("check list, page without rows", "check list", obj(R"({"signDorPageList":{}})"), QJsonObject{});
        // The rows sit at the top level here, but without the page key they are not taken as a
        // page. The list calls below differ: there a missing key gives an empty record.
        fail("check list without signDorPageList", "check list", obj(R"({"rows":[]})"));
        fail("check list, page not an object", "check list", obj(R"({"signDorPageList":[1]})"));
        fail("check list not JSON", "check list", "<html>");
        // The text "11" becomes the number 11 in the record, while counts that came as numbers
        // stay as they are.
        ok("academy sums", "academy sums",
           obj(R"({"signDorAcademySum":[{"orgId":"11","orgName":"计算机学院","signCnt":30,"leaveCnt":2}]})"),
           obj(R"({"signDorAcademySum":[{"orgId":11,"orgName":"计算机学院","signCnt":30,"leaveCnt":2}]})"));
        // The unknown key is dropped and the absent list stays absent, so the record reads back as
        // an empty object.
        ok("academy sums without list", "academy sums", obj(R"({"x":1})"), QJsonObject{});
        ok("class sums", "class sums", obj(R"({"signDorClassSum":[{"classId":301,"className":"软件2301","unSignCnt":3}]})"),
           obj(R"({"signDorClassSum":[{"classId":301,"className":"软件2301","unSignCnt":3}]})"));
        ok("class sums without list", "class sums", QJsonObject{}, QJsonObject{});
        // The text "5001" becomes a number. The second student has no sign id or time, and the
        // expected record has none either: absent fields are not filled with defaults.
        ok("class students", "class students",
           obj(R"({"signDorStdList":[{"stdId":10001,"signDorId":"5001","signStatus":1,"signDorTime":"2026-12-14 21:05:00"},
                   {"stdId":10002,"signStatus":0}]})"),
           obj(R"({"signDorStdList":[{"stdId":10001,"signDorId":5001,"signStatus":1,"signDorTime":"2026-12-14 21:05:00"},
                   {"stdId":10002,"signStatus":0}]})"));
        ok("class students without list", "class students", obj(R"({"other":[]})"), QJsonObject{});
        // A text of digits converts, as "5001" does above, but this one cannot, and one bad field
        // in one row fails the whole call.
        fail("class students, a state that is no number", "class students", obj(R"({"signDorStdList":[{"signStatus":"签到"}]})"));
        ok("today", "today",
           obj(R"({"stdSignDorList":[{"rptSignDorId":88,"signDorId":"5001","addressId":"6","beginTime":"2026-12-14 21:00:00",
                   "endTime":"2026-12-14 22:30:00","classRangId":"301,302","signStatus":0}]})"),
           obj(R"({"stdSignDorList":[{"rptSignDorId":88,"signDorId":5001,"addressId":6,"beginTime":"2026-12-14 21:00:00",
                   "endTime":"2026-12-14 22:30:00","classRangId":"301,302","signStatus":0}]})"));
        ok("today without list", "today", obj(R"({"x":null})"), QJsonObject{});
        fail("today not JSON", "today", "not json");
        // A list that is present with the wrong kind is a failure, unlike a list that is missing.
        fail("today, list not a list", "today", obj(R"({"stdSignDorList":{"a":1}})"));
        // A past check holds its ids, state and rate as texts.
        ok("history", "history",
           obj(R"({"stdSignDorHisList":[{"rptSignDorId":"87","signDorId":4990,"signStatus":1,"staffId":20001,
                   "classRangId":301,"signRate":92.5}]})"),
           obj(R"({"stdSignDorHisList":[{"rptSignDorId":87,"signDorId":"4990","signStatus":"1","staffId":"20001",
                   "classRangId":"301","signRate":"92.5"}]})"));
        ok("history without list", "history", QJsonObject{}, QJsonObject{});
        ok("questions", "questions",
           obj(R"({"questionList":[{"questionId":7,"questionType":1,"questionTitle":"宿舍楼几点关门?",
                   "optionList":[{"optionId":12,"optionContent":"22:30"}]}]})"),
           obj(R"({"questionList":[{"questionId":7,"questionType":1,"questionTitle":"宿舍楼几点关门?",
                   "optionList":[{"optionId":12,"optionContent":"22:30"}]}]})"));
        fail("questions not JSON", "questions", "{");
    }
    void mapped() { runRow(); }

    // Answers and the upload: the parsed JSON as it came; data that is not JSON fails.
    void parsed_data()
    {
        addColumns();
        // Takes the kind as a parameter because passing and failing rows share it. In failing rows
        // the last value is the error text, which runRow then compares exactly.
        const auto row = [](const char* name, const char* op, const QJsonValue& reply, const QString& kind,
                            const QJsonValue& expected) { QTest::newRow(name) << QString(op) << reply << kind << expected; };
        row("answer right", "answer", obj(R"({"isCorrect":1})"), kOk, obj(R"({"isCorrect":1})"));
        // The extra key survives, where a mapped call would have dropped it.
        row("answer wrong", "answer", obj(R"({"isCorrect":0,"x":"y"})"), kOk, obj(R"({"isCorrect":0,"x":"y"})"));
        row("answer with no pages", "answer with no pages", obj(R"({"isCorrect":0})"), kOk, obj(R"({"isCorrect":0})"));
        // The data need not be an object: a bare true is handed on as it is.
        row("answer, a bare value", "answer", QJsonValue(true), kOk, QJsonValue(true));
        row("answer not JSON", "answer", "<ok>", kFail, kFormat);
        // Empty data counts as not JSON here, while the calls in changes() succeed with it.
        row("answer empty", "answer", "", kFail, kFormat);
        row("upload", "upload", obj(R"({"path":"static/uploads/dorm/5001.jpeg"})"), kOk,
            obj(R"({"path":"static/uploads/dorm/5001.jpeg"})"));
        row("upload not JSON", "upload", "saved", kFail, kFormat);
        row("upload empty", "upload", "", kFail, kFormat);
    }
    void parsed() { runRow(); }

    // The photo goes as one file part beside the enciphered "para" text part.
    void uploadParts()
    {
        QVERIFY(runOp("upload", DevReply::success(obj(R"({"ok":1})"))));
        const std::optional<DevRequest> req = server.lastRequest(DormitoryPaths::kUpload);
        // Checked before the optional is read, since it is empty if no request reached this path.
        QVERIFY(req);
        QVERIFY(req->contentType.startsWith("multipart/form-data"));
        // "para" is the only text part, so the user and sign ids do not also travel as separate
        // form fields.
        QCOMPARE(req->form.keys(), QStringList{"para"});
        QCOMPARE(req->files.size(), 1);
        QCOMPARE(req->files.first().name, QStringLiteral("file0"));
        QCOMPARE(req->files.first().fileName, QStringLiteral("file0"));
        QCOMPARE(req->files.first().contentType, QStringLiteral("image/jpeg"));
        QCOMPARE(req->files.first().bytes, kPhoto);
        // The other calls are plain forms without files.
        QVERIFY(runOp("answer", DevReply::success(obj(R"({"isCorrect":1})"))));
        QVERIFY(server.lastRequest(DormitoryPaths::kAnswerQuestion)->files.isEmpty());
    }

    // No photo data: the failure comes before the call returns, and nothing is sent.
    void uploadWithoutData()
    {
        // Drops what earlier cases sent, so the count of zero below speaks for this call alone.
        server.clearRequests();
        // Reset by hand because the tool is called directly here and not through runOp.
        outcome = Outcome();
        Tool::shareSeverManager().studentSignDormitoryUploadServiceWithUserId(10001, 5001, QByteArray(), value(outcome),
                                                                            failed(outcome));
        // Checked before settle() on purpose: a callback that came later would still leave the
        // count at 0 here.
        QCOMPARE(outcome.callbacks, 1);
        QCOMPARE(outcome.kind, kFail);
        QCOMPARE(outcome.code, qint64(-1));
        QCOMPARE(outcome.text, QStringLiteral("图片为空，请重新选择图片"));
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requests().size(), 0);
        // Counted again after settling, to catch a second callback for the same call.
        QCOMPARE(outcome.callbacks, 1);
    }

    // The request core's failures reach the caller unchanged, on every kind of call.
    void serverFailuresPassThrough_data()
    {
        QTest::addColumn<QString>("op");
        // Covers each way a reply is handled: no value (revoke), a mapped record (check list,
        // today), parsed JSON (answer) and parsed JSON after a file upload.
        for (const char* op : {"revoke", "check list", "today", "answer", "upload"}) QTest::newRow(op) << QString(op);
    }
    void serverFailuresPassThrough()
    {
        QFETCH(QString, op);
        ServiceOps::checkFailurePassesThrough(h, ops().value(op), 5001, QStringLiteral("不在签到时间内"));
    }

    // An ended session calls neither callback; the session-end notice goes out instead.
    void sessionEndCallsNeither()
    {
        // The 403 reply is what ends the session here, so unlike the failures above it must not
        // reach the failure callback.
        QVERIFY(h.endsSessionQuietly(ops().value("today"), DevReply::failure(403, QStringLiteral("无权访问"))));
    }

};

// The class uses Q_OBJECT inside a .cpp, so its moc output has to be included after the class
// definition, or the build lacks the meta-object code.
SA_TEST_MAIN(TstDormService)
#include "tst_dorm_service.moc"
