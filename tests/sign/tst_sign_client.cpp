// The sign-in client against the devserver library: for every operation the path the server
// received, the deciphered parameters with their JSON types, and a scripted reply read into
// the result or a failure; the reading rules (missing key, missing required field, the record
// call's success without a record, unmapped replies that are not JSON), the optional class of
// operation 24, the root path of the menu call, the session end and the uploads' data test.
// Then the models with the server's drifting types.
#include "support/CallOutcome.h"
#include "support/ServiceOps.h"
#include "support/TestSupport.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "devserver/DevServer.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/notification/NotificationCenter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QSignalSpy>

namespace {

using Tool = SignInSearchByStudnetHttpTool;
using TestSupport::obj;

using CallOutcome::Outcome;
using CallOutcome::failed;
using CallOutcome::model;
using CallOutcome::value;

using Runner = std::function<void(Outcome&)>;
using ServiceOps::Op;

// The length is given by hand: 4 bytes, 11 characters of text and the literal's closing null make
// 16. A changed text needs a new length, since a larger one would read past the literal.
// operations() compares all 16 bytes with the part the server received.
const QByteArray kPhoto("\xff\xd8\xff\xe0 jpeg bytes", 16);

// Used both as the argument of operation 13 and as the parameter expected from it. The second
// entry has no "answer" key, so the check also shows that the list is sent as given, with no key
// filled in.
QJsonArray answers()
{
    return QJsonArray{QJsonObject{{"questionId", 7}, {"answer", "12,9"}}, QJsonObject{{"questionId", 8}}};
}
// The list of operation 15, again both sent and expected. The two entries differ in id and status,
// so a swapped or repeated entry would show.
QJsonArray updList()
{
    return QJsonArray{QJsonObject{{"stdPlanId", 900}, {"signStatus", 1}}, QJsonObject{{"stdPlanId", 901}, {"signStatus", 3}}};
}

// Drops one leading slash and leaves other paths alone: "/a/b" becomes "a/b" and "a/b" stays. The
// server records its paths without that slash, so an expected path must lose it before the two are
// compared.
QString rel(const QString& path) { return path.startsWith('/') ? path.mid(1) : path; }

// All 25 operations with fixed arguments and the parameters the server must read.
QMap<QString, Op> ops()
{
    using namespace SignInPaths;
    // The keys do double duty: they name the operation and are the beginnings of the row names
    // that opFor matches. A new key must therefore not be the start of a row meant for another
    // operation, unless a longer key matches that row.
    QMap<QString, Op> c;
    // This path constant begins with a slash, so it goes through rel(); otherwise the request
    // would not be found under it.
    c["01 menu"] = {rel(kSysUserMenuApp), obj(R"({"userId":10001})"),
                    [](Outcome& o) { Tool::getSysUserMenuAppWithuserId(10001, model<SysUserMenuDetail>(o), failed(o)); }};
    c["02 sysPara"] = {kSysPara, obj(R"({"paraCd":"SIGN_DORM_IS_FACE","schoolId":1001})"), [](Outcome& o) {
                           Tool::getUserSysParaRadiusValueWithParaCd("SIGN_DORM_IS_FACE", 1001, model<SignRadiusDTO>(o), failed(o));
                       }};
    // The call has no arguments, so the server must read an empty object as its parameters.
    c["03 banners"] = {kBannerList, QJsonObject{}, [](Outcome& o) { Tool::getLunBoFromServerWithSuccess(model<LunBoImgvList>(o), failed(o)); }};
    c["04 term"] = {kTermCurrent, obj(R"({"schoolId":1001})"),
                    [](Outcome& o) { Tool::getSchoolCurrentTermFromServerWithSchoolId(1001, model<CurTerm>(o), failed(o)); }};
    // This call hands over a list and not a single record, so the callback fills the outcome by
    // hand: it counts the call, marks the success and turns the list back into JSON for the
    // comparison.
    c["05 places"] = {kAddress, obj(R"({"schoolId":1001})"), [](Outcome& o) {
                          Tool::getSchoolAdressInfomationFromServerWithSchoolId(
                              1001,
                              [&o](const QList<Location>& list) {
                                  ++o.callbacks;
                                  o.kind = "success";
                                  o.result = Location::toJsonArray(list);
                              },
                              failed(o));
                      }};
    c["06 tree"] = {kSchoolTree, obj(R"({"schoolId":1001,"userId":20001})"),
                    [](Outcome& o) { Tool::getSchoolTreeWithSchoolId(1001, 20001, model<SchoolBO>(o), failed(o)); }};
    c["07 record"] = {kStdWholeInfo, obj(R"({"stdId":501})"), [](Outcome& o) {
                          Tool::getStdWholeInfoWithStdId(
                              501,
                              [&o](const std::optional<StdInfoDetail>& r) {
                                  // The record is optional even on success. Without one the result
                                  // is a JSON null while the kind stays "success", which is what
                                  // the "07 record without ..." rows expect.
                                  ++o.callbacks;
                                  o.kind = "success";
                                  o.result = r ? QJsonValue(r->toJsonObject()) : QJsonValue();
                              },
                              failed(o));
                      }};
    c["08 today"] = {kStdSignDetail, obj(R"({"stdId":501})"), [](Outcome& o) {
                         Tool::studentTodayClassSigngetStdSignDetailWithstdId(501, model<StdCourseTodayCheckDTO>(o), failed(o));
                     }};
    // No model here: the value under the reply's key is handed on as raw JSON, whatever its
    // entries are.
    c["09 before"] = {kStdSignDetailBefore, obj(R"({"stdId":501})"),
                      [](Outcome& o) { Tool::studentGetStdSignDetailBeforeWithStdId(501, value(o), failed(o)); }};
    c["10 course sums"] = {kStdCourseSum, obj(R"({"stdId":501,"termId":31})"), [](Outcome& o) {
                               Tool::studentHisClassSignGetStdCourseSumWithStdId(501, 31, model<StdTeamCourseList>(o), failed(o));
                           }};
    c["11 course lessons"] = {kStdCourseDetail, obj(R"({"stdId":501,"termId":31,"courseId":301})"), [](Outcome& o) {
                                  Tool::studentHisClassSignGetStdCourseDetailWithStdId(501, 31, 301, model<StdTeamCourseAllTimesList>(o),
                                                                                     failed(o));
                              }};
    c["12 questions"] = {kRandomQuestion, obj(R"({"stdPlanId":900,"signType":2})"), [](Outcome& o) {
                             Tool::studentTodaySignGetRandomQuestionWithStdPlanId(900, 2, model<StdQuestionTopic>(o), failed(o));
                         }};
    // The answer list is added in code so that the expected parameters and the call take it from
    // the same answers().
    QJsonObject answerParams = obj(R"({"stdPlanId":900,"signType":1})");
    answerParams.insert("answerList", answers());
    c["13 answer"] = {kAnswerQuestion, answerParams, [](Outcome& o) {
                          Tool::studentTodaySignServerWithStdPlanId(900, 1, answers(), model<StdSignSendAnswerResult>(o), failed(o));
                      }};
    // The photo is no parameter: the expected object holds the three ids and numbers only.
    // operations() checks the photo as a separate file part.
    c["14 face upload"] = {kStdCourseSignUpload, obj(R"({"userId":10001,"stdPlanId":900,"signType":1})"), [](Outcome& o) {
                               Tool::uploadStudentTodaySignServerTheTopicWithUserId(10001, 900, 1, kPhoto, value(o), failed(o));
                           }};
    // As with the answers, the nested list is inserted from updList(), so both sides stay equal
    // when it changes.
    QJsonObject batch = obj(R"({"userId":20001})");
    batch.insert("updList", updList());
    c["15 batch"] = {kUpdateSignStatusBatch, batch,
                     [](Outcome& o) { Tool::studentTodaySignServerTheTopicWithUserId(20001, updList(), value(o), failed(o)); }};
    c["16 trial upload"] = {kSignTestUpload, obj(R"({"userId":10001})"),
                            [](Outcome& o) { Tool::uploadTestFacePPServerWithUserId(10001, kPhoto, value(o), failed(o)); }};
    c["17 tch today"] = {kTchCourseSum, obj(R"({"tchId":7001})"), [](Outcome& o) {
                             Tool::tchSearchTodaySignInFromServerWithStdTchId(7001, model<TchCourseSumList>(o), failed(o));
                         }};
    c["18 tch classes"] = {kTchCourseClassSum, obj(R"({"tchId":7001,"dayNumId":44})"), [](Outcome& o) {
                               Tool::tchTodaySignGetTchCourseClassSumWithTchId(7001, 44, model<TchCourseClassSumList>(o), failed(o));
                           }};
    // Four numbers with different values, so that two swapped arguments cannot give the expected
    // parameters.
    c["19 tch students"] = {kTchStdSignDetail, obj(R"({"tchId":7001,"dayNumId":44,"classId":61,"signStatus":9})"), [](Outcome& o) {
                                Tool::tchTodaySignGetStdSignDetailWithTchId(7001, 44, 61, 9, model<TchStdSignDetailList>(o), failed(o));
                            }};
    c["20 ranges"] = {kTchCourseRangeSum, obj(R"({"tchId":7001,"termId":31})"), [](Outcome& o) {
                          Tool::tchHisSignGetTchCourseRangeSumWithTchId(7001, 31, model<TchCourseRangeList>(o), failed(o));
                      }};
    // classRangeId is text, "88", while the ids beside it are numbers. The comparison looks at
    // JSON types, so sending 88 as a number would not match.
    c["21 range lessons"] = {kTchCourseRangeTermNumSum, obj(R"({"tchId":7001,"termId":31,"courseId":301,"classRangeId":"88"})"),
                             [](Outcome& o) {
                                 Tool::tchHisGetTchCourseRangeTermNumSumWithTchId(7001, 31, 301, "88", model<TchCourseRangeTermNumList>(o),
                                                                                failed(o));
                             }};
    // tchCourseNumId stands between the course and the range in the call. Its 5 must arrive as a
    // number and the range's "88" as text.
    c["22 lesson detail"] = {kSignDetailByTchCourseNum,
                             obj(R"({"tchId":7001,"termId":31,"courseId":301,"tchCourseNumId":5,"classRangeId":"88"})"), [](Outcome& o) {
                                 Tool::tchHisSignGetSignDetailByTchCourseNumWithTchId(7001, 31, 301, 5, "88",
                                                                                    model<TchSignDetailCourseList>(o), failed(o));
                             }};
    c["23 range classes"] = {kTchCourseRangeClassSum, obj(R"({"tchId":7001,"termId":31,"courseId":301,"classRangeId":"88"})"),
                             [](Outcome& o) {
                                 Tool::tchHisSignGetTchCourseRangeClassSumWithTchId(7001, 31, 301, "88", model<TchCourseRangeClassList>(o),
                                                                                  failed(o));
                             }};
    // Same path as the next entry, here with a class: 61 must arrive as classId, before the status
    // 9 in the call.
    c["24 class students"] = {kTchCourseRangeClassStdSum,
                              obj(R"({"tchId":7001,"termId":31,"courseId":301,"classId":61,"signStatus":9,"classRangeId":"88"})"),
                              [](Outcome& o) {
                                  Tool::tchHisSignGetTchCourseRangeClassStdSumWithTchId(7001, 31, 301, 61, 9, "88",
                                                                                      model<TchSignInSumByStdSearchList>(o), failed(o));
                              }};
    // With std::nullopt the classId key must be left out altogether; a null or a 0 in its place
    // would not match the expected object.
    c["24 without class"] = {kTchCourseRangeClassStdSum,
                             obj(R"({"tchId":7001,"termId":31,"courseId":301,"signStatus":9,"classRangeId":"88"})"), [](Outcome& o) {
                                 Tool::tchHisSignGetTchCourseRangeClassStdSumWithTchId(7001, 31, 301, std::nullopt, 9, "88",
                                                                                     model<TchSignInSumByStdSearchList>(o), failed(o));
                             }};
    // Here 501 is the student and goes out as stdId; the call sends no classId.
    c["25 student lessons"] = {kSignDetailByStdId,
                               obj(R"({"tchId":7001,"termId":31,"courseId":301,"stdId":501,"signStatus":9,"classRangeId":"88"})"),
                               [](Outcome& o) {
                                   Tool::tchHisSignGetSignDetailByStdIdWithTchId(7001, 31, 301, 501, 9, "88",
                                                                               model<TchGetSignStdDetailList>(o), failed(o));
                               }};
    return c;
}

using ServiceOps::kFail;
using ServiceOps::kOk;
// The one text for each reply that cannot be read. unreadableReplies() compares it in full, so a
// changed wording in the client has to be changed here too.
const QString kFormat = QStringLiteral("获取个人信息失败，服务端返回数据格式错误");


} // namespace

// Every test works on the one harness h and reads what happened from its outcome and from the
// server's recorded requests. A test that calls the client directly, not through h, has to clear
// both first. The operations and the unreadable replies are tables over ops(); the model checks at
// the end need no server.
class TstCourseSignClient : public QObject {
    Q_OBJECT
    ServiceOps::Harness h;
    // server and outcome are only other names for parts of h. Members are initialised in the order
    // they are declared, so h has to stay above them.
    DevServer& server = h.server;
    Outcome& outcome = h.outcome;

    // The operation of a table row: the longest operation name the row's name starts with.
    static QString opFor(const QString& row)
    {
        // For "07 record without stdInfo" only the key "07 record" fits, so the row runs that
        // operation with its own reply. The longest fit wins, in case one key is ever the start of
        // another. When no key fits, the result is empty.
        QString best;
        // keys() gives a list of its own, so the loop does not depend on the temporary map that
        // ops() returned.
        for (const QString& key : ops().keys()) {
            if (row.startsWith(key) && key.size() > best.size()) best = key;
        }
        return best;
    }

    // Gives false for a row that belongs to no operation, before anything is sent. A mistyped row
    // name thus fails its test instead of running an empty operation.
    bool runOp(const QString& row, const DevReply& reply, int expectRequests = 1)
    {
        const QString name = opFor(row);
        return !name.isEmpty() && h.run(ops().value(name), reply, expectRequests);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(h.start());
    }

    // Each operation: the path and typed parameters the server read, and a reply read as the
    // operation's result.
    void operations_data()
    {
        // The two data columns are QJsonValue because a reply or a result may be an object, an
        // array, a plain value, a null or undefined.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QJsonValue>("replyData");
        QTest::addColumn<QJsonValue>("expected");
        // The name is written twice, as the row's title and as the "op" column, since the test
        // body reads only the column.
        const auto row = [](const char* op, const QJsonValue& reply, const QJsonValue& expected) {
            QTest::newRow(op) << QString(op) << reply << expected;
        };
        // The result is the object inside "appMenu". The nested entry must keep just the keys it
        // was sent with, so fields the server left out do not appear.
        row("01 menu", obj(R"({"appMenu":{"menuId":1,"menuName":"首页","nextLevelList":[{"menuId":2,"menuSign":"34"}]}})"),
            obj(R"({"menuId":1,"menuName":"首页","nextLevelList":[{"menuId":2,"menuSign":"34"}]})"));
        row("02 sysPara", obj(R"({"sysPara":{"paraId":3,"paraCd":"SIGN_DORM_IS_FACE","paraValue":"1"}})"),
            obj(R"({"paraId":3,"paraCd":"SIGN_DORM_IS_FACE","paraValue":"1"})"));
        row("03 banners", obj(R"({"sysBannerList":[{"bannerId":1,"imgUrl":"a.png"}]})"),
            obj(R"({"sysBannerList":[{"bannerId":1,"imgUrl":"a.png"}]})"));
        row("04 term", obj(R"({"termInfo":{"schoolId":1001,"termId":31,"termName":"2026春","beginTime":"2026-02-20","endTime":"2026-07-10"}})"),
            obj(R"({"schoolId":1001,"termId":31,"termName":"2026春","beginTime":"2026-02-20","endTime":"2026-07-10"})"));
        // A place that is not an object is left out; the others keep the server's order.
        row("05 places", obj(R"({"addressList":[{"addressId":2,"addressMatchRadii":150.5},"x",{"addressId":1}]})"),
            QJsonArray{obj(R"({"addressId":2,"addressMatchRadii":150.5})"), obj(R"({"addressId":1})")});
        // A missing list is read as an empty list and is a success, unlike the sysPara call, which
        // fails without its key.
        row("05 places without list", obj(R"({"other":1})"), QJsonArray{});
        row("06 tree", obj(R"({"schoolTree":{"schoolId":1001,"schoolName":"江城理工大学"}})"),
            obj(R"({"schoolId":1001,"schoolName":"江城理工大学"})"));
        // Two levels are taken off, stdWholeInfo and then stdInfo, and only the inner record is
        // handed over.
        row("07 record", obj(R"({"stdWholeInfo":{"stdInfo":{"stdId":501,"stdName":"李小明","className":"软件2301"}}})"),
            obj(R"({"stdId":501,"stdName":"李小明","className":"软件2301"})"));
        // The record call gives success without a record when a level is missing or does not map.
        row("07 record without stdInfo", obj(R"({"stdWholeInfo":{}})"), QJsonValue());
        row("07 record without stdWholeInfo", obj(R"({"x":1})"), QJsonValue());
        // "abc" cannot be read as the number stdId. For this call that means no record, not a
        // failure; data that is no JSON at all still fails, as the "record not JSON" row shows.
        row("07 record that does not map", obj(R"({"stdWholeInfo":{"stdInfo":{"stdId":"abc"}}})"), QJsonValue());
        row("08 today", obj(R"({"stdSignDetailList":[{"stdPlanId":900,"courseName":"高等数学","firstBeginTime":"2026-03-02 07:50:00"}]})"),
            obj(R"({"stdSignDetailList":[{"stdPlanId":900,"courseName":"高等数学","firstBeginTime":"2026-03-02 07:50:00"}]})"));
        // An object, a number and a text in one array come through unchanged and in order, because
        // the entries are not mapped.
        row("09 before", obj(R"({"stdSignDetailBeforeList":[{"a":1},2,"x"]})"), QJsonArray{obj(R"({"a":1})"), 2, "x"});
        // Without the key the call succeeds with an undefined value. A JSON null would not compare
        // equal to it.
        row("09 before without key", obj(R"({"x":1})"), QJsonValue(QJsonValue::Undefined));
        // shouldSignCnt and signRate are text in this model and signCnt is a number, so "16" must
        // not come back as 16.
        row("10 course sums", obj(R"({"stdCourseSumList":[{"courseId":301,"shouldSignCnt":"16","signCnt":12,"signRate":"75.0"}]})"),
            obj(R"({"stdCourseSumList":[{"courseId":301,"shouldSignCnt":"16","signCnt":12,"signRate":"75.0"}]})"));
        row("11 course lessons", obj(R"({"stdCourseDetailList":[{"stdCourseNumId":2,"signStatus":1}]})"),
            obj(R"({"stdCourseDetailList":[{"stdCourseNumId":2,"signStatus":1}]})"));
        row("12 questions",
            obj(R"({"questionList":[{"questionId":7,"questionType":1,"questionTitle":"Q","optionList":[{"optionId":12,"optionContent":"A"}]}]})"),
            obj(R"({"questionList":[{"questionId":7,"questionType":1,"questionTitle":"Q","optionList":[{"optionId":12,"optionContent":"A"}]}]})"));
        row("13 answer", obj(R"({"answerResult":{"isCorrect":1,"stdSignDetail":{"stdPlanId":900,"firstSignTime":"2026-03-02 07:55:00"}}})"),
            obj(R"({"isCorrect":1,"stdSignDetail":{"stdPlanId":900,"firstSignTime":"2026-03-02 07:55:00"}})"));
        row("14 face upload", obj(R"({"path":"static/uploads/1.jpeg"})"), obj(R"({"path":"static/uploads/1.jpeg"})"));
        // The data need not be an object: a bare true is valid JSON and is handed on as it is,
        // like the 1 of the trial upload below.
        row("15 batch", QJsonValue(true), QJsonValue(true));
        row("16 trial upload", QJsonValue(1), QJsonValue(1));
        row("17 tch today", obj(R"({"tchCourseSumList":[{"dayNumId":44,"signRate":"80.5","shouldSignCnt":40}]})"),
            obj(R"({"tchCourseSumList":[{"dayNumId":44,"signRate":"80.5","shouldSignCnt":40}]})"));
        row("18 tch classes", obj(R"({"tchCourseClassSumList":[{"classId":61,"signRate":"90"}]})"),
            obj(R"({"tchCourseClassSumList":[{"classId":61,"signRate":"90"}]})"));
        row("19 tch students", obj(R"({"stdSignDetailList":[{"stdPlanId":900,"signStatus":2}]})"),
            obj(R"({"stdSignDetailList":[{"stdPlanId":900,"signStatus":2}]})"));
        row("20 ranges", obj(R"({"tchCourseRangeSumList":[{"classRangeId":"88","courseId":301}]})"),
            obj(R"({"tchCourseRangeSumList":[{"classRangeId":"88","courseId":301}]})"));
        row("21 range lessons", obj(R"({"tchCourseRangeTermNumSumList":[{"tchCourseNumId":5}]})"),
            obj(R"({"tchCourseRangeTermNumSumList":[{"tchCourseNumId":5}]})"));
        // stdCourseNumId is text in this model: a number is read as its text.
        row("22 lesson detail", obj(R"({"signDetailByTchCourseNumList":[{"stdCourseNumId":17,"stdPlanId":900}]})"),
            obj(R"({"signDetailByTchCourseNumList":[{"stdCourseNumId":"17","stdPlanId":900}]})"));
        row("23 range classes", obj(R"({"tchCourseRangeClassSumList":[{"classId":61,"signRate":"66.7"}]})"),
            obj(R"({"tchCourseRangeClassSumList":[{"classId":61,"signRate":"66.7"}]})"));
        // The student rate comes as a number and is held as text.
        row("24 class students", obj(R"({"tchCourseRangeClassStdSumList":[{"stdId":501,"signRate":87.5}]})"),
            obj(R"({"tchCourseRangeClassStdSumList":[{"stdId":501,"signRate":"87.5"}]})"));
        // An empty list must stay in the record as an empty list, not vanish like a missing key.
        row("24 without class", obj(R"({"tchCourseRangeClassStdSumList":[]})"), obj(R"({"tchCourseRangeClassStdSumList":[]})"));
        row("25 student lessons", obj(R"({"getSignDetailByStdList":[{"stdCourseNumId":17,"tchName":"王芳"}]})"),
            obj(R"({"getSignDetailByStdList":[{"stdCourseNumId":17,"tchName":"王芳"}]})"));
    }
    void operations()
    {
        QFETCH(QString, op);
        QFETCH(QJsonValue, replyData);
        QFETCH(QJsonValue, expected);
        // If the run itself fails, the outcome's text is printed. The kind is checked before the
        // result, so a failure callback is reported as such and not as a wrong value.
        QVERIFY2(runOp(op, DevReply::success(replyData)), qPrintable(outcome.text));
        QCOMPARE(outcome.kind, kOk);
        QCOMPARE(outcome.result, expected);
        // The reply is scripted, so a right result says nothing about the request. This compares
        // what the server read with the operation's expected parameters, and the reason for a
        // mismatch ends up in why.
        const Op spec = ops().value(opFor(op));
        QString why;
        QVERIFY2(h.readAsSent(spec, &why), qPrintable(why));
        const std::optional<DevRequest> req = server.lastRequest(spec.path);
        // The two uploads are told from the other operations by their path. They must send exactly
        // one part with this name and type and the photo's bytes unchanged; all the others must
        // send no file.
        if (spec.path.contains("/upload/image/")) {
            QCOMPARE(req->files.size(), 1);
            QCOMPARE(req->files.first().name, QStringLiteral("file0"));
            QCOMPARE(req->files.first().contentType, QStringLiteral("image/jpeg"));
            QCOMPARE(req->files.first().bytes, kPhoto);
        } else {
            QVERIFY(req->files.isEmpty());
        }
    }

    // Replies that cannot be read: the mapper's code (never 200) and the one format text.
    void unreadableReplies_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("dataText");
        // The data is given as plain text and not as parsed JSON, so that a row can hold text no
        // JSON parser accepts.
        const auto row = [](const char* name, const char* op, const QString& data) { QTest::newRow(name) << QString(op) << data; };
        row("sysPara without key", "02 sysPara", R"({"other":{}})");
        // Only termName is missing. The other four fields are there, so the failure can only come
        // from the required name.
        row("term without termName", "04 term", R"({"termInfo":{"schoolId":1001,"termId":31,"beginTime":"a","endTime":"b"}})");
        row("menu not JSON", "01 menu", "<html>");
        row("whole model not JSON", "08 today", "not json");
        // This is valid JSON, but the list key holds an object. A wrong shape fails the call just
        // as unparsable text does.
        row("whole model wrong list", "08 today", R"({"stdSignDetailList":{"a":1}})");
        // A count is a number in the teacher's model, so "many" in one entry fails the whole list.
        // A rate would not, because rates are text; see driftingModels().
        row("count that is not a number fails its list", "17 tch today", R"({"tchCourseSumList":[{"signCnt":"many"}]})");
        row("answer without isCorrect", "13 answer", R"({"answerResult":{"stdSignDetail":{"stdPlanId":900}}})");
        // The field is there but "yes" is no number. A required field that cannot be read fails
        // like a missing one.
        row("answer with unreadable isCorrect", "13 answer", R"({"answerResult":{"isCorrect":"yes"}})");
        row("places not JSON", "05 places", "[1,");
        row("record not JSON", "07 record", "{");
        row("before not JSON", "09 before", "nope");
        row("before empty", "09 before", "");
        row("batch not JSON", "15 batch", "{x}");
        row("face upload empty", "14 face upload", "");
        row("trial upload not JSON", "16 trial upload", "<ok>");
    }
    void unreadableReplies()
    {
        QFETCH(QString, op);
        QFETCH(QString, dataText);
        // A text value is sent as the data text itself, enciphered.
        QVERIFY(runOp(op, DevReply::success(QJsonValue(dataText))));
        QCOMPARE(outcome.kind, kFail);
        QCOMPARE(outcome.text, kFormat);
        // The exact code is left open. It must differ from 200 and 0, so that a failed reading is
        // not reported with a success code.
        QVERIFY(outcome.code != 200 && outcome.code != 0);
    }

    // The request core's failures reach the caller unchanged.
    void serverFailuresPassThrough()
    {
        // The server's own code and text must arrive, not the format text that unreadable replies
        // give.
        ServiceOps::checkFailurePassesThrough(h, ops().value("12 questions"), 5001, QStringLiteral("不在签到时间内"));
    }

    // An ended session calls neither callback; the session-end notice goes out instead.
    void sessionEndCallsNeither()
    {
        // The 401 reply is what ends the session here. The answer call is used, so a student's
        // answer must also stay without either callback.
        QVERIFY(h.endsSessionQuietly(ops().value("13 answer"), DevReply::failure(401, QStringLiteral("令牌过期"))));
    }

    // Both uploads test the data first: without it the failure comes before the call returns and
    // nothing is sent; with it one part goes (see operations()).
    void uploadsWithoutData_data()
    {
        QTest::addColumn<bool>("trial");
        QTest::newRow("course face photo") << false;
        QTest::newRow("trial photo") << true;
    }
    void uploadsWithoutData()
    {
        QFETCH(bool, trial);
        // This test calls the client directly, without the harness's run, so it clears the
        // recorded requests and the outcome itself. Leftovers from an earlier test would spoil
        // both counts below.
        server.clearRequests();
        outcome = Outcome();
        if (trial) {
            Tool::uploadTestFacePPServerWithUserId(10001, QByteArray(), value(outcome), failed(outcome));
        } else {
            Tool::uploadStudentTodaySignServerTheTopicWithUserId(10001, 900, 2, QByteArray(), value(outcome), failed(outcome));
        }
        // No event loop has run since the call, so a count of 1 means the failure callback came
        // from inside it. A caller must be ready for that, for example by setting up its state
        // before the call.
        QCOMPARE(outcome.callbacks, 1);   // before the call returned
        QCOMPARE(outcome.kind, kFail);
        // The code -1 is given by the client itself, as no server reply is involved.
        QCOMPARE(outcome.code, qint64(-1));
        QCOMPARE(outcome.text, QStringLiteral("图片为空，请重新选择图片"));
        // A later request reaches the server alone.
        QVERIFY(runOp("03 banners", DevReply::success(QJsonObject{})));
        // An upload that still went out beside the banner call would make this 2.
        QCOMPARE(server.requests().size(), 1);
    }

    // The menu call's path from the server's root reaches the same server path as the others,
    // also under a base URL with a folder of its own.
    void menuPathFromTheRoot()
    {
        // The constant holds the whole path from the root, first folder included, because a path
        // with a leading slash replaces the base URL's own folder instead of being added to it.
        QCOMPARE(SignInPaths::kSysUserMenuApp, QStringLiteral("/velmora-webapp/app/service/sysUserService/getSysUserMenuApp"));
        QVERIFY(runOp("01 menu", DevReply::success(obj(R"({"appMenu":{"menuId":1}})"))));
        // Written out in full rather than through rel(), so the test does not depend on the helper
        // the operation table uses.
        QCOMPARE(server.requests().first().path, QStringLiteral("velmora-webapp/app/service/sysUserService/getSysUserMenuApp"));
    }

    // The models where the server's types drift, read from the shapes it sends.
    void driftingModels()
    {
        // A rate that is not a number never fails a list: rates are text.
        auto classes = TchCourseRangeClassList::fromJson(
            R"({"tchCourseRangeClassSumList":[{"classId":61,"signRate":"--"},{"classId":62,"signRate":12.25}]})");
        QVERIFY(classes);
        QCOMPARE(classes->tchCourseRangeClassSumList->at(0).signRate, QStringLiteral("--"));
        // A number becomes its plain text, 12.25 to "12.25", while the "--" of the first entry is
        // kept as it came.
        QCOMPARE(classes->tchCourseRangeClassSumList->at(1).signRate, QStringLiteral("12.25"));
        auto students = TchSignInSumByStdSearchList::fromJson(R"({"tchCourseRangeClassStdSumList":[{"signRate":"n/a"},{"signRate":100}]})");
        QVERIFY(students);
        // A whole number gets no decimals: 100 is held as "100". The "n/a" beside it does not stop
        // the list from being read.
        QCOMPARE(students->tchCourseRangeClassStdSumList->at(1).signRate, QStringLiteral("100"));
        // shouldSignCnt is text for the student's course sums, a number for the teacher's.
        auto course = StdTeamStdCourseDetailDTO::fromJson(R"({"shouldSignCnt":"共16次","signCnt":"12"})");
        QVERIFY(course);
        // The text is kept whole, with no attempt to take the 16 out of it.
        QCOMPARE(course->shouldSignCnt, QStringLiteral("共16次"));
        // In the same record signCnt is a number, so the text "12" is turned into 12.
        QCOMPARE(course->signCnt, qint64(12));
        // The teacher's model has the same key as a number and cannot read this text. The two
        // field types must not be made the same: text would change the teacher's counts, and a
        // number would fail the student's list.
        QVERIFY(!TchCourseSumDetail::fromJson(R"({"shouldSignCnt":"共16次"})"));
        // stdCourseNumId: text in the lesson detail, a number elsewhere.
        QCOMPARE(TchSignDetaiCourseDetail::fromJson(R"({"stdCourseNumId":"第3次"})")->stdCourseNumId, QStringLiteral("第3次"));
        // The same text that the lesson detail accepts fails here, as this model holds the key as
        // a number.
        QVERIFY(!TchGetSignStdDetail::fromJson(R"({"stdCourseNumId":"第3次"})"));
        // Numeric text is still fine for a number field: "4" is read as 4.
        QCOMPARE(StdTeamCourseTimesDetailDTO::fromJson(R"({"stdCourseNumId":"4"})")->stdCourseNumId, qint64(4));
        // The answer result: isCorrect required; an unreadable sign record is dropped, the
        // outcome kept.
        ModelError err;
        QVERIFY(!StdSignSendAnswerResult::fromJson(R"({"stdSignDetail":{}})", &err));
        // The code tells an absent required field from one that is present but cannot be read.
        QCOMPARE(err.code, ModelErrorCode::MissingField);
        auto result = StdSignSendAnswerResult::fromJson(R"({"isCorrect":0,"stdSignDetail":{"stdPlanId":"x"}})");
        // The nested stdPlanId "x" is no number, so the sign record cannot be read. That costs
        // only the record: the result itself is still there with its isCorrect.
        QVERIFY(result);
        // 0 is a value like any other and must not be treated as a missing field.
        QCOMPARE(result->isCorrect, qint64(0));
        QVERIFY(!result->stdSignDetail);
        auto right = StdSignSendAnswerResult::fromJson(
            R"({"isCorrect":1,"stdSignDetail":{"stdPlanId":900,"firstSignTime":"2026-03-02 07:55:00","lastDealStatusUrl":"u"}})");
        // Both levels are checked before the lines below reach into them, as a missing record
        // would make those reads undefined.
        QVERIFY(right && right->stdSignDetail);
        QCOMPARE(right->stdSignDetail->firstSignTime, QStringLiteral("2026-03-02 07:55:00"));
        QCOMPARE(right->stdSignDetail->lastDealStatusUrl, QStringLiteral("u"));
        // The current term: every field required.
        QVERIFY(CurTerm::fromJson(R"({"schoolId":1,"termId":2,"termName":"t","beginTime":"b","endTime":"e"})"));
        // Only endTime is left out here, and that is enough to lose the whole term.
        QVERIFY(!CurTerm::fromJson(R"({"schoolId":1,"termId":2,"termName":"t","beginTime":"b"})"));
        // A question without a type or options still reads.
        auto topic = StdQuestionTopic::fromJson(R"({"questionList":[{"questionId":1,"questionTitle":"无选项"}]})");
        QVERIFY(topic);
        // The absent type stays empty instead of becoming 0, so code that uses a question must
        // test the type and the options before reading them.
        QVERIFY(!topic->questionList->first().questionType);
        QVERIFY(!topic->questionList->first().optionList);
    }
};

SA_TEST_MAIN(TstCourseSignClient)
#include "tst_sign_client.moc"
