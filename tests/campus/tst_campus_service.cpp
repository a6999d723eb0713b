// The campus service client against the development server library: the parameters each call
// puts on the wire (deciphered at the server), how replies, malformed replies and failures
// reach the callbacks, the calls that send nothing; the records of notices, questions and the
// timetable; and the devserver's notice world with its rules of who may do what.
#include "support/TestSupport.h"

#include "campus/net/OtherHttpTool.h"
#include "devserver/CampusRoutes.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "platform/notification/NotificationCenter.h"

#include <QJsonArray>

namespace {
using TestSupport::obj;

// The two NoId values make the same client calls as Modify and Delete but pass no notice id. The
// values travel through the QtTest tables as int and are cast back with Op(op).
enum class Op { Timetable, Notices, MyNotices, Publish, Modify, Delete, Faq, ModifyNoId, DeleteNoId };

// The NoId values share the path of their full calls, so a test can ask for the number of requests
// on the very path the call would have used and expect 0.
QString pathOf(Op op)
{
    switch (op) {
    case Op::Timetable: return CampusPaths::kTermCourses;
    case Op::Notices: return CampusPaths::kNoticePage;
    case Op::MyNotices: return CampusPaths::kNoticePageSelf;
    case Op::Publish: return CampusPaths::kSaveNotice;
    case Op::Modify:
    case Op::ModifyNoId: return CampusPaths::kUpdateNotice;
    case Op::Delete:
    case Op::DeleteNoId: return CampusPaths::kDeleteNotice;
    case Op::Faq: return CampusPaths::kFaqList;
    }
    // The nine enumerators return above. This line covers an int outside them that was cast to Op,
    // which the language allows.
    return {};
}

// What one call ended in.
struct Outcome {
    // Counts rather than flags, so that a second callback shows: one success followed by one
    // failure gives 2, which finish() rejects.
    int successes = 0;
    int failures = 0;
    qint64 code = 0;
    QString message;
    // Each of these three is filled by the success callback of its own kind of call and stays
    // empty otherwise. calls() uses that to decide which checks apply.
    std::optional<GetStdTermCourse> timetable;
    std::optional<GetNoticePageResult> page;
    std::optional<GetFaqResult> faq;
    // True from the first callback on, whichever of the two it was. It says nothing about further
    // ones.
    bool done() const { return successes + failures > 0; }
};

// Starts one call with fixed arguments and records its end in o. The expected parameters in
// calls_data() repeat these arguments, so a change here needs the same change there. The callbacks
// hold o by reference and may run after this function has returned, so o must live until the call
// has ended.
void call(Op op, Outcome& o)
{
    auto fail = [&o](qint64 c, const QString& m) { ++o.failures; o.code = c; o.message = m; };
    auto done = [&o] { ++o.successes; };
    auto page = [&o](const GetNoticePageResult& p) { o.page = p; ++o.successes; };
    switch (op) {
    case Op::Timetable:
        OtherHttpTool::getCurriculumSchedule(10001, 31, [&o](const GetStdTermCourse& t) { o.timetable = t; ++o.successes; },
                                             fail);
        break;
    // Page 2 is asked for here while the user's own list asks for page 1, so a fixed page number
    // in the client would fail one of the two.
    case Op::Notices: OtherHttpTool::getNotification(1001, 2, 20, page, fail); break;
    case Op::MyNotices: OtherHttpTool::getMyNotification(1001, 20001, 1, 20, page, fail); break;
    case Op::Publish:
        // The title is only blanks and the content has a real line break and a trailing blank.
        // Trimming or rewriting either text on the way would change what arrives at the server.
        OtherHttpTool::publishNotification(1001, 20001, QStringLiteral("  "), QStringLiteral("第一行\n第二行 "), done, fail);
        break;
    case Op::Modify:
        OtherHttpTool::modifyhNotification(5045, 20001, QStringLiteral("新标题"), QStringLiteral("新内容"), done, fail);
        break;
    case Op::Delete: OtherHttpTool::deletehNotification(5045, 20001, done, fail); break;
    case Op::Faq: OtherHttpTool::getFaq([&o](const GetFaqResult& f) { o.faq = f; ++o.successes; }, fail); break;
    case Op::ModifyNoId:
        OtherHttpTool::modifyhNotification(std::nullopt, 20001, QStringLiteral("t"), QStringLiteral("c"), done, fail);
        break;
    case Op::DeleteNoId: OtherHttpTool::deletehNotification(std::nullopt, 20001, done, fail); break;
    }
}

// A marker in the data column, not a reply text: the handler in calls() compares with it and
// answers with a failure instead of a success.
const char* kNoReply = "<refused>";   // the scripted server refuses with 512
} // namespace

// The tests run one client against two servers. Which one it talks to depends on the base address
// in AppConfig and the stored session key, both shared by the whole process. init() points them at
// the scripted server before each test, and the world tests switch over with useWorldAs().
class TstCampusService : public QObject {
    Q_OBJECT
    DevServer server;        // scripted replies
    DevServer worldServer;   // the campus world of the demo accounts
    // Opened once on the scripted server and stored again by init(), because some tests remove the
    // stored key or replace it with one of the other server.
    QString token;

    // Address and session key change together, since the key is opened on the world server and
    // belongs to its sessions. The world then judges the calls as made by userId. The switch lasts
    // until the next init().
    void useWorldAs(qint64 userId)
    {
        AppConfig::instance().setBaseUrl(worldServer.baseUrl());
        NSUserDefaultUtil::storeOSKToken(worldServer.openSession(userId));
    }
    // Runs one call to its end and proves that no second callback follows.
    static bool finish(Outcome& o)
    {
        // Waits for the first callback, lets the event loop settle, and only then counts. The
        // order matters: counting straight after the first callback would miss a late second one.
        // If no callback comes, the first condition is false and the rest is skipped.
        return TestSupport::waitFor([&] { return o.done(); }) && TestSupport::settle() && o.successes + o.failures == 1;
    }

private slots:
    // QtTest runs this once, before the first test. Both servers must listen before their base
    // address is used; the world's routes are added later, in init().
    void initTestCase()
    {
        server.addUser({10001, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        QVERIFY(server.listen() != 0);
        token = server.openSession(10001);

        worldServer.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        // Set for the world server only, so the world tests need the session that useWorldAs()
        // opens.
        worldServer.setRequireSession(true);
        DemoAccounts::addTo(worldServer);
        QVERIFY(worldServer.listen() != 0);
    }

    // QtTest runs this before each test function and, for tests with a table, before each row. A
    // handler or a logged request of one row is therefore gone in the next.
    void init()
    {
        server.clearHandlers();
        server.clearRequests();
        worldServer.clearRequests();
        // The demo notices of a day of December, whatever the day the tests run.
        worldServer.clock().setNow(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
        // Comes after the clock is set, because the demo notices take their dates from that day.
        QVERIFY(CampusRoutes::install(worldServer));
        // A world test leaves the client pointing at the other server, so address and key are both
        // put back here.
        AppConfig::instance().setBaseUrl(server.baseUrl());
        NSUserDefaultUtil::storeOSKToken(token);
    }

    // Runs even when a check has ended the test early, so a clock override set in one test cannot
    // reach the next.
    void cleanup() { AppClock::clearOverride(); }

    // ---- the client

    void calls_data()
    {
        // The order of the columns must match the order in which the row helper below streams its
        // values; QtTest checks each value's type against its column.
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("params");    // the deciphered "para"; empty: nothing is sent
        QTest::addColumn<QString>("data");      // the reply's data text (kNoReply: refused)
        QTest::addColumn<qint64>("code");       // 0: success
        QTest::addColumn<QString>("message");
        // 0 is a real expectation, also met by a reply without a list, so -1 is what switches the
        // check off.
        QTest::addColumn<int>("rows");          // notices or questions mapped (-1: not checked)
        const QString noticeFormat = CampusTexts::kNoticeFormat;
        const QString faqFormat = CampusTexts::kFaqFormat;
        // The defaults describe a plain success: code 0, no message, rows unchecked. The texts
        // pass through fromUtf8 because the literals hold Chinese characters.
        const auto row = [](const char* name, Op op, const char* params, const char* data, qint64 code = 0,
                            const QString& message = {}, int rows = -1) {
            QTest::newRow(name) << int(op) << QString::fromUtf8(params) << QString::fromUtf8(data) << code << message
                                << rows;
        };
        const char* pageOf2 = R"({"schoolId":1001,"pageNo":2,"pageSize":20})";
        row("timetable: ids as numbers, an empty object maps", Op::Timetable, R"({"stdId":10001,"termId":31})", "{}");
        // Malformed data gives the client's own code -1 and a format text, unlike a server
        // refusal, which keeps the server's code.
        row("timetable: not JSON", Op::Timetable, R"({"stdId":10001,"termId":31})", "<html>", -1,
            CampusTexts::kTimetableFormat);
        // "Monday" stands where a number belongs, and this one lesson is enough to fail the whole
        // timetable.
        row("timetable: a lesson of the wrong shape", Op::Timetable, R"({"stdId":10001,"termId":31})",
            R"({"stdCourseList":[{"weekId":"Monday"}]})", -1, CampusTexts::kTimetableFormat);
        row("notices: the page's rows in order", Op::Notices, pageOf2,
            R"({"getNoticePage":{"pageNo":2,"pageSize":20,"rows":[{"noticeId":2,"noticeTitle":"甲"},{"noticeId":1}]}})",
            0, {}, 2);
        // The rows key may be missing from a page, while the rows below show that pageNo and
        // pageSize may not.
        row("notices: a page without rows holds none", Op::Notices, pageOf2,
            R"({"getNoticePage":{"pageNo":2,"pageSize":20}})", 0, {}, 0);
        row("notices: a notice without keys is an empty notice", Op::Notices, pageOf2,
            R"({"getNoticePage":{"pageNo":2,"pageSize":20,"rows":[{}]}})", 0, {}, 1);
        row("notices: no page", Op::Notices, pageOf2, R"({"rows":[]})", -1, noticeFormat);
        // A null page is treated like a missing one: the call fails and no empty page is
        // delivered.
        row("notices: page null", Op::Notices, pageOf2, R"({"getNoticePage":null})", -1, noticeFormat);
        row("notices: no pageNo", Op::Notices, pageOf2, R"({"getNoticePage":{"pageSize":20,"rows":[]}})", -1,
            noticeFormat);
        row("notices: no pageSize", Op::Notices, pageOf2, R"({"getNoticePage":{"pageNo":2,"rows":[]}})", -1,
            noticeFormat);
        // Empty data is a failure for a call that maps its reply. The publish row further down
        // shows the opposite for a call that only reports success.
        row("notices: empty data", Op::Notices, pageOf2, "", -1, noticeFormat);
        row("own notices: the user id too", Op::MyNotices, R"({"schoolId":1001,"userId":20001,"pageNo":1,"pageSize":20})",
            R"({"getNoticePage":{"pageNo":1,"pageSize":20,"rows":[]}})", 0, {}, 0);
        row("own notices: the same format text", Op::MyNotices,
            R"({"schoolId":1001,"userId":20001,"pageNo":1,"pageSize":20})", "[]", -1, noticeFormat);
        // The \n in this raw string is a JSON escape, so parsing turns it into a real line break,
        // equal to the one that call() passes.
        row("publish: texts unchanged, empty data is success", Op::Publish,
            R"({"schoolId":1001,"userId":20001,"noticeTitle":"  ","noticeContent":"第一行\n第二行 "})", "");
        // The text "not json" would fail in a mapping call. Here the server's success alone
        // decides.
        row("change: data not looked at", Op::Modify,
            R"({"noticeId":5045,"userId":20001,"noticeTitle":"新标题","noticeContent":"新内容"})", "not json");
        row("delete: data not looked at", Op::Delete, R"({"noticeId":5045,"userId":20001})", "null");
        // Code 512 must arrive as it is, not replaced by -1, together with the server's text.
        row("delete: a refusal keeps its code and text", Op::Delete, R"({"noticeId":5045,"userId":20001})", kNoReply,
            512, QStringLiteral("只能修改或删除本人发布的通知"));
        // The second answer is an empty string, which counts as present. A missing faqContent,
        // tested below, fails the call.
        row("faq: an empty object is sent", Op::Faq, "{}",
            R"({"faqList":[{"faqId":1,"faqTitle":"问","faqContent":"答"},{"faqId":2,"faqTitle":"问2","faqContent":""}]})",
            0, {}, 2);
        // A missing list, a null list and an empty list are three successes with 0 questions.
        row("faq: no list", Op::Faq, "{}", "{}", 0, {}, 0);
        row("faq: list null", Op::Faq, "{}", R"({"faqList":null})", 0, {}, 0);
        row("faq: empty list", Op::Faq, "{}", R"({"faqList":[]})", 0, {}, 0);
        // The first entry is complete, yet no part of the list is delivered: a question needs all
        // three of its keys, unlike a notice, which may lack them.
        row("faq: one entry without faqTitle fails all", Op::Faq, "{}",
            R"({"faqList":[{"faqId":1,"faqTitle":"问","faqContent":"答"},{"faqId":2,"faqContent":"答"}]})", -1, faqFormat);
        row("faq: faqId null", Op::Faq, "{}", R"({"faqList":[{"faqId":null,"faqTitle":"问","faqContent":"答"}]})", -1,
            faqFormat);
        row("faq: faqContent missing", Op::Faq, "{}", R"({"faqList":[{"faqId":3,"faqTitle":"问"}]})", -1, faqFormat);
        // The empty params column tells calls() to expect no request. The failure comes from the
        // client itself, so the "{}" in the data column is never used.
        row("change without a notice id sends nothing", Op::ModifyNoId, "", "{}", -1, CampusTexts::kNoNotice);
        row("delete without a notice id sends nothing", Op::DeleteNoId, "", "{}", -1, CampusTexts::kNoNotice);
    }
    // Runs one row: scripts the reply for the path, makes the call, then checks first what reached
    // the server and after that what reached the callbacks. The request is checked for failing
    // rows too, since a malformed reply does not excuse a wrong request.
    void calls()
    {
        QFETCH(int, op);
        QFETCH(QString, params);
        QFETCH(QString, data);
        QFETCH(qint64, code);
        QFETCH(QString, message);
        QFETCH(int, rows);
        const QString path = pathOf(Op(op));
        // data is captured by value because the handler stays in the server after this function
        // returns, until init() clears it.
        server.setHandler(path, [data](const DevRequest&) {
            if (data == QLatin1String(kNoReply)) return DevReply::failure(512, QStringLiteral("只能修改或删除本人发布的通知"));
            // Wrapping the text as a JSON string lets malformed data such as "<html>" reach the
            // client unchanged; it could not be sent as a JSON object.
            return DevReply::success(QJsonValue(data));   // enciphered as the text it is
        });
        Outcome o;
        call(Op(op), o);
        QVERIFY(finish(o));
        // Empty means that nothing was sent. The questions call expects "{}", which is not empty,
        // so it goes to the other branch and must have sent an object.
        if (params.isEmpty()) {
            QCOMPARE(server.requestCount(path), 0);
        } else {
            const auto req = server.lastRequest(path);
            QVERIFY(req);
            QVERIFY(req->paraDecrypted);
            QCOMPARE(req->params, obj(params.toUtf8().constData()));
            // Numbers go as JSON numbers, texts as strings.
            for (const QString& key : req->params.keys()) {
                QCOMPARE(req->params.value(key).type(), obj(params.toUtf8().constData()).value(key).type());
            }
        }
        // A failing row ends here, as there is no mapped result to look at. finish() has already
        // shown that exactly one callback came, so one failure means no success.
        if (code != 0) {
            QCOMPARE(o.failures, 1);
            QCOMPARE(o.code, code);
            QCOMPARE(o.message, message);
            return;
        }
        QCOMPARE(o.successes, 1);
        // value_or turns a missing list into an empty one, so a page without rows compares as 0.
        if (rows >= 0 && o.page) QCOMPARE(o.page->getNoticePage.rows.value_or(QList<NotificationBO>()).size(), rows);
        if (rows >= 0 && o.faq) QCOMPARE(o.faq->faqList.value_or(QList<FaqBO>()).size(), rows);
        // The one timetable row that succeeds replies with "{}", so the list must be absent. A new
        // successful row with lessons would fail here and would need its own check.
        if (o.timetable) QVERIFY(!o.timetable->stdCourseList.has_value());
    }

    void mappedNoticesKeepTheirFields()
    {
        server.setHandler(CampusPaths::kNoticePage, [](const DevRequest&) {
            return DevReply::success(obj(R"({"getNoticePage":{"pageNo":1,"pageSize":20,"rows":[
                {"noticeId":7,"noticeTitle":"标题","noticeContent":"甲\\n乙","crtTime":"2026-12-01 08:00:00",
                 "orgName":"学生处","staffId":601,"staffCd":"T0001","staffName":"王芳"},{}]}})"));
        });
        Outcome o;
        call(Op::Notices, o);
        QVERIFY(finish(o));
        const QList<NotificationBO> rows = *o.page->getNoticePage.rows;
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].noticeId, std::optional<qint64>(7));
        QCOMPARE(rows[0].noticeContent, std::optional<QString>(QStringLiteral("甲\\n乙")));   // not turned into a break here
        QCOMPARE(rows[0].staffId, std::optional<qint64>(601));
        QCOMPARE(rows[0].crtTime, std::optional<QString>(QStringLiteral("2026-12-01 08:00:00")));
        // The empty object became a notice whose fields are absent, not one with id 0 and empty
        // texts.
        QVERIFY(!rows[1].noticeId && !rows[1].noticeTitle && !rows[1].staffId);
    }

    void withoutSessionKeyNothingIsSent_data()
    {
        QTest::addColumn<int>("op");
        // The calls without a notice id are not in this list; calls() covers their failure, which
        // has a different text.
        for (Op op : {Op::Timetable, Op::Notices, Op::MyNotices, Op::Publish, Op::Modify, Op::Delete, Op::Faq}) {
            // The row is named after the last segment of the path, which makes these names
            // distinct only as long as the last segments differ.
            QTest::newRow(qPrintable(pathOf(op).section(QLatin1Char('/'), -1))) << int(op);
        }
    }
    void withoutSessionKeyNothingIsSent()
    {
        QFETCH(int, op);
        // Undoes what init() stored a moment ago; the next init() stores the key again.
        NSUserDefaultUtil::removeOSKToken();
        Outcome o;
        call(Op(op), o);
        QVERIFY(finish(o));
        QCOMPARE(o.failures, 1);
        QCOMPARE(o.code, qint64(-1));
        QCOMPARE(o.message, QStringLiteral("数据异常，请重新登录"));
        // Looks at the whole log, not at one path, so a request to any other path would fail the
        // test too. init() emptied the log beforehand.
        QVERIFY(server.requests().isEmpty());
    }

    // A reply of 401 or 403 ends the session: the client posts a notification that leads back to
    // the login and calls neither success nor failure. A caller that waits for one of its
    // callbacks would wait in vain.
    void anEndedSessionCallsNeitherCallback()
    {
        server.setHandler(CampusPaths::kDeleteNotice,
                          [](const DevRequest&) { return DevReply::failure(401, QStringLiteral("用户令牌过期，请重新登录")); });
        server.setHandler(CampusPaths::kFaqList,
                          [](const DevRequest&) { return DevReply::failure(403, QStringLiteral("用户令牌过期，请重新登录")); });
        int ended = 0;
        QObject owner;
        NotificationCenter::defaultCenter().addObserver(&owner, QStringLiteral("go_back_to_login_vc"),
                                                        [&ended](const Notification&) { ++ended; });
        Outcome del, faq;
        call(Op::Delete, del);
        call(Op::Faq, faq);
        // finish() cannot be used here, as it waits for a callback that must not come. The
        // notification marks the end instead, one for each of the two calls.
        QVERIFY(TestSupport::waitFor([&] { return ended == 2; }));
        // Gives a wrongly sent callback time to arrive before its absence is checked.
        QVERIFY(TestSupport::settle());
        QVERIFY(!del.done());
        QVERIFY(!faq.done());
    }

    // ---- the records

    void timetableRecords_data()
    {
        // The beginning of a row's name is more than a label: timetableRecords() picks the record
        // type by it. A new row must start with "week", "term summary" or, for the plain
        // timetable, another text such as "term".
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("maps");
        QTest::newRow("term: empty object, no list invented") << "{}" << true;
        QTest::newRow("term: a lesson without classroom or teacher")
            << R"({"stdCourseList":[{"courseName":"高等数学","weekId":1,"dayNumId":2,"weekNumId":3}]})" << true;
        QTest::newRow("term summary: credit, lesson id and interval as texts")
            << R"({"stdCourseList":[{"courseCredit":"2.5","tchCourseNumId":"T-11","timeInterval":"90分钟"}]})" << true;
        QTest::newRow("week: both fields") << R"({"stdCourseList":[{"dayNumId":"1","week1":"高等数学"}]})" << true;
        // A row of the week needs both dayNumId and week1. One incomplete row fails the whole
        // list, and null counts as missing, as the row with week1 null shows.
        QTest::newRow("week: a row without week1") << R"({"stdCourseList":[{"dayNumId":"1"}]})" << false;
        QTest::newRow("week: a row without dayNumId") << R"({"stdCourseList":[{"week1":"高等数学"}]})" << false;
        QTest::newRow("week: week1 null") << R"({"stdCourseList":[{"dayNumId":"2","week1":null}]})" << false;
        QTest::newRow("week: no rows") << "{}" << true;
    }
    void timetableRecords()
    {
        QFETCH(QString, json);
        QFETCH(bool, maps);
        const QString tag = QString::fromUtf8(QTest::currentDataTag());
        // "term summary" is tested before the plain "term" rows fall through to the last branch. A
        // summary row sent there would be read with numbers for credit, lesson id and interval and
        // would not map.
        if (tag.startsWith(QLatin1String("week"))) {
            QCOMPARE(SchoolWeekCourseSumList::fromJson(json).has_value(), maps);
        } else if (tag.startsWith(QLatin1String("term summary"))) {
            const auto list = SchoolTearmCourseSumList::fromJson(json);
            // This branch demands success outright and does not look at the maps column.
            QVERIFY(list);
            const SchoolTearmCourseSumtDetail lesson = list->stdCourseList->first();
            QCOMPARE(lesson.courseCredit, std::optional<QString>(QStringLiteral("2.5")));
            QCOMPARE(lesson.tchCourseNumId, std::optional<QString>(QStringLiteral("T-11")));
            QCOMPARE(lesson.timeInterval, std::optional<QString>(QStringLiteral("90分钟")));
        } else {
            const auto term = GetStdTermCourse::fromJson(json);
            QCOMPARE(term.has_value(), maps);
            if (json == QLatin1String("{}")) {
                // Absent and empty are kept apart: a reply without the key must not produce a list
                // of length 0.
                QVERIFY(!term->stdCourseList.has_value());
            } else {
                const CourseBO lesson = term->stdCourseList->first();
                QCOMPARE(lesson.courseName, std::optional<QString>(QStringLiteral("高等数学")));
                QCOMPARE(lesson.weekNumId, std::optional<qint64>(3));
                QVERIFY(!lesson.classroomName && !lesson.tchName);
            }
        }
    }


    // The timetable's lesson and the term summary's lesson are written from one list of keys:
    // both keep all 32 in the same order and give back what they read, the timetable's lesson
    // with its credit, lesson id and interval as numbers, the summary's with them as texts.
    void bothLessonRecordsShareTheirKeys()
    {
        const QJsonObject lesson = obj(R"({"addressId":3,"beginTime":"2026-12-14 08:00:00","classId":11,
            "className":"软件2301","classroomId":101,"classroomName":"第一教学楼101","courseCredit":2.5,"courseId":21,
            "courseName":"高等数学","courseType":1,"dayNumId":1,"endTime":"2026-12-14 09:40:00",
            "firstBeginTime":"2026-09-07 08:00:00","firstEndTime":"2026-09-07 09:40:00","gradeId":2023,
            "lastBeginTime":"2027-01-11 08:00:00","lastEndTime":"2027-01-11 09:40:00","remindTime":"07:50",
            "schoolId":1,"stdCd":"2023010101","stdCourseNumId":31,"stdId":501,"stdName":"李晓明","stdPlanId":41,
            "tchCourseNumId":51,"tchId":601,"tchName":"王芳","tchPlanId":61,"termId":7,"timeInterval":100,
            "weekId":1,"weekNumId":15})");
        // Both lists keep the declared order, so comparing them also compares the order, not only
        // the set of keys.
        QStringList courseKeys, summaryKeys;
        for (const auto& field : CourseBO::fields()) courseKeys << field.key;
        for (const auto& field : SchoolTearmCourseSumtDetail::fields()) summaryKeys << field.key;
        QCOMPARE(courseKeys.size(), 32);
        QCOMPARE(summaryKeys, courseKeys);
        // QJsonObject::keys() comes back sorted, so a sorted copy is compared and courseKeys keeps
        // its order. As an object holds each key once, equality also rules out a key declared
        // twice.
        QStringList everyKey = courseKeys;
        everyKey.sort();
        QCOMPARE(lesson.keys(), everyKey);   // the object above holds every key

        const auto course = CourseBO::fromJsonObject(lesson);
        QVERIFY(course);
        // Reading and writing must give the same object, with no key lost and no number turned
        // into a text. The next line repeats this by way of the archive form.
        QCOMPARE(course->toJsonObject(), lesson);
        QCOMPARE(CourseBO::fromArchive(course->toArchive())->toJsonObject(), lesson);
        QCOMPARE(*course->courseCredit, 2.5);

        const auto summary = SchoolTearmCourseSumtDetail::fromJsonObject(lesson);
        QVERIFY(summary);
        // A copy in which just three values change from number to text: 2.5 to "2.5", 51 to "51"
        // and 100 to "100". The other 29 must come back as they went in.
        QJsonObject asTexts = lesson;
        asTexts.insert("courseCredit", "2.5");
        asTexts.insert("tchCourseNumId", "51");
        asTexts.insert("timeInterval", "100");
        QCOMPARE(summary->toJsonObject(), asTexts);
        QCOMPARE(SchoolTearmCourseSumtDetail::fromArchive(summary->toArchive())->toJsonObject(), asTexts);
        // A text that is no number: the summary keeps it, the timetable's lesson refuses it.
        asTexts.insert("timeInterval", "90分钟");
        QCOMPARE(*SchoolTearmCourseSumtDetail::fromJsonObject(asTexts)->timeInterval, QStringLiteral("90分钟"));
        // The one unreadable value fails the whole lesson; it is not simply left empty.
        QVERIFY(!CourseBO::fromJsonObject(asTexts));
    }

    // ---- the devserver's notice world

    void worldPagesTheSchoolsNoticesNewestFirst()
    {
        useWorldAs(DemoAccounts::kStudent);
        QList<NotificationBO> all;
        // Four pages of 20 over 45 notices give 20, 20, 5 and 0 rows. A page past the end is a
        // success with no rows, not a failure.
        for (qint64 pageNo = 1; pageNo <= 4; ++pageNo) {
            Outcome o;
            OtherHttpTool::getNotification(1001, pageNo, 20, [&o](const GetNoticePageResult& p) { o.page = p; ++o.successes; },
                                           [&o](qint64 c, const QString& m) { ++o.failures; o.code = c; o.message = m; });
            QVERIFY(finish(o));
            QCOMPARE(o.successes, 1);
            const QList<NotificationBO> rows = o.page->getNoticePage.rows.value_or(QList<NotificationBO>());
            QCOMPARE(rows.size(), pageNo <= 2 ? 20 : pageNo == 3 ? 5 : 0);
            all += rows;
        }
        // The times are compared as texts. With year first and fixed widths, text order is time
        // order. Equal times are allowed.
        for (int i = 1; i < all.size(); ++i) QVERIFY(*all[i - 1].crtTime >= *all[i].crtTime);
        // Bodies break their lines as written, never with the two characters "\n"; the school's
        // notices name their office and no staff member, the academy's their staff member.
        QVERIFY(std::none_of(all.begin(), all.end(),
                             [](const NotificationBO& n) { return n.noticeContent->contains(QStringLiteral("\\n")); }));
        QVERIFY(std::any_of(all.begin(), all.end(),
                            [](const NotificationBO& n) { return n.noticeContent->contains(QLatin1Char('\n')); }));
        QVERIFY(std::all_of(all.begin(), all.end(), [](const NotificationBO& n) { return !n.orgName.value_or(QString()).isEmpty(); }));
        QVERIFY(std::count_if(all.begin(), all.end(), [](const NotificationBO& n) { return !n.staffId; }) > 20);
        // 602 is the counselor's staff id, as the publishing test below shows. A notice without a
        // staff id compares unequal to it and is not counted.
        QVERIFY(std::count_if(all.begin(), all.end(), [](const NotificationBO& n) { return n.staffId == 602; }) >= 3);
    }

    // The columns user and askedUser are separate on purpose: the first decides whose session is
    // used, the second is merely what the request claims. The rows where they differ show which
    // one the world believes.
    void worldActsOnlyForTheSessionsUser_data()
    {
        QTest::addColumn<qint64>("user");
        QTest::addColumn<int>("op");
        QTest::addColumn<qint64>("noticeId");   // for change and delete
        QTest::addColumn<qint64>("askedUser");  // the "userId" sent
        QTest::addColumn<QString>("refusal");   // empty: allowed
        const qint64 teacher = DemoAccounts::kTeacher, counselor = DemoAccounts::kCounselor;
        QTest::newRow("own list of another user") << counselor << int(Op::MyNotices) << qint64(0) << teacher
                                                 << QStringLiteral("只能查看本人发布的通知");
        QTest::newRow("a student may not publish") << DemoAccounts::kStudent << int(Op::Publish) << qint64(0)
                                                   << DemoAccounts::kStudent << QStringLiteral("只有教职工可以发布通知");
        QTest::newRow("the teacher changes the teacher's notice")
            << teacher << int(Op::Modify) << qint64(5044) << teacher << QString();
        // The notice belongs to the teacher and the request names the teacher, yet the session is
        // the counselor's, so the change is refused.
        QTest::newRow("the counselor may not change it, whatever userId says")
            << counselor << int(Op::Modify) << qint64(5044) << teacher << QStringLiteral("只能修改或删除本人发布的通知");
        // Notice 5045 has no staff member as its author, so even a teacher naming himself
        // correctly is refused.
        QTest::newRow("nobody changes an office's notice")
            << teacher << int(Op::Modify) << qint64(5045) << teacher << QStringLiteral("只能修改或删除本人发布的通知");
        QTest::newRow("the counselor deletes the counselor's notice")
            << counselor << int(Op::Delete) << qint64(5037) << counselor << QString();
        QTest::newRow("the teacher may not delete it") << teacher << int(Op::Delete) << qint64(5037) << teacher
                                                       << QStringLiteral("只能修改或删除本人发布的通知");
        QTest::newRow("an unknown id") << teacher << int(Op::Delete) << qint64(1) << teacher
                                       << QStringLiteral("通知不存在");
    }
    void worldActsOnlyForTheSessionsUser()
    {
        QFETCH(qint64, user);
        QFETCH(int, op);
        QFETCH(qint64, noticeId);
        QFETCH(qint64, askedUser);
        QFETCH(QString, refusal);
        useWorldAs(user);
        Outcome o;
        auto fail = [&o](qint64 c, const QString& m) { ++o.failures; o.code = c; o.message = m; };
        auto done = [&o] { ++o.successes; };
        // call() does not fit here because its ids are fixed, while these come from the row. Any
        // operation not named in a case is treated as a delete, so a row with a new operation
        // needs a case of its own.
        switch (Op(op)) {
        case Op::MyNotices:
            OtherHttpTool::getMyNotification(1001, askedUser, 1, 20, [&o](const GetNoticePageResult&) { ++o.successes; },
                                             fail);
            break;
        case Op::Publish: OtherHttpTool::publishNotification(1001, askedUser, "标题", "内容", done, fail); break;
        case Op::Modify: OtherHttpTool::modifyhNotification(noticeId, askedUser, "改过的标题", "改过的内容", done, fail); break;
        default: OtherHttpTool::deletehNotification(noticeId, askedUser, done, fail); break;
        }
        QVERIFY(finish(o));
        if (refusal.isEmpty()) {
            QCOMPARE(o.successes, 1);
        } else {
            QCOMPARE(o.failures, 1);
            // The world refuses with 500 for each of these reasons, so only the text tells an
            // unknown notice from a forbidden one.
            QCOMPARE(o.code, qint64(500));
            QCOMPARE(o.message, refusal);
        }
    }

    // Follows one notice through its life: published by the counselor, found in the counselor's
    // own list with the author's data filled in, deleted, and gone from the school's list. The
    // request carries only title, content and ids, so name, staff code and office must come from
    // the server.
    void worldStampsAPublishedNoticeFromTheSession()
    {
        // Stamped by the server's clock, not the app's.
        AppClock::setOverride(QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
        // Replaces the noon that init() had set. With the app's clock in 2020, a stamp taken from
        // the wrong clock would be years off.
        worldServer.clock().setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 30, 5)));
        useWorldAs(DemoAccounts::kCounselor);
        Outcome saved;
        OtherHttpTool::publishNotification(1001, DemoAccounts::kCounselor, QStringLiteral("班会通知"),
                                           QStringLiteral("周五下午开班会"), [&saved] { ++saved.successes; },
                                           [&saved](qint64, const QString& m) { ++saved.failures; saved.message = m; });
        QVERIFY(finish(saved));
        QCOMPARE(saved.successes, 1);
        Outcome own;
        OtherHttpTool::getMyNotification(1001, DemoAccounts::kCounselor, 1, 20,
                                         [&own](const GetNoticePageResult& p) { own.page = p; ++own.successes; },
                                         [&own](qint64, const QString&) { ++own.failures; });
        QVERIFY(finish(own));
        const QList<NotificationBO> rows = *own.page->getNoticePage.rows;
        // Six notices fit on one page of 20, so this single page is the whole own list.
        QCOMPARE(rows.size(), 6);   // five of the demo and the new one, newest first
        const NotificationBO n = rows.first();
        QCOMPARE(n.noticeTitle, std::optional<QString>(QStringLiteral("班会通知")));
        QCOMPARE(n.staffId, std::optional<qint64>(602));
        QCOMPARE(n.staffCd, std::optional<QString>(QStringLiteral("C0001")));
        QCOMPARE(n.staffName, std::optional<QString>(QStringLiteral("陈建国")));
        QVERIFY(!n.orgName.value_or(QString()).isEmpty());
        const QDateTime stamped = QDateTime::fromString(n.crtTime.value_or(QString()), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QDateTime published(QDate(2026, 12, 14), QTime(9, 30, 5));
        // secsTo gives published minus stamped, so a later stamp is negative. A stamp of 09:30:07
        // gives -2 and passes, 09:30:08 gives -3 and fails, and one before 09:30:05 fails the
        // first condition.
        QVERIFY2(published <= stamped && stamped.secsTo(published) >= -2, qPrintable(n.crtTime.value_or(QString())));
        // The delete below needs this id; without one the client would send nothing and report a
        // failure.
        QVERIFY(n.noticeId);

        // Deleted again: the school's list no longer holds it.
        Outcome deleted;
        OtherHttpTool::deletehNotification(n.noticeId, DemoAccounts::kCounselor, [&deleted] { ++deleted.successes; },
                                           [&deleted](qint64, const QString&) { ++deleted.failures; });
        QVERIFY(finish(deleted));
        QCOMPARE(deleted.successes, 1);
        Outcome first;
        OtherHttpTool::getNotification(1001, 1, 20, [&first](const GetNoticePageResult& p) { first.page = p; ++first.successes; },
                                       [&first](qint64, const QString&) { ++first.failures; });
        QVERIFY(finish(first));
        // With the published notice deleted, notice 5045 of the demo heads the school's first
        // page.
        QCOMPARE(first.page->getNoticePage.rows->first().noticeId, std::optional<qint64>(5045));
    }

    void worldAnswersTheQuestions()
    {
        useWorldAs(DemoAccounts::kStudent);
        Outcome o;
        call(Op::Faq, o);
        QVERIFY(finish(o));
        const QList<FaqBO> list = o.faq->faqList.value_or(QList<FaqBO>());
        QVERIFY(list.size() >= 10);
        // At least one question must have a title longer than 20 characters, so the list holds
        // more than short titles.
        QVERIFY(std::any_of(list.begin(), list.end(), [](const FaqBO& f) { return f.faqTitle.size() > 20; }));
    }
};

// The generated moc code is included after this line because a class with Q_OBJECT defined in a
// .cpp file must be complete before that code can refer to it.
SA_TEST_MAIN(TstCampusService)
#include "tst_campus_service.moc"
