// The enrollment and bed-allocation calls as the server sees them (path and deciphered
// parameters), how replies map onto the records (required fields anywhere fail the whole
// reply), the photo upload, and the academy row's colours.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "devserver/DevServer.h"
#include "dorm/allocation/BedAllocationHttpTool.h"
#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "enrollment/staff/LeaderNewsStuInfoOrangeDetailCell.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
using Beds = BedAllocationHttpTool;
namespace BP = BedAllocationPaths;
namespace BX = BedAllocationTexts;
using TestSupport::obj;
using WNews = WelcomeNewsHttpTool;
namespace P = WelcomeNewsPaths;
namespace X = WelcomeNewsTexts;

// One row of the table that wireFormat, confirmingCalls and parseFailures share. Those tests carry
// only a row index in their data, so a call added to the table gets its wire check at once, and
// the other two find their rows by path.
struct WireCase {
    const char* name;
    // Serves both to install the server's handler and to look up the recorded request. It is not
    // unique: the room, statistics, search and arrival paths appear in two rows each.
    QString path;
    // The expected parameters as JSON text, parsed with obj() before the comparison, so spacing in
    // the literal does not matter.
    const char* params;
    // Sends the call with its arguments already bound. The success side takes no result, which
    // lets calls with different result types fit one signature.
    std::function<void(WNews::Done, WNews::Failure)> send;
};

// Turns a plain Done into the typed success callback a call expects and discards the result. T
// appears only in the return type and cannot be deduced, so each caller has to name it.
template <class T>
WNews::Success<T> dropResult(WNews::Done done)
{
    // The callback holds its own copy of done, because the reply arrives after the sending lambda
    // has returned.
    return [done](const T&) { done(); };
}

// The list is built on first use and never changes afterwards, so an index handed out by a _data
// function names the same row in the test body.
const QList<WireCase>& wireCases()
{
    static const QList<WireCase> cases = {
        {"own record", P::kGetStdRegWholeInfo, R"({"stdId":60001})",
         [](auto ok, auto ko) { WNews::getStdRegWholeInfo(60001, dropResult<GetStdRegWholeInfoResult>(ok), ko); }},
        {"booking", P::kGetStdReserveInfo, R"({"stdId":60001})",
         [](auto ok, auto ko) { WNews::getStdReserveInfo(60001, dropResult<GetStdReserveInfoResult>(ok), ko); }},
        {"route", P::kGetRegLineNoteList, R"({"stdId":60001})",
         [](auto ok, auto ko) { WNews::getRegLineNoteList(60001, dropResult<GetRegLineNoteListResult>(ok), ko); }},
        {"may edit form", P::kIsAllowUpdRegInfo, R"({"stdId":60001})",
         [](auto ok, auto ko) { WNews::isAllowUpdRegInfo(60001, ok, ko); }},
        {"may edit booking", P::kIsAllowUpdReserveInfo, R"({"stdId":60001})",
         [](auto ok, auto ko) { WNews::isAllowUpdReserveInfo(60001, ok, ko); }},
        {"may see route", P::kIsAllowShowLine, R"({"stdId":60001})",
         [](auto ok, auto ko) { WNews::isAllowShowLine(60001, ok, ko); }},
        {"may choose bed", BP::kIsAllowDormBed, R"({"stdId":60001})",
         [](auto ok, auto ko) { Beds::isAllowDormBed(60001, ok, ko); }},
        {"form update: absent fields left out", P::kUpdateStdRegInfo,
         R"({"stdRegInfo":{"stdId":7,"stdName":"张三","nationId":1,"isReg":0}})",
         [](auto ok, auto ko) {
             // Four fields are set and the expected JSON has exactly those four. isReg is 0 and
             // still expected, since a field counts as absent only when it was never set, not when
             // it is zero.
             StdRegWholeInfo r;
             r.stdId = 7;
             r.stdName = QStringLiteral("张三");
             r.nationId = 1;
             r.isReg = 0;
             WNews::updateStdRegInfo(r, ok, ko);
         }},
        {"booking update", P::kUpdateStdReserveInfo,
         R"({"stdReserveInfo":{"stdId":60001,"isRecv":1,"arrAddressId":2,"arrAddressName":"汉口站","arrTime":"2026-09-01 10:00:00"}})",
         [](auto ok, auto ko) {
             // isRecv and the address id travel as numbers, the arrival time as the text it was
             // given, all nested under stdReserveInfo.
             StdReserveInfo r;
             r.stdId = 60001;
             r.isRecv = 1;
             r.arrAddressId = 2;
             r.arrAddressName = QStringLiteral("汉口站");
             r.arrTime = QStringLiteral("2026-09-01 10:00:00");
             WNews::updateStdReserveInfo(r, ok, ko);
         }},
        {"reception points", P::kGetRecvAddrList, R"({"schoolId":1001})",
         [](auto ok, auto ko) { WNews::getRecvAddrList(1001, dropResult<GetRecvAddrListResult>(ok), ko); }},
        {"buildings", BP::kGetDormitoryList, R"({"userId":60001})",
         [](auto ok, auto ko) { Beds::getDormitoryList(60001, dropResult<GetDormitoryListResult>(ok), ko); }},
        {"rooms, numeric floor", BP::kGetDormitoryRoomList, R"({"userId":60001,"addressId":801,"floor":3})",
         [](auto ok, auto ko) { Beds::getDormitoryRoomList(60001, 801, QJsonValue(3), dropResult<GetDormitoryRoomListResult>(ok), ko); }},
        {"rooms, text floor", BP::kGetDormitoryRoomList, R"({"userId":60001,"addressId":802,"floor":"3"})",
         [](auto ok, auto ko) {
             // The floor is passed as a QJsonValue so that the caller's kind survives: this row
             // expects "3" in quotes, the row before it a bare 3.
             Beds::getDormitoryRoomList(60001, 802, QJsonValue(QStringLiteral("3")), dropResult<GetDormitoryRoomListResult>(ok), ko);
         }},
        {"taken berths", BP::kGetDormitoryRoomInfo, R"({"userId":10003,"assignId":7001})",
         [](auto ok, auto ko) { Beds::getDormitoryRoomInfo(10003, 7001, dropResult<GetDormitoryRoomInfoResult>(ok), ko); }},
        {"own berth", BP::kGetMyDormitoryRoom, R"({"userId":10003})",
         [](auto ok, auto ko) { Beds::getMyDormitoryRoom(10003, dropResult<GetMyDormitoryRoomResult>(ok), ko); }},
        {"grab", BP::kGrabDormitoryBed, R"({"userId":10003,"assignId":7001,"bedId":5})",
         [](auto ok, auto ko) { Beds::grabDormitoryBed(10003, 7001, 5, ok, ko); }},
        {"cancel", BP::kCancelDormitoryBed, R"({"userId":10003})",
         [](auto ok, auto ko) { Beds::cancelDormitoryBed(10003, ok, ko); }},
        {"bed statistics", BP::kGetDormitoryStatistics, R"({"userId":20005})",
         [](auto ok, auto ko) { Beds::getDormitoryStatistics(20005, dropResult<GetDormitoryStatisticsResult>(ok), ko); }},
        {"room statistics, text floor", BP::kGetDormitoryRoomStatistics, R"({"userId":20005,"addressId":802,"floor":"2"})",
         [](auto ok, auto ko) {
             // Text floor again, here for the statistics call; the next row sends the number 10
             // through the same path.
             Beds::getDormitoryRoomStatistics(20005, 802, QJsonValue(QStringLiteral("2")),
                                           dropResult<GetDormitoryRoomStatisticsResult>(ok), ko);
         }},
        {"room statistics, numeric floor", BP::kGetDormitoryRoomStatistics, R"({"userId":20005,"addressId":801,"floor":10})",
         [](auto ok, auto ko) {
             Beds::getDormitoryRoomStatistics(20005, 801, QJsonValue(10), dropResult<GetDormitoryRoomStatisticsResult>(ok), ko);
         }},
        {"range totals", P::kGetRegStdSchoolSum, R"({"userId":20005,"schoolId":1001})",
         [](auto ok, auto ko) { WNews::getRegStdSchoolSum(20005, 1001, dropResult<GetregStdSchoolSumResult>(ok), ko); }},
        {"academy totals", P::kGetRegStdAcademySum, R"({"userId":20005,"schoolId":1001})",
         [](auto ok, auto ko) { WNews::getRegStdAcademySum(20005, 1001, dropResult<GetRegStdAcademySumResult>(ok), ko); }},
        {"major totals", P::kGetRegStdMajorSum, R"({"userId":20005,"academyId":11})",
         [](auto ok, auto ko) { WNews::getRegStdMajorSum(20005, 11, dropResult<GetRegStdMajorSumResult>(ok), ko); }},
        {"class totals", P::kGetRegStdClassSum, R"({"userId":20005,"majorId":1112026})",
         [](auto ok, auto ko) { WNews::getRegStdClassSum(20005, 1112026, dropResult<GetRegStdClassSumResult>(ok), ko); }},
        {"class list: major first, nested", P::kGetRegStdList, R"({"queryPara":{"majorId":12,"classId":34}})",
         [](auto ok, auto ko) { WNews::getRegStdList(12, 34, dropResult<GetRegStdListResult>(ok), ko); }},
        {"search: text as typed", P::kGetStdListByIdNumberOrStdCd, R"({"queryPara":" 2026010001 "})",
         [](auto ok, auto ko) {
             // The blanks around the number are part of the expected value, so trimming the text
             // anywhere on the way would fail this row.
             WNews::getStdListByIdNumberOrStdCd(QStringLiteral(" 2026010001 "), dropResult<GetRegStdListResult>(ok), ko);
         }},
        {"search: empty text still sent", P::kGetStdListByIdNumberOrStdCd, R"({"queryPara":""})",
         [](auto ok, auto ko) { WNews::getStdListByIdNumberOrStdCd(QString(), dropResult<GetRegStdListResult>(ok), ko); }},
        {"arrivals: no academy", P::kGetStdArrTimeSum, R"({"userId":20005,"schoolId":1001})",
         [](auto ok, auto ko) { WNews::getStdArrTimeSum(20005, 1001, std::nullopt, dropResult<GetStdArrTimeSumResult>(ok), ko); }},
        {"arrivals: academy 0 is sent", P::kGetStdArrTimeSum, R"({"userId":20005,"schoolId":1001,"academyId":0})",
         [](auto ok, auto ko) { WNews::getStdArrTimeSum(20005, 1001, 0, dropResult<GetStdArrTimeSumResult>(ok), ko); }},
        {"registration times: no academy", P::kGetStdExcpRegTimeSum, R"({"userId":20005,"schoolId":1001})",
         [](auto ok, auto ko) {
             // std::nullopt must leave academyId out altogether. The arrivals row with academy 0
             // shows the other side: zero is a real value and is sent.
             WNews::getStdExcpRegTimeSum(20005, 1001, std::nullopt, dropResult<GetStdExcpRegTimeSumResult>(ok), ko);
         }},
        {"registration times: academy", P::kGetStdExcpRegTimeSum, R"({"userId":20005,"schoolId":1001,"academyId":12})",
         [](auto ok, auto ko) { WNews::getStdExcpRegTimeSum(20005, 1001, 12, dropResult<GetStdExcpRegTimeSumResult>(ok), ko); }},
    };
    return cases;
}

// A reply good enough for every call: the two required results are whole, lists are absent.
QJsonObject okData()
{
    // One object can answer every call because the mappers ignore keys they do not know and accept
    // absent lists. A new call whose result has a required top-level record needs that record
    // added here, or its wireFormat row fails.
    return obj(R"({"stdRegWholeInfo":{"stdId":60001},
                  "regStdSchoolSum":{"dormCnt":1,"feeCnt":2,"fillInfoCnt":3,"finishRegCnt":4,"notDormCnt":5,
                                     "notFeeCnt":6,"notFillInfoCnt":7,"notFinishRegCnt":8,"schoolId":1001,"stdCnt":9}})");
}

// Parses `json` as the named result record; the mapper's error goes to `err`.
bool parseAs(const QString& record, const QString& json, ModelError* err)
{
    // Each entry reduces a typed fromJson to "did it map", so that a data row can choose the
    // record by name. The std::function type fixes what the auto parameters stand for.
    static const QHash<QString, std::function<bool(const QString&, ModelError*)>> parsers = {
        {"GetStdRegWholeInfoResult", [](auto& j, auto* e) { return bool(GetStdRegWholeInfoResult::fromJson(j, e)); }},
        {"GetStdReserveInfoResult", [](auto& j, auto* e) { return bool(GetStdReserveInfoResult::fromJson(j, e)); }},
        {"GetRecvAddrListResult", [](auto& j, auto* e) { return bool(GetRecvAddrListResult::fromJson(j, e)); }},
        {"GetRegLineNoteListResult", [](auto& j, auto* e) { return bool(GetRegLineNoteListResult::fromJson(j, e)); }},
        {"GetregStdSchoolSumResult", [](auto& j, auto* e) { return bool(GetregStdSchoolSumResult::fromJson(j, e)); }},
        {"GetRegStdAcademySumResult", [](auto& j, auto* e) { return bool(GetRegStdAcademySumResult::fromJson(j, e)); }},
        {"GetRegStdMajorSumResult", [](auto& j, auto* e) { return bool(GetRegStdMajorSumResult::fromJson(j, e)); }},
        {"GetRegStdClassSumResult", [](auto& j, auto* e) { return bool(GetRegStdClassSumResult::fromJson(j, e)); }},
        {"GetRegStdListResult", [](auto& j, auto* e) { return bool(GetRegStdListResult::fromJson(j, e)); }},
        {"GetStdArrTimeSumResult", [](auto& j, auto* e) { return bool(GetStdArrTimeSumResult::fromJson(j, e)); }},
        {"GetStdExcpRegTimeSumResult", [](auto& j, auto* e) { return bool(GetStdExcpRegTimeSumResult::fromJson(j, e)); }},
        {"GetDormitoryListResult", [](auto& j, auto* e) { return bool(GetDormitoryListResult::fromJson(j, e)); }},
        {"GetDormitoryRoomListResult", [](auto& j, auto* e) { return bool(GetDormitoryRoomListResult::fromJson(j, e)); }},
        {"GetDormitoryRoomInfoResult", [](auto& j, auto* e) { return bool(GetDormitoryRoomInfoResult::fromJson(j, e)); }},
        {"GetMyDormitoryRoomResult", [](auto& j, auto* e) { return bool(GetMyDormitoryRoomResult::fromJson(j, e)); }},
        {"GetDormitoryStatisticsResult", [](auto& j, auto* e) { return bool(GetDormitoryStatisticsResult::fromJson(j, e)); }},
        {"GetDormitoryRoomStatisticsResult",
         [](auto& j, auto* e) { return bool(GetDormitoryRoomStatisticsResult::fromJson(j, e)); }},
    };
    // A name not in the table gives an empty std::function, and calling that throws
    // std::bad_function_call, so every record named in mapping_data needs an entry above.
    return parsers.value(record)(json, err);
}

// `whole` with the key `drop` removed from the element `at` of the list `list`.
QString without(const char* whole, const char* list, int at, const char* drop)
{
    // Qt's JSON containers hand out copies, so the change has to be written back level by level:
    // the element into the array, then the array into the object. With at = 1 and drop = "stdCnt",
    // the second element loses its count and the first stays whole.
    QJsonObject o = obj(whole);
    QJsonArray a = o.value(QLatin1String(list)).toArray();
    QJsonObject e = a.at(at).toObject();
    e.remove(QLatin1String(drop));
    // The index must lie inside the array; replace() does not append.
    a.replace(at, e);
    o.insert(QLatin1String(list), a);
    // Back to text, because the parsers and the data columns take JSON as a string.
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The nine counts that the range, academy, major and class rows have in common. It is a fragment
// with no braces and no comma at either end, so a pattern supplies those around it.
const char* kCounts = R"("dormCnt":1,"feeCnt":2,"fillInfoCnt":3,"finishRegCnt":4,"notDormCnt":5,"notFeeCnt":6,"notFillInfoCnt":7,"notFinishRegCnt":8,"stdCnt":9)";

// Fills every "@" in the pattern with the nine counts: {"majorId":1,@} becomes an object of ten
// keys. The result is valid JSON only after this step, and a pattern cannot use "@" for anything
// else.
QString withCounts(const char* pattern)
{
    return QString::fromUtf8(pattern).replace(QStringLiteral("@"), QString::fromUtf8(kCounts));
}

// Picks out the calls that report plain success and hand over no result, the ones that wireCases
// sends without dropResult.
bool isConfirming(const QString& path)
{
    // Kept by hand: a new call of this kind gets its confirmingCalls rows only once its path is
    // listed here.
    static const QStringList confirming = {P::kIsAllowUpdRegInfo,   P::kIsAllowUpdReserveInfo, P::kIsAllowShowLine,
                                           BP::kIsAllowDormBed,      P::kUpdateStdRegInfo,      P::kUpdateStdReserveInfo,
                                           BP::kGrabDormitoryBed,    BP::kCancelDormitoryBed};
    return confirming.contains(path);
}

// The order of the names follows the cases of the switch in confirmingCalls: 0 no data, 1 no JSON,
// 2 array, 3 refused. Change both together, or the row names will mislead.
QString kindName(int kind)
{
    static const QStringList names = {QStringLiteral("no data"), QStringLiteral("no JSON"), QStringLiteral("array"),
                                      QStringLiteral("refused")};
    // value() gives an empty string for a number outside the list, where operator[] would not be
    // allowed.
    return names.value(kind);
}

} // namespace

// Runs the real HTTP tools against a DevServer in the same process. A typical test sets a handler
// for one path, sends the call, waits until its Outcome is done, then looks at the Outcome and at
// the request the server recorded. The server and the session token are shared by all tests, and
// init() resets the rest between them.
class TstWelcomeNewsHttpTool : public QObject {
    Q_OBJECT
    DevServer server;
    // The session opened once in initTestCase. init() stores it again before each test, and
    // wireFormat expects to find it on every request.
    QString token;

    // Collects what the callbacks report. They are counted rather than flagged, so a call that
    // answers twice, or both succeeds and fails, shows up in the totals.
    struct Outcome {
        int successes = 0;
        int failures = 0;
        qint64 code = 0;
        QString message;
        // True from the first callback of either kind, so a wait ends on an unexpected failure too
        // instead of running into its timeout.
        bool done() const { return successes + failures > 0; }
    };

    // Builds the failure callback that writes into o. It keeps a reference, so the Outcome must
    // still exist when the reply comes in.
    WNews::Failure failInto(Outcome& o)
    {
        return [&o](qint64 code, const QString& msg) { ++o.failures; o.code = code; o.message = msg; };
    }

private slots:
    // Qt Test runs this once, before init() and the first test. The user is added before a session
    // is opened for the same id, and the server listens before its base URL goes to AppConfig. The
    // rows send other ids, such as 60001 and 20005, under this one session; what comes back is
    // decided by the handler each test sets.
    void initTestCase()
    {
        server.addUser({10003, 1001, QStringLiteral("2026010001"), {}, QStringLiteral("123456"), 1});
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        token = server.openSession(10003);
        NSUserDefaultUtil::storeOSKToken(token);
    }

    // Qt Test calls this before each test and before each data row. Clearing the recorded requests
    // lets lastRequest and requestCount speak for the current row alone. Storing the token again
    // undoes noSessionKey, which removes it.
    void init()
    {
        server.clearHandlers();
        server.clearRequests();
        NSUserDefaultUtil::storeOSKToken(token);
    }

    // Every operation: its path, the parameters the server deciphers, and success on a good reply.
    void wireFormat_data()
    {
        QTest::addColumn<int>("index");
        // The row carries only the index; the test body fetches the case, with its path and
        // sending lambda, from the same static list.
        for (int i = 0; i < wireCases().size(); ++i) QTest::newRow(wireCases()[i].name) << i;
    }

    void wireFormat()
    {
        QFETCH(int, index);
        const WireCase& c = wireCases()[index];
        // Only the row's own path gets a handler, and init() has cleared the others.
        server.setHandler(c.path, [](const DevRequest&) { return DevReply::success(okData()); });
        Outcome o;
        c.send([&o] { ++o.successes; }, failInto(o));
        QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
        // Checked before the success count, so a call that went to failure is reported as such and
        // not as a missing success.
        QCOMPARE(o.failures, 0);
        QCOMPARE(o.successes, 1);
        const auto req = server.lastRequest(c.path);
        QVERIFY(req);
        // The parameters below mean something only if the server could decipher them, so this
        // comes first.
        QVERIFY(req->paraDecrypted);
        QCOMPARE(req->token, token);
        // Whole objects are compared, so a parameter too many fails the row just as a missing one
        // does. That is how the rows without an academy prove that academyId is not sent.
        QCOMPARE(req->params, obj(c.params));
        // Floor values keep their JSON type on the wire.
        if (req->params.contains("floor")) QCOMPARE(req->params.value("floor").type(), obj(c.params).value("floor").type());
        // Leaves time for a late second callback. The total on the next line must still be 1,
        // which the check right after the wait could not have shown.
        QVERIFY(TestSupport::settle());
        QCOMPARE(o.successes + o.failures, 1);
    }

    // Confirming calls succeed on code 200 whatever the data holds; a refusal reaches failure
    // with the server's code and text.
    void confirmingCalls_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("kind");   // 0 no data, 1 text that is no JSON, 2 an array, 3 refused
        for (int i = 0; i < wireCases().size(); ++i) {
            // Calls that return a record are skipped: for them, data of the wrong shape is a
            // failure, which parseFailures covers.
            if (!isConfirming(wireCases()[i].path)) continue;
            // Each of the eight confirming paths has one row in wireCases, so this gives 32 rows,
            // with names such as "grab, refused".
            for (int kind = 0; kind < 4; ++kind) {
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(wireCases()[i].name), kindName(kind))))
                    << i << kind;
            }
        }
    }

    void confirmingCalls()
    {
        QFETCH(int, index);
        QFETCH(int, kind);
        const WireCase& c = wireCases()[index];
        // kind is captured by value, since the handler runs later, when the request reaches the
        // server.
        server.setHandler(c.path, [kind](const DevRequest&) {
            switch (kind) {
            case 0: return DevReply::success();
            // The data is a JSON string whose text is not JSON itself. A call that tried to map
            // its data would fail here.
            case 1: return DevReply::success(QJsonValue(QStringLiteral("随便什么 {")));
            case 2: return DevReply::success(QJsonArray{1, 2});
            // Any other kind, in practice 3, is a refusal. Code and text are compared below as
            // they were sent, so the tool may not replace them with its own.
            default: return DevReply::failure(605, QStringLiteral("选床尚未开放"));
            }
        });
        Outcome o;
        c.send([&o] { ++o.successes; }, failInto(o));
        QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
        // Kinds 0 to 2 are all answered as success and differ only in their data, so they share
        // one expectation.
        if (kind < 3) {
            QCOMPARE(o.successes, 1);
            QCOMPARE(o.failures, 0);
        } else {
            QCOMPARE(o.failures, 1);
            QCOMPARE(o.code, qint64(605));
            QCOMPARE(o.message, QStringLiteral("选床尚未开放"));
        }
    }

    // A reply that breaks a required field fails with the call's own text and the mapper's code.
    void parseFailures_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("message");
        // Finds the case by its path and adds a row with its index. A path that is not in
        // wireCases adds no row at all, so a new failure row needs its call in that table first.
        const auto row = [](const char* name, const QString& path, const QString& data, const QString& message) {
            for (int i = 0; i < wireCases().size(); ++i) {
                if (wireCases()[i].path == path) {
                    QTest::newRow(name) << i << data << message;
                    // Stops at the first match. The arrivals path stands in two cases, and without
                    // this return one row name would be added twice.
                    return;
                }
            }
        };
        row("record missing", P::kGetStdRegWholeInfo, "{}", X::kStudentFormat);
        row("record null", P::kGetStdRegWholeInfo, R"({"stdRegWholeInfo":null})", X::kStudentFormat);
        // The booking may be absent, as mapping_data shows, but a value of the wrong type in its
        // place is still an error.
        row("booking not an object", P::kGetStdReserveInfo, R"({"stdReserveInfo":5})", X::kStudentFormat);
        // noteId is optional too; a route node may even be empty. Text where a number belongs
        // still fails the reply.
        row("route node of wrong type", P::kGetRegLineNoteList, R"({"regLineNoteList":[{"noteId":"one"}]})", X::kRouteFormat);
        // A required field that is present but null counts as broken, not as an empty description.
        row("reception point with null description", P::kGetRecvAddrList,
            R"({"recvAddrList":[{"addressDesc":null,"addressId":1,"addressName":"武汉站","addressType":1,"latitude":30.6,"longitude":114.4,"schoolId":1001}]})",
            X::kRecvAddrFormat);
        row("building without floors", BP::kGetDormitoryList,
            R"({"dormitoryList":[{"addressId":801,"addressName":"1栋","roomNum":3}]})", BX::kDormitoryFormat);
        // The first room is whole and only the second has a null type. One bad element is enough
        // to lose the entire list.
        row("room without type", BP::kGetDormitoryRoomList,
            R"({"dormitoryRoomList":[{"dormitoryId":1,"assignId":2,"assignNum":3,"dormitoryNum":8,"grabNum":5,"room":101,"type":1},
                                     {"dormitoryId":2,"assignId":3,"assignNum":3,"dormitoryNum":8,"grabNum":5,"room":102,"type":null}]})",
            BX::kRoomFormat);
        row("berth without name", BP::kGetDormitoryRoomInfo, R"({"dormitoryRoomInfo":[{"bedId":1,"stdId":3}]})", BX::kRoomInfoFormat);
        // Having no berth at all is a good reply, but a berth that is present has to be complete.
        row("own berth without bed", BP::kGetMyDormitoryRoom,
            R"({"myDormitoryRoom":{"dormitoryId":1,"addressName":"1栋","assignId":2,"dormitoryNum":8,"room":101,"stdId":3,"stdName":"王","type":1}})",
            BX::kMyRoomFormat);
        row("range totals without notFillInfoCnt", P::kGetRegStdSchoolSum,
            QStringLiteral(R"({"regStdSchoolSum":{"dormCnt":1,"feeCnt":2,"fillInfoCnt":3,"finishRegCnt":4,"notDormCnt":5,"notFeeCnt":6,"notFillInfoCnt":null,"notFinishRegCnt":8,"schoolId":1001,"stdCnt":9}})"),
            X::kStatisticFormat);
        // The counts are filled in first, then stdCnt is taken out of the second class. The bytes
        // behind qPrintable last until the end of this full expression, which is long enough for
        // without() to parse them.
        row("class row without stdCnt", P::kGetRegStdClassSum,
            without(qPrintable(withCounts(R"({"regStdClassSum":[{"classId":1,"className":"软件2601",@},{"classId":2,"className":"软件2602",@}]})")),
                    "regStdClassSum", 1, "stdCnt"),
            X::kStatisticFormat);
        row("bed statistic without grabNum", BP::kGetDormitoryStatistics,
            R"({"dormitoryStatistics":[{"addressId":801,"addressName":"1栋","assignNum":3,"dormitoryNum":8,"floorList":[1]}]})",
            BX::kStatisticFormat);
        row("arrival day without date", P::kGetStdArrTimeSum, R"({"stdArrTimeSum":[{"stdCnt":3}]})", X::kStatisticFormat);
    }

    void parseFailures()
    {
        QFETCH(int, index);
        QFETCH(QString, data);
        QFETCH(QString, message);
        const WireCase& c = wireCases()[index];
        // data is copied into the handler and served under success, so the failure can come only
        // from mapping the reply on the client's side.
        server.setHandler(c.path, [data](const DevRequest&) {
            return DevReply::success(QJsonDocument::fromJson(data.toUtf8()).object());
        });
        Outcome o;
        c.send([&o] { ++o.successes; }, failInto(o));
        QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
        QCOMPARE(o.successes, 0);
        // The text belongs to the call, not to the server or the mapper: a room list and a
        // building list that break in the same way give different messages.
        QCOMPARE(o.message, message);
        // Calls that fail before anything is sent, as in photoUpload and noSessionKey, report -1.
        // A positive code tells a bad reply from those.
        QVERIFY2(o.code > 0, "the mapper's own code, not -1");
    }

    // Required fields anywhere fail the whole reply; optional places and unknown keys do not.
    void mapping_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("error");   // ModelErrorCode, 0 when the reply maps

        // The codes as plain ints, because the error column is an int and is compared with
        // ModelError::intCode().
        const int ok = 0, missing = int(ModelErrorCode::MissingField), type = int(ModelErrorCode::TypeMismatch);
        // Holds "@" and is no JSON yet; it has to go through withCounts before use. The second
        // academy is the one that loses its fields below, while the first stays whole.
        const char* academies = R"({"regStdAcademySum":[{"academyId":11,"academyName":"计算机学院",@},{"academyId":12,"academyName":"机械学院",@}]})";
        const char* majors = R"({"regStdMajorSum":[{"majorId":1,"majorName":"软件工程",@}]})";
        const char* points = R"({"recvAddrList":[{"addressDesc":"东广场","addressId":1,"addressName":"武汉站","addressType":1,"latitude":30.6,"longitude":114.4,"schoolId":1001},
                                                 {"addressDesc":"北广场","addressId":2,"addressName":"汉口站","addressType":1,"latitude":30.6,"longitude":114.2,"schoolId":1001}]})";
        // registration records
        QTest::newRow("record with only stdId") << "GetStdRegWholeInfoResult" << R"({"stdRegWholeInfo":{"stdId":7}})" << ok;
        QTest::newRow("record missing") << "GetStdRegWholeInfoResult" << "{}" << missing;
        QTest::newRow("booking of {}") << "GetStdReserveInfoResult" << "{}" << ok;
        QTest::newRow("booking of an empty object") << "GetStdReserveInfoResult" << R"({"stdReserveInfo":{}})" << ok;
        QTest::newRow("reception points") << "GetRecvAddrListResult" << QString::fromUtf8(points) << ok;
        // Seven rows, one for each field of a point. Each takes a single field from the second
        // point, so a failure names exactly the field that is no longer required.
        for (const char* field : {"addressDesc", "addressId", "addressName", "addressType", "latitude", "longitude", "schoolId"}) {
            QTest::newRow(qPrintable(QStringLiteral("second reception point without %1").arg(field)))
                << "GetRecvAddrListResult" << without(points, "recvAddrList", 1, field) << missing;
        }
        QTest::newRow("reception points absent") << "GetRecvAddrListResult" << "{}" << ok;
        // Nodes have no required field, and an unknown key is passed over.
        QTest::newRow("route of empty nodes") << "GetRegLineNoteListResult" << R"({"regLineNoteList":[{},{"unknown":1}]})" << ok;
        // statistics records
        QTest::newRow("range totals") << "GetregStdSchoolSumResult"
                                      << withCounts(R"({"regStdSchoolSum":{"schoolId":1001,@}})") << ok;
        QTest::newRow("range totals missing") << "GetregStdSchoolSumResult" << "{}" << missing;
        // All nine counts are there, so the missing schoolId alone must cause the error.
        QTest::newRow("range totals without schoolId") << "GetregStdSchoolSumResult" << withCounts(R"({"regStdSchoolSum":{@}})")
                                                       << missing;
        // Eleven rows: the academy's id and name and the nine counts, each removed once from the
        // second academy.
        for (const char* field : {"academyId", "academyName", "dormCnt", "feeCnt", "fillInfoCnt", "finishRegCnt", "notDormCnt",
                                  "notFeeCnt", "notFillInfoCnt", "notFinishRegCnt", "stdCnt"}) {
            QTest::newRow(qPrintable(QStringLiteral("second academy without %1").arg(field)))
                << "GetRegStdAcademySumResult" << without(qPrintable(withCounts(academies)), "regStdAcademySum", 1, field) << missing;
        }
        QTest::newRow("academies absent") << "GetRegStdAcademySumResult" << "{}" << ok;
        QTest::newRow("majors") << "GetRegStdMajorSumResult" << withCounts(majors) << ok;
        QTest::newRow("major without notFeeCnt") << "GetRegStdMajorSumResult"
                                                 << without(qPrintable(withCounts(majors)), "regStdMajorSum", 0, "notFeeCnt") << missing;
        QTest::newRow("major without majorName") << "GetRegStdMajorSumResult"
                                                 << without(qPrintable(withCounts(majors)), "regStdMajorSum", 0, "majorName") << missing;
        QTest::newRow("majors empty") << "GetRegStdMajorSumResult" << R"({"regStdMajorSum":[]})" << ok;
        QTest::newRow("classes absent") << "GetRegStdClassSumResult" << "{}" << ok;
        QTest::newRow("class without classId") << "GetRegStdClassSumResult"
                                               << withCounts(R"({"regStdClassSum":[{"className":"软件2601",@}]})") << missing;
        // An ID number may be text, a number or absent, and a flag may hold a number other than 0
        // or 1. None of these stops the mapping; how such a flag is read is checked in
        // recordValues.
        QTest::newRow("student rows: ID numbers of any kind, odd flags")
            << "GetRegStdListResult"
            << R"({"regStdList":[{"stdId":1,"idNumber":"42010220080101123X","isFillInfo":2},{"stdId":2,"idNumber":420102200801011234},{"stdId":3}]})"
            << ok;
        // This reply uses the other list key, stdRegList. Its second row has text in a numeric
        // flag, which is a type error and not a missing field.
        QTest::newRow("student row with text flag") << "GetRegStdListResult" << R"({"stdRegList":[{"stdId":1},{"isDorm":"是"}]})"
                                                    << type;
        QTest::newRow("arrivals of {}") << "GetStdArrTimeSumResult" << "{}" << ok;
        QTest::newRow("arrival day without points") << "GetStdArrTimeSumResult"
                                                    << R"({"stdArrTimeSum":[{"arrDate":"09-01","stdCnt":3}]})" << ok;
        // The hours of a point are optional, unlike its name, which the next row leaves out.
        QTest::newRow("arrival point without hours") << "GetStdArrTimeSumResult"
                                                     << R"({"stdArrTimeSum":[{"arrDate":"09-01","stdCnt":3,"arrAddrList":[{"recvAddressId":1,"recvAddressName":"武汉站"}]}]})"
                                                     << ok;
        QTest::newRow("arrival point without its name") << "GetStdArrTimeSumResult"
                                                        << R"({"stdArrTimeSum":[{"arrDate":"09-01","stdCnt":3,"arrAddrList":[{"recvAddressId":1}]}]})"
                                                        << missing;
        // Three levels down: day, point, hour. Only the second hour lacks its count, and the error
        // still has to come up through all the lists.
        QTest::newRow("arrival hour without count") << "GetStdArrTimeSumResult"
                                                    << R"({"stdArrTimeSum":[{"arrDate":"09-01","stdCnt":3,"arrAddrList":[{"recvAddressId":1,"recvAddressName":"武汉站","hourList":[{"hour":9,"stdCnt":2},{"hour":10}]}]}]})"
                                                    << missing;
        QTest::newRow("registration day without date") << "GetStdExcpRegTimeSumResult"
                                                       << R"({"stdExcpRegTimeSum":[{"stdCnt":3}]})" << missing;
        QTest::newRow("registration hour without hour") << "GetStdExcpRegTimeSumResult"
                                                        << R"({"stdExcpRegTimeSum":[{"excpRegDate":"09-01","stdCnt":3,"hourList":[{"stdCnt":3}]}]})"
                                                        << missing;
        // bed records
        QTest::newRow("buildings absent") << "GetDormitoryListResult" << "{}" << ok;
        // For an optional list, null means the same as leaving the key out.
        QTest::newRow("buildings null") << "GetDormitoryListResult" << R"({"dormitoryList":null})" << ok;
        // Floors may mix numbers and text within one list, so each keeps its own JSON type.
        QTest::newRow("building floors of both kinds") << "GetDormitoryListResult"
                                                       << R"({"dormitoryList":[{"addressId":1,"addressName":"1栋","roomNum":2,"floorList":[1,"2","夹层"]}]})"
                                                       << ok;
        QTest::newRow("no own berth") << "GetMyDormitoryRoomResult" << "{}" << ok;
        QTest::newRow("own berth null") << "GetMyDormitoryRoomResult" << R"({"myDormitoryRoom":null})" << ok;
        QTest::newRow("room statistic without room") << "GetDormitoryRoomStatisticsResult"
                                                     << R"({"roomStatistics":[{"assignId":1,"assignNum":1,"dormitoryNum":8,"grabNum":7,"type":1}]})"
                                                     << missing;
        QTest::newRow("taken berths absent") << "GetDormitoryRoomInfoResult" << "{}" << ok;
        QTest::newRow("not JSON") << "GetDormitoryRoomInfoResult" << "<html>" << int(ModelErrorCode::InvalidJson);
    }

    void mapping()
    {
        QFETCH(QString, record);
        QFETCH(QString, json);
        QFETCH(int, error);
        ModelError err;
        // The name chooses the parser; the result itself is dropped and only success and the error
        // code are looked at.
        const bool parsed = parseAs(record, json, &err);
        QCOMPARE(parsed, error == 0);
        // Checked on success too: a reply that maps must leave the code at 0.
        QCOMPARE(err.intCode(), error);
    }

    // What the records hold once mapped, and the dictionary form the updates send.
    void recordValues()
    {
        // Coordinates are kept as text whichever way they arrive. The number 126.5 becomes
        // "126.5", and "114.41538" stays as it was sent.
        const auto route = GetRegLineNoteListResult::fromJson(
            R"({"regLineNoteList":[{"longitude":126.5,"latitude":30.5},{"longitude":"114.41538"}]})");
        QVERIFY(route && route->regLineNoteList);
        QCOMPARE(route->regLineNoteList->at(0).longitude, QStringLiteral("126.5"));
        QCOMPARE(route->regLineNoteList->at(0).longitude->toDouble(), 126.5);
        QCOMPARE(route->regLineNoteList->at(1).longitude, QStringLiteral("114.41538"));

        // The reply uses regStdList, so stdRegList must remain unset. The key "other" shows that
        // unknown keys beside the list do no harm.
        const auto rows = GetRegStdListResult::fromJson(
            R"({"regStdList":[{"stdId":1,"idNumber":"42010220080101123X","isFillInfo":2,"isDorm":1},{"stdId":2}],"other":3})");
        QVERIFY(rows && rows->regStdList && !rows->stdRegList);
        QCOMPARE(rows->regStdList->at(0).idNumber, QJsonValue(QStringLiteral("42010220080101123X")));
        // Only 1 of the three values tried here reads as yes: 2 does not, and neither does the
        // absent flag of the second student.
        QVERIFY(!RegStdInfo::isYes(rows->regStdList->at(0).isFillInfo));
        QVERIFY(RegStdInfo::isYes(rows->regStdList->at(0).isDorm));
        QVERIFY(!RegStdInfo::isYes(rows->regStdList->at(1).isFillInfo));

        const auto building = GetDormitoryListResult::fromJson(
            R"({"dormitoryList":[{"addressId":1,"addressName":"1栋","roomNum":2,"floorList":[3,"4"]}]})");
        QVERIFY(building && building->dormitoryList);
        // The number 3 and the text "4" come back with their types, which the room calls need in
        // order to send the floor as it was received.
        QCOMPARE(building->dormitoryList->at(0).floorList, (QList<QJsonValue>{QJsonValue(3), QJsonValue(QStringLiteral("4"))}));

        StdRegWholeInfo info;
        info.stdId = 7;
        info.stdName = QStringLiteral("张三");
        // Fields never set are left out of the dictionary, not sent as null or as empty text.
        QCOMPARE(info.toJsonObject(), obj(R"({"stdId":7,"stdName":"张三"})"));
        // The copy must be independent: setting tel and stdName on it may not show in the
        // original, so an edited record can be dropped without harm to the first.
        StdRegWholeInfo copy = info;
        copy.tel = QStringLiteral("13800000000");
        copy.stdName = QStringLiteral("李四");
        QVERIFY(!info.tel);
        QCOMPARE(info.stdName, QStringLiteral("张三"));

        StdReserveInfo booking;
        // Zero is an answer, "not to be met" being as much a value as 1, so it must appear in the
        // dictionary.
        booking.isRecv = 0;
        QCOMPARE(booking.toJsonObject(), obj(R"({"isRecv":0})"));
    }

    // Three uploads in turn: no photo, a good reply, and a reply without the path. Each has its
    // own Outcome, so counts from one step cannot leak into the next.
    void photoUpload()
    {
        // Without a photo nothing is sent.
        Outcome none;
        WNews::stdUploadPhotoService(60001, {}, [&](const UploadPortraitResult&) { ++none.successes; }, failInto(none));
        QVERIFY(TestSupport::waitFor([&] { return none.done(); }));
        QCOMPARE(none.code, qint64(-1));
        QCOMPARE(none.message, X::kNoPhoto);
        // The failure has to come from the device itself; an upload refused by the server would
        // have been counted here.
        QCOMPARE(server.requestCount(P::kStdUploadPhoto), 0);

        const QByteArray png = TestSupport::pictureBytes();
        server.setHandler(P::kStdUploadPhoto, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{"path", QStringLiteral("http://127.0.0.1/static/uploads/1.png")}});
        });
        Outcome o;
        QString path;
        // The result is kept this time, since the path in it is what the caller gets from an
        // upload.
        WNews::stdUploadPhotoService(60001, png, [&](const UploadPortraitResult& r) { path = r.path; ++o.successes; }, failInto(o));
        QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
        QCOMPARE(o.successes, 1);
        QCOMPARE(path, QStringLiteral("http://127.0.0.1/static/uploads/1.png"));
        const auto req = server.lastRequest(P::kStdUploadPhoto);
        QVERIFY(req);
        QVERIFY(req->paraDecrypted);
        // The photo travels as a file part, so the deciphered parameters hold the student id and
        // nothing else.
        QCOMPARE(req->params, obj(R"({"stdId":60001})"));
        QCOMPARE(req->files.size(), 1);
        QCOMPARE(req->files[0].name, QStringLiteral("file0"));
        QCOMPARE(req->files[0].fileName, QStringLiteral("file0"));
        QCOMPARE(req->files[0].contentType, QStringLiteral("image/jpeg"));   // whatever the bytes are
        // The bytes must arrive unchanged, with no scaling or new encoding on the way.
        QCOMPARE(req->files[0].bytes, png);

        // Takes the place of the earlier handler for the same path. The upload succeeds on the
        // server, but without "path" the reply cannot be mapped.
        server.setHandler(P::kStdUploadPhoto, [](const DevRequest&) { return DevReply::success(obj(R"({"url":"x"})")); });
        Outcome bad;
        WNews::stdUploadPhotoService(60001, png, [&](const UploadPortraitResult&) { ++bad.successes; }, failInto(bad));
        QVERIFY(TestSupport::waitFor([&] { return bad.done(); }));
        QCOMPARE(bad.successes, 0);
        QCOMPARE(bad.message, X::kPhotoFormat);
        QVERIFY(bad.code > 0);
    }

    // Without a session key a call fails on the device and sends nothing.
    void noSessionKey()
    {
        // The stored token is gone only for this test; init() puts it back before the next one.
        NSUserDefaultUtil::removeOSKToken();
        // A good reply stands ready, so if the call were sent after all it would succeed and the
        // checks below would fail.
        server.setHandler(P::kGetRegStdSchoolSum, [](const DevRequest&) { return DevReply::success(okData()); });
        Outcome o;
        WNews::getRegStdSchoolSum(20005, 1001, [&](const GetregStdSchoolSumResult&) { ++o.successes; }, failInto(o));
        QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
        QCOMPARE(o.code, qint64(-1));
        QCOMPARE(o.message, QStringLiteral("数据异常，请重新登录"));
        QCOMPARE(server.requestCount(P::kGetRegStdSchoolSum), 0);
    }

    // The academy row draws its name and counts in the statistics' colours after every layout.
    void academyRowColours()
    {
        LeaderNewsStuInfoOrangeDetailCell cell(UITableViewCellStyle::Default, QStringLiteral("academy"));
        cell.resize(375, LeaderNewsStuInfoOrangeDetailCell::kRowHeight);
        cell.show();
        cell.currNameLabel->setText(QStringLiteral("计算机科学与技术学院"));
        cell.stuTotalTextLabel->setText(QStringLiteral("新生总数:12"));
        cell.stuHadNumTextLabel->setText(QStringLiteral("已填:8"));
        cell.stuNotNumTextLabel->setText(QStringLiteral("未填:4"));
        // Red is used nowhere in the row's expected colours, so finding the proper colours later
        // proves that the layout set them again.
        for (UILabel* l : {cell.currNameLabel.data(), cell.stuTotalTextLabel.data(), cell.stuHadNumTextLabel.data(),
                           cell.stuNotNumTextLabel.data()}) {
            l->setTextColor(Qt::red);
        }
        // Hidden before the layout pass to show that the pass does not bring the icon back.
        cell.iconImgv->hide();
        // The width goes from 375 to 320 at the same height, a real change of size, so the cell
        // has to lay itself out again.
        cell.resize(320, LeaderNewsStuInfoOrangeDetailCell::kRowHeight);   // a layout pass
        QVERIFY(TestSupport::waitFor([&] { return cell.width() == 320; }));
        QCOMPARE(cell.currNameLabel->textColor(), QColor(0x35, 0x35, 0x35));
        for (UILabel* l : {cell.stuTotalTextLabel.data(), cell.stuHadNumTextLabel.data(), cell.stuNotNumTextLabel.data()}) {
            QCOMPARE(l->textColor(), QColor(0x9b, 0x9b, 0x9b));
            // With the narrower width, each count must still end inside the row.
            QVERIFY(l->geometry().right() <= 320);
        }
        // isHidden() reports the icon's own hidden state, whatever the visibility of its parent.
        QVERIFY(cell.iconImgv->isHidden());
        // The filled-in count begins after the total ends, so the two texts do not overlap even at
        // 320.
        QVERIFY(cell.stuHadNumTextLabel->geometry().left() > cell.stuTotalTextLabel->geometry().right());
        // The row as the list shows it, icon and all, read by the look check like any screen.
        cell.iconImgv->show();
        cell.resize(375, LeaderNewsStuInfoOrangeDetailCell::kRowHeight);
        QVERIFY(TestSupport::waitFor([&] { return cell.width() == 375; }));
        // Taken last, with the icon shown and the width back at 375, so the picture is not of the
        // altered state tested above.
        ScreenDriver(&cell).screenshot(QStringLiteral("academy_row"));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output is included below, after the class
// it refers to; without it the meta-object code would be missing at link time.
SA_TEST_MAIN(TstWelcomeNewsHttpTool)
#include "tst_welcome_news_http_tool.moc"
