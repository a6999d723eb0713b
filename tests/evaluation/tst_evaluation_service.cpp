// The evaluation client against the development server library: the path and parameters of
// each of its fifteen calls as the server deciphers them, how each kind of reply reaches the
// callbacks (whole, keyed with its key present, missing, null, not JSON or not an object, the
// save whatever its data), failures passed through unchanged; and the devserver's evaluation
// world acting for the session's student only.
#include "support/DemoLessons.h"
#include "support/TestSupport.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/EvaluationWorld.h"
#include "evaluation/EvluateTeachServiceTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {
// The demo day of the world these tests read: a Monday.
const QDate kWorldDay(2026, 12, 14);
using TestSupport::obj;
using Tool = EvluateTeachServiceTool;

// Collects what one call delivers. It counts the callbacks instead of setting flags, so a call
// that answers twice, or through both callbacks, shows up as a wrong count.
struct Outcome {
    int successes = 0;
    int failures = 0;
    qint64 code = 0;
    QString message;
    QJsonObject model;   // the success's model written back
    // True once either callback has run, whichever it was. Tests wait on this and then check the
    // counters to tell success from failure.
    bool done() const { return successes + failures > 0; }
    // The returned callback writes through this, so the Outcome has to stay at its address until
    // the reply is in. The tests keep it as a local and wait for done() before leaving the scope.
    Tool::Failure fail()
    {
        return [this](qint64 c, const QString& m) { ++failures; code = c; message = m; };
    }
    // The caller names M to match the model the call delivers. Writing the model back to JSON lets
    // one Outcome type hold any of them, and tests then read fields by the names toJsonObject()
    // gives, such as "evaluateList" or "rows".
    template <class M> Tool::Success<M> ok()
    {
        return [this](const M& m) { ++successes; model = m.toJsonObject(); };
    }
    // For the save, whose success carries no model. The model member stays an empty object.
    Tool::Done done0()
    {
        return [this] { ++successes; };
    }
};

// How a call treats the reply's data, which decides the rows replies_data() makes: Whole reads the
// object itself as the model, Keyed reads the object under one key, and Save reads nothing.
enum class Kind { Whole, Keyed, Save };

// One row of the table that drives wire(), replies() and failuresPassThrough(). The params are
// JSON text that is parsed before comparing, so the order of keys in it does not matter.
struct Call {
    const char* name;
    QString path;
    const char* params;
    Kind kind;
    const char* key;   // keyed calls
    std::function<void(Outcome&)> send;
};

// The data functions pass positions in this list to their tests, and the world tests run
// calls()[0] as "today's lessons", so that entry must stay first. The names become QTest row tags
// and should stay distinct.
const QList<Call>& calls()
{
    // Built on first use and shared afterwards, so a reference to an entry stays valid for the
    // whole run. The search has two entries on the same path, which makes sixteen entries for
    // fifteen client methods.
    static const QList<Call> list = {
        {"today's lessons", EvaluatePaths::kCurList, R"({"stdId":501})", Kind::Whole, "",
         [](Outcome& o) { Tool::stdGetEvaluateListForStdWithStdId(501, o.ok<EvaluateList>(), o.fail()); }},
        {"history page", EvaluatePaths::kHisList, R"({"pageNo":2,"pageSize":10,"stdId":501,"termId":31})", Kind::Keyed,
         "evaluatePage",
         [](Outcome& o) { Tool::stdGetEvaluateListForStdWithStdId(501, 31, 2, 10, o.ok<EvaluatePageHisList>(), o.fail()); }},
        {"summary, today", EvaluatePaths::kCurSum, R"({"tchPlanId":7001})", Kind::Whole, "",
         [](Outcome& o) { Tool::stdGetCourseEvaluateSumWithTchPlanId(7001, o.ok<EvaluateSumList>(), o.fail()); }},
        {"summary, history", EvaluatePaths::kHisSum, R"({"tchPlanId":7201})", Kind::Whole, "",
         [](Outcome& o) { Tool::stdGetHisCourseEvaluateSumWithTchPlanId(7201, o.ok<EvaluateSumList>(), o.fail()); }},
        {"detail, today", EvaluatePaths::kCurDetail, R"({"tchPlanId":7001})", Kind::Whole, "",
         [](Outcome& o) { Tool::stdGetCourseEvaluateDetailWithTchPlanId(7001, o.ok<EvaluateDetailList>(), o.fail()); }},
        {"detail, history", EvaluatePaths::kHisDetail, R"({"tchPlanId":7201})", Kind::Whole, "",
         [](Outcome& o) { Tool::stdGetHisCourseEvaluateDetailWithTchPlanId(7201, o.ok<EvaluateDetailList>(), o.fail()); }},
        {"save", EvaluatePaths::kSave,
         R"({"stdPlanId":9001,"evaluateLevel":4,"evaluateTagIds":"12,15","evaluateTagNames":"讲解清晰,幽默风趣"})",
         Kind::Save, "",
         [](Outcome& o) {
             // Tag ids and names travel as comma-joined texts, not arrays. wire() would fail if
             // "12,15" arrived as anything but a string.
             Tool::saveEvaluateFromServiceWithStdPlanId(9001, 4, "12,15", QStringLiteral("讲解清晰,幽默风趣"), o.done0(),
                                                        o.fail());
         }},
        {"teacher today", EvaluatePaths::kTchToday, R"({"staffId":601})", Kind::Whole, "",
         [](Outcome& o) { Tool::tchGetCourseEvaluateSumForTchWithStaffId(601, o.ok<TchEvaluateTodayList>(), o.fail()); }},
        {"teacher history", EvaluatePaths::kTchHistory, R"({"staffId":601,"termId":31})", Kind::Whole, "",
         [](Outcome& o) { Tool::tchGetHisEvaluateListForTchWithStaffId(601, 31, o.ok<TchEvaluateHistoryList>(), o.fail()); }},
        {"teacher course", EvaluatePaths::kTchCourse, R"({"staffId":601,"termId":31,"courseId":301})", Kind::Whole, "",
         [](Outcome& o) {
             // Staff, term and course ids are all different numbers here, so two swapped arguments
             // would change the parameters wire() compares.
             Tool::tchGetCourseEvaluateSumForTchWithStaffId(601, 31, 301, o.ok<TchEvaluateTodayList>(), o.fail());
         }},
        {"ranking", EvaluatePaths::kRank, R"({"userId":20004})", Kind::Keyed, "evaRank",
         [](Outcome& o) { Tool::leaderGetEvaRankFromServiceWith(20004, o.ok<LeaderEvaRankList>(), o.fail()); }},
        {"search: keywords as typed", EvaluatePaths::kSearch, R"({"userId":20004,"keywords":" 王 芳 ","termId":31})",
         Kind::Whole, "",
         [](Outcome& o) {
             // The spaces before, inside and after the keywords are part of the expected
             // parameters. A client that trimmed them would fail here. The user id comes last in
             // the argument list although it is written first in the expected JSON.
             Tool::leaderGetEvaTchListByKeywordsWithKeywords(QStringLiteral(" 王 芳 "), 31, 20004,
                                                             o.ok<TchKeyWordSearchList>(), o.fail());
         }},
        {"search: empty keywords still sent", EvaluatePaths::kSearch, R"({"userId":20004,"keywords":"","termId":31})",
         Kind::Whole, "",
         [](Outcome& o) {
             // A null QString must arrive as an empty text under "keywords". Leaving the key out
             // or sending JSON null would both differ from the expected object.
             Tool::leaderGetEvaTchListByKeywordsWithKeywords(QString(), 31, 20004, o.ok<TchKeyWordSearchList>(), o.fail());
         }},
        {"courses of a teacher", EvaluatePaths::kSchCourses, R"({"termId":31,"staffId":601})", Kind::Whole, "",
         [](Outcome& o) {
             // The method takes the staff id before the term id, the reverse of the order in the
             // expected JSON above.
             Tool::getEvaluateListForSchFromServiceWithStaffId(601, 31, o.ok<LeaderEvaluateCourseList>(), o.fail());
         }},
        {"evaluations of a course", EvaluatePaths::kStdDetailPage,
         R"({"termId":31,"staffId":601,"courseId":301,"pageNo":3,"pageSize":10})", Kind::Keyed, "evaluateDetail",
         [](Outcome& o) {
             // Page 3 with size 10 keeps the two paging numbers apart, so passing them in the
             // wrong order would show.
             Tool::getStdEvaluateDetailFromServiceWithStaffId(601, 31, 301, 3, 10, o.ok<LeaderCheckStdEvaluateList>(),
                                                              o.fail());
         }},
        {"tags", EvaluatePaths::kTags, R"({"schoolId":1001})", Kind::Whole, "",
         [](Outcome& o) { Tool::getStdEvaluateEvaTagListWithSchoolId(1001, o.ok<StdEvaTagListDTO>(), o.fail()); }},
    };
    return list;
}

// QJsonObject keeps its keys sorted, so two objects with equal content give equal text however
// they were filled. Comparing texts also makes QCOMPARE print both sides when they differ.
QString compact(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }
} // namespace

// Scripted replies and the evaluation world live on separate servers because init() clears the
// scripted one before every row, while the world is installed once and keeps its state through the
// run. QTest runs the slots in the order they are declared, and the world tests depend on it:
// worldSaves() adds an evaluation that worldServesTheSessionStudent() must not yet see.
class TstEvaluationService : public QObject {
    Q_OBJECT
    DevServer server;        // scripted replies
    DevServer worldServer;   // the evaluation world
    std::shared_ptr<LessonRegister> termRegister;   // the term the case reads, kept for it
    // Held so that tests can look at the server's own records, through saves() and
    // evaluationsOf(), and not only at what the client reports.
    std::shared_ptr<EvaluationWorld> world;
    // The scripted server's session, opened once. init() stores it again before each row because
    // asWorldUser() replaces it.
    QString token;

    // Sends the call and waits for either callback. A timeout only warns here, since QVERIFY needs
    // a function returning void. The returned counters are then both zero and the caller's own
    // checks fail.
    Outcome run(const Call& c)
    {
        Outcome o;
        c.send(o);
        if (!TestSupport::waitFor([&] { return o.done(); })) qWarning("no outcome");
        return o;
    }
    // Base URL and token are global to the client, so both have to change together: a token from
    // one server belongs to no session of the other. The switch lasts until the next init() points
    // the client back at the scripted server.
    void asWorldUser(qint64 userId)
    {
        AppConfig::instance().setBaseUrl(worldServer.baseUrl());
        NSUserDefaultUtil::storeOSKToken(worldServer.openSession(userId));
    }

private slots:
    void initTestCase()
    {
        server.addUser({10001, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        // listen() gives zero when the server could not start. Without this check every later call
        // would fail for a reason that is hard to see.
        QVERIFY(server.listen() != 0);
        token = server.openSession(10001);
        DemoAccounts::addTo(worldServer);
        // Makes the world answer by session, which is why the world tests log in through
        // asWorldUser() first.
        worldServer.setRequireSession(true);
        // An afternoon: the morning's lessons and 大学物理 (14:00) are over and evaluated.
        worldServer.clock().setNow(QDateTime(kWorldDay, QTime(16, 0)));
        termRegister = LessonRegister::fresh(worldServer);   // the term as seeded: no record of an earlier case
        world = EvaluationWorld::install(worldServer);
        QVERIFY(worldServer.listen() != 0);
    }

    // Runs before every test function and every data row. Clearing the requests matters to wire():
    // both search rows use the same path, and lastRequest() must not find the one left by the row
    // before.
    void init()
    {
        server.clearHandlers();
        server.clearRequests();
        AppConfig::instance().setBaseUrl(server.baseUrl());
        NSUserDefaultUtil::storeOSKToken(token);
    }

    // ---- the client

    void wire_data()
    {
        QTest::addColumn<int>("index");
        // A row carries only its position in calls(); the test looks up the path, the expected
        // parameters and the send function from there.
        for (int i = 0; i < calls().size(); ++i) QTest::newRow(calls()[i].name) << i;
    }
    // Each call's path and keys with their kinds, as the server deciphers them.
    void wire()
    {
        QFETCH(int, index);
        const Call& c = calls()[index];
        // One reply serves every entry: the keyed calls find their key among the three, the whole
        // calls read the outer object, and the save ignores it.
        server.setHandler(c.path, [](const DevRequest&) {
            return DevReply::success(obj(R"({"evaluatePage":{},"evaRank":{},"evaluateDetail":{}})"));
        });
        const Outcome o = run(c);
        QCOMPARE(o.failures, 0);
        QCOMPARE(o.successes, 1);
        const auto req = server.lastRequest(c.path);
        // No request on this path leaves req empty, so it is tested before it is used. The
        // decryption flag shows that the parameters compared below were really deciphered.
        QVERIFY(req && req->paraDecrypted);
        QCOMPARE(compact(req->params), compact(obj(c.params)));
        // Numbers stay numbers and texts texts.
        const QJsonObject expected = obj(c.params);
        for (auto it = expected.begin(); it != expected.end(); ++it) QCOMPARE(req->params.value(it.key()).type(), it->type());
    }

    // Crosses every call with the replies that matter for its kind: two rows for a save, three for
    // a whole call, five for a keyed one. With one save, twelve whole and three keyed entries that
    // gives 53 rows.
    void replies_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("data");     // the reply's data text
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("message");  // failures: the mapper's description when given
        for (int i = 0; i < calls().size(); ++i) {
            const Call& c = calls()[i];
            const QString name = QString::fromUtf8(c.name);
            // Adds one row tagged with call and case, for example "ranking: key null". An empty
            // message means that replies() only asks for some description and not for an exact
            // one.
            auto row = [&](const char* what, const QString& data, bool ok, const QString& message = {}) {
                QTest::newRow(qPrintable(name + QStringLiteral(": ") + QString::fromUtf8(what))) << i << data << ok << message;
            };
            switch (c.kind) {
            case Kind::Save:
                // The save succeeds on the reply's status alone, so even data that cannot be
                // parsed must not turn it into a failure.
                row("data not read", QStringLiteral("这不是JSON"), true);
                row("an object", QStringLiteral("{\"x\":1}"), true);
                break;
            case Kind::Whole:
                // Fields the model does not know are ignored, and none of its own fields is
                // required, so this still succeeds.
                row("an object", QStringLiteral("{\"unknown\":[1]}"), true);
                row("not JSON", QStringLiteral("<html>"), false);
                // Valid JSON, yet refused, because a model can only be read from an object.
                row("an array", QStringLiteral("[1,2]"), false);
                break;
            case Kind::Keyed: {
                const QString key = QString::fromLatin1(c.key);
                // For the history page this gives {"evaluatePage":{"pageNo":1}}. A partly filled
                // object is enough for success.
                row("key present", QStringLiteral("{\"%1\":{\"pageNo\":1}}").arg(key), true);
                row("key missing", QStringLiteral("{\"other\":{}}"), false, key + QStringLiteral(": missing"));
                // Null counts as missing and gets the same message, unlike the array below, which
                // is present but of the wrong type.
                row("key null", QStringLiteral("{\"%1\":null}").arg(key), false, key + QStringLiteral(": missing"));
                // Parsing the whole text fails before any key is looked up, so this message names
                // no key.
                row("not JSON", QStringLiteral("nonsense"), false, QStringLiteral("not a JSON object"));
                row("value an array", QStringLiteral("{\"%1\":[]}").arg(key), false, key + QStringLiteral(": not an object"));
                break;
            }
            }
        }
    }
    void replies()
    {
        QFETCH(int, index);
        QFETCH(QString, data);
        QFETCH(bool, succeeds);
        QFETCH(QString, message);
        const Call& c = calls()[index];
        // The data is sent as a JSON string, so it is the client that has to parse it. The handler
        // captures its own copy because it runs later, when the request arrives.
        server.setHandler(c.path, [data](const DevRequest&) { return DevReply::success(QJsonValue(data)); });
        const Outcome o = run(c);
        // Checked first, so that no callback or both callbacks is reported as such and not
        // mistaken for the wrong result.
        QCOMPARE(o.successes + o.failures, 1);
        QCOMPARE(o.successes == 1, succeeds);
        if (succeeds) return;
        // The mapper's own code and description, never the request core's generic text.
        QVERIFY(o.code >= int(ModelErrorCode::InvalidJson) && o.code <= int(ModelErrorCode::NilInput));
        QVERIFY(!o.message.isEmpty());
        QVERIFY(o.message != HttpTexts::kFormatError);
        if (!message.isEmpty()) QCOMPARE(o.message, message);
    }

    // The request core's failures reach the callback unchanged; 401 reaches neither callback.
    void failuresPassThrough_data()
    {
        QTest::addColumn<int>("index");
        // Includes the save: it ignores the data of a successful reply, but it still has to report
        // a refusal.
        for (int i = 0; i < calls().size(); ++i) QTest::newRow(calls()[i].name) << i;
    }
    void failuresPassThrough()
    {
        QFETCH(int, index);
        const Call& c = calls()[index];
        // Code and text are made up by this handler, so finding both in the callback shows that
        // nothing on the way replaced them.
        server.setHandler(c.path, [](const DevRequest&) { return DevReply::failure(5123, QStringLiteral("评教尚未开放")); });
        const Outcome o = run(c);
        QCOMPARE(o.failures, 1);
        QCOMPARE(o.code, 5123);
        QCOMPARE(o.message, QStringLiteral("评教尚未开放"));
    }

    // Both calls use the same path and differ only in tchPlanId, which the reply echoes. A client
    // that remembered just one pending callback per path would deliver the wrong model or lose
    // one.
    void overlappingCallsReachTheirOwnCallbacks()
    {
        // The first call's reply comes last, whatever the seed: it is held until the second's
        // has been handled.
        const auto firstHeld = std::make_shared<DevReplyGate>();
        server.setHandler(EvaluatePaths::kCurSum, [firstHeld](const DevRequest& r) {
            const qint64 id = qint64(r.params.value("tchPlanId").toDouble());
            DevReply reply = DevReply::success(QJsonObject{{"evaluateSumList", QJsonArray{QJsonObject{{"tchPlanId", id}}}}});
            // Only the reply to id 1 waits for the gate; the reply to id 2 goes out at once.
            if (id == 1) reply.gate = firstHeld;
            return reply;
        });
        Outcome first, second;
        Tool::stdGetCourseEvaluateSumWithTchPlanId(1, first.ok<EvaluateSumList>(), first.fail());
        Tool::stdGetCourseEvaluateSumWithTchPlanId(2, second.ok<EvaluateSumList>(), second.fail());
        QVERIFY(TestSupport::waitFor([&] { return second.done(); }));
        // Proves that the second reply really overtook the first. If both had already arrived, the
        // checks below would say nothing about overlapping.
        QVERIFY(!first.done());
        firstHeld->open();
        QVERIFY(TestSupport::waitFor([&] { return first.done(); }));
        // Each model must carry the id its own call sent: 1 for the first, although it was
        // answered last, and 2 for the second.
        QCOMPARE(first.model.value("evaluateSumList").toArray().at(0).toObject().value("tchPlanId").toInt(), 1);
        QCOMPARE(second.model.value("evaluateSumList").toArray().at(0).toObject().value("tchPlanId").toInt(), 2);
    }

    // ---- the devserver's evaluation world

    void worldServesTheSessionStudent()
    {
        asWorldUser(DemoAccounts::kStudent);
        Outcome today = run(calls()[0]);
        QCOMPARE(today.successes, 1);
        const QJsonArray lessons = today.model.value("evaluateList").toArray();
        // The course sign world's lessons of today that have begun and the student attended: at
        // 16:00, all but the evening's and the morning's 高等数学, never signed.
        const QDateTime now = worldServer.clock().now();
        const QList<DemoLessons::Begun> begunToday = DemoLessons::begun(*termRegister, now, now.date());
        QList<qint64> listed;
        for (const QJsonValue& v : lessons) listed << v.toObject().value("stdPlanId").toInteger();
        QList<qint64> expected;
        // The expected list is worked out from the term register and not written down, so it
        // follows the seeded timetable. Each begun lesson counts only if the student's seat shows
        // attendance between its begin and end.
        for (const DemoLessons::Begun& l : begunToday) {
            const LessonRegister::TermLesson lesson = *termRegister->lesson(l.lessonId);
            if (termRegister->attended(*termRegister->seat(l.planId), lesson.beginAt(), lesson.endAt())) expected << l.planId;
        }
        // Makes sure the register itself leaves out the unsigned lesson. Otherwise both lists
        // could contain it and still agree.
        QVERIFY(!expected.contains(DemoSchool::kStartSignPlan));
        // The order of the reply is not under test, so both sides are sorted. A lesson listed
        // twice or left out still makes them differ.
        std::sort(listed.begin(), listed.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(listed, expected);
        // Two empty lists would compare equal, so the reply must also hold something.
        QVERIFY(!listed.isEmpty() && !listed.contains(DemoSchool::kLaterPlan));
        int evaluated = 0;
        for (const QJsonValue& v : lessons) evaluated += v.toObject().value("isEvaluate").toInt() == 1;
        // Exactly one lesson is evaluated in the seeded world. This holds only while worldSaves(),
        // which evaluates another, runs after this test.
        QCOMPARE(evaluated, 1);

        // The term in pages of ten: the lessons held so far (every school day of the term up to
        // now, none not yet begun), and the page past the end is empty.
        const int held = int(DemoLessons::begun(*termRegister, now).size());
        // With ten lessons or fewer there would be a single page and the paging would go untested.
        QVERIFY(held > 10);
        // Rounds up: 23 lessons held would give (23 + 9) / 10 = 3 pages, and the loop then asks
        // for a fourth.
        const int pages = (held + 9) / 10;
        QList<int> sizes, expectedSizes;
        for (int page = 1; page <= pages + 1; ++page) {
            Outcome o;
            Tool::stdGetEvaluateListForStdWithStdId(501, 31, page, 10, o.ok<EvaluatePageHisList>(), o.fail());
            QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
            QCOMPARE(o.successes, 1);
            sizes << int(o.model.value("rows").toArray().size());
            // With 23 lessons the sizes would be 10, 10, 3 and 0. On page 4 the remainder is 23 -
            // 30 = -7, which the outer max turns into 0.
            expectedSizes << std::max(0, std::min(10, held - 10 * (page - 1)));
        }
        QCOMPARE(sizes, expectedSizes);

        // Evaluations come without who gave them.
        Outcome detail;
        Tool::stdGetHisCourseEvaluateDetailWithTchPlanId(7201, detail.ok<EvaluateDetailList>(), detail.fail());
        QVERIFY(TestSupport::waitFor([&] { return detail.done(); }));
        QVERIFY(!detail.model.value("evaluateDetailList").toArray().isEmpty());

        // The lesson nobody evaluated has an empty summary.
        Outcome none;
        Tool::stdGetHisCourseEvaluateSumWithTchPlanId(EvaluationWorld::kUnratedLesson, none.ok<EvaluateSumList>(), none.fail());
        QVERIFY(TestSupport::waitFor([&] { return none.done(); }));
        // Having no evaluations is an answer and not an error, so the success callback runs with
        // an empty list.
        QCOMPARE(none.successes, 1);
        QVERIFY(none.model.value("evaluateSumList").toArray().isEmpty());

        // Another student's record is not the session's to read.
        Outcome other;
        // The session is the one that read student 501 above; only the id in the request differs.
        // The refusal therefore comes from comparing it with the session's student.
        Tool::stdGetEvaluateListForStdWithStdId(502, other.ok<EvaluateList>(), other.fail());
        QVERIFY(TestSupport::waitFor([&] { return other.done(); }));
        QCOMPARE(other.failures, 1);
    }

    // The rows share one world and must run in this order. The refused rows have to leave
    // kTodaySignedPlan unevaluated for "own lesson of today" to succeed, and "only once" is
    // refused only because that row saved before it.
    void worldSaves_data()
    {
        QTest::addColumn<qint64>("plan");
        QTest::addColumn<qint64>("level");
        QTest::addColumn<QString>("ids");
        QTest::addColumn<bool>("saved");
        QTest::newRow("another student's record") << qint64(9101) << qint64(4) << "1" << false;
        // Levels 0 and 6 lie just outside what is accepted; the saving row below uses 5, the upper
        // edge.
        QTest::newRow("level 0") << qint64(EvaluationWorld::kTodaySignedPlan) << qint64(0) << "1" << false;
        QTest::newRow("level 6") << qint64(EvaluationWorld::kTodaySignedPlan) << qint64(6) << "1" << false;
        // Tag 1 is known, as the saving row shows, so a single unknown id is enough to refuse the
        // whole save.
        QTest::newRow("unknown tag") << qint64(EvaluationWorld::kTodaySignedPlan) << qint64(3) << "1,99" << false;
        QTest::newRow("no tag") << qint64(EvaluationWorld::kTodaySignedPlan) << qint64(3) << "" << false;
        QTest::newRow("a past lesson") << qint64(CourseSignWorld::kClosedPlan) << qint64(3) << "1" << false;
        QTest::newRow("already evaluated") << qint64(EvaluationWorld::kTodayDonePlan) << qint64(3) << "1" << false;
        // The ids are deliberately not in ascending order, so the checks after the save can tell
        // whether their order was kept.
        QTest::newRow("own lesson of today") << qint64(EvaluationWorld::kTodaySignedPlan) << qint64(5) << "3,1" << true;
        QTest::newRow("only once") << qint64(EvaluationWorld::kTodaySignedPlan) << qint64(5) << "3,1" << false;
    }
    void worldSaves()
    {
        QFETCH(qint64, plan);
        QFETCH(qint64, level);
        QFETCH(QString, ids);
        QFETCH(bool, saved);
        asWorldUser(DemoAccounts::kStudent);
        // The world keeps its saves from row to row, so the test compares the change and not a
        // fixed total.
        const int before = world->saves();
        Outcome o;
        // The names sent are just "x". The last check of this test expects the real tag names, so
        // the world must take them from the ids and not from the request.
        Tool::saveEvaluateFromServiceWithStdPlanId(plan, level, ids, QStringLiteral("x"), o.done0(), o.fail());
        QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
        QCOMPARE(o.successes == 1, saved);
        // Looks at the server's side as well: a refused save must leave no record, and an accepted
        // one exactly one.
        QCOMPARE(world->saves(), before + (saved ? 1 : 0));
        if (!saved) {
            QVERIFY(!o.message.isEmpty());
            return;
        }
        // Reached only by the row that saves. The level is compared with the row's own, but the
        // tag list is fixed to 3 then 1, so another saving row with different ids would need this
        // changed.
        const auto mine = world->evaluationsOf(plan);
        QVERIFY(std::any_of(mine.begin(), mine.end(), [&](const EvaluationWorld::Evaluation& e) {
            return e.stdId == EvaluationWorld::kStudentStdId && e.level == level && e.tagIds == QList<qint64>({3, 1});
        }));
        // The lesson now reads as evaluated, and the names are the tags' own in the ids' order.
        Outcome today = run(calls()[0]);
        for (const QJsonValue& v : today.model.value("evaluateList").toArray()) {
            if (v.toObject().value("stdPlanId").toInteger() == plan) QCOMPARE(v.toObject().value("isEvaluate").toInt(), 1);
        }
        Outcome detail;
        // The save names the student's own plan id, while details are asked for by lesson, so the
        // world translates one into the other.
        Tool::stdGetCourseEvaluateDetailWithTchPlanId(world->plan(plan)->tchPlanId, detail.ok<EvaluateDetailList>(),
                                                      detail.fail());
        QVERIFY(TestSupport::waitFor([&] { return detail.done(); }));
        const QJsonArray rows = detail.model.value("evaluateDetailList").toArray();
        // Reads the last row, where the evaluation just saved is expected. The two names belong to
        // tags 3 and 1, in that order.
        QCOMPARE(rows.last().toObject().value("evaluateTagNames").toString(), QStringLiteral("互动多,易懂"));
    }

    // Asks for the same lesson under two sessions. The counselor is refused and the teacher is
    // answered, so the difference can only come from who is logged in.
    void worldRefusesOtherRoles()
    {
        asWorldUser(DemoAccounts::kCounselor);
        Outcome o;
        Tool::stdGetCourseEvaluateDetailWithTchPlanId(7103, o.ok<EvaluateDetailList>(), o.fail());
        QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
        QCOMPARE(o.failures, 1);
        // The teacher reads its own lesson (today's 高等数学).
        asWorldUser(DemoAccounts::kTeacher);
        // A second Outcome, because the first already counts a failure and would report done()
        // before this reply arrives.
        Outcome t;
        Tool::stdGetCourseEvaluateDetailWithTchPlanId(7103, t.ok<EvaluateDetailList>(), t.fail());
        QVERIFY(TestSupport::waitFor([&] { return t.done(); }));
        QCOMPARE(t.successes, 1);
    }
};

// Supplies main() and runs the private slots. The test class is declared in a .cpp, so its moc
// output has to be included below, after the class is complete.
QTEST_MAIN(TstEvaluationService)
#include "tst_evaluation_service.moc"
