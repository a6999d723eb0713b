// The activity client against the development server library: the path and parameters of
// each of its fourteen calls as the server deciphers them (numbers stay numbers, texts texts),
// how each kind of reply reaches the callbacks (keyed present, missing, null, not an object or
// not JSON; whole data; the unmapped answer; none), failures passed through unchanged, the
// photo upload (nothing sent without data, its one part, an unreadable reply); the models'
// kinds of the like-named fields; and the devserver's activity world acting for the session's
// user only, with lists that span several pages.
#include "support/SuiteClock.h"
#include "support/TestSupport.h"
#include "activity/ActivityFromServiceHttpTool.h"
#include "devserver/ActivityWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
using TestSupport::obj;
using Tool = ActivityFromServiceHttpTool;

// Gathers what one call reports, whichever of its callbacks runs. Counters rather than flags let a
// test require exactly one callback, so a reply reported twice shows up as 2. The callbacks
// capture this, so an Outcome has to stay where it is until its call has answered.
struct Outcome {
    int successes = 0;
    int failures = 0;
    qint64 code = 0;
    QString message;
    // Written back as JSON so that one struct serves the page, detail, role list and question
    // models alike.
    QJsonObject model;   // the success's model written back
    // Starts as a JSON null, not undefined, so replies() can tell an undefined value that was
    // handed over from a callback that stored nothing.
    QJsonValue value;    // the unmapped reply
    bool done() const { return successes + failures > 0; }
    // Gives the failure callback for this Outcome. Code and message are stored as they come, so a
    // test can compare them with what the server or the client produced.
    Tool::Failure fail()
    {
        return [this](qint64 c, const QString& m) { ++failures; code = c; message = m; };
    }
    // M cannot be deduced, since it appears only in the return type. The caller names the model
    // the call delivers, as in o.ok<RoleList>().
    template <class M> Tool::Success<M> ok()
    {
        return [this](const M& m) { ++successes; model = m.toJsonObject(); };
    }
    Tool::Success<QJsonValue> raw()
    {
        return [this](const QJsonValue& v) { ++successes; value = v; };
    }
    // For calls whose success carries no data: it counts the success and leaves model and value as
    // they were.
    Tool::Done done0()
    {
        return [this] { ++successes; };
    }
};

// What a call does with the reply's data. Keyed maps the object under one key, Whole maps the data
// itself, Unmapped hands the JSON on as it is, and None ignores it. replies_data() chooses its
// rows by this, so a wrong kind here gives a call the wrong expectations.
enum class Kind { Keyed, Whole, Unmapped, None };

// One row of the table behind wire(), replies() and failuresPassThrough(). These tests pass a
// row's index through their data columns and look the row up again.
struct Call {
    const char* name;
    QString path;
    // The expected parameters as JSON text. The order of the keys is free, because both sides are
    // parsed into QJsonObject, which sorts them, before they are compared.
    const char* params;
    Kind kind;
    const char* key;   // keyed calls
    // Starts the call and returns without waiting; the caller waits on the Outcome it passed in.
    std::function<void(Outcome&)> send;
};

const QList<Call>& calls()
{
    // Built on first use and kept for the whole run, so indexes and references into it stay valid
    // between a data function and its test. The values within a row differ so that swapped
    // arguments show: 501, 31, 2, 10 must arrive as stdId 501, termId 31, pageNo 2 and pageSize
    // 10.
    static const QList<Call> list = {
        {"student, all", ActivityPaths::kStdAll, R"({"pageNo":2,"pageSize":10,"stdId":501,"termId":31})", Kind::Keyed,
         "stdActivityAllPage",
         [](Outcome& o) { Tool::getActivityForStdAllWithStdId(501, 31, 2, 10, o.ok<SchActivityAllPageList>(), o.fail()); }},
        {"student, own", ActivityPaths::kStdSelf, R"({"pageNo":1,"pageSize":10,"stdId":501,"termId":31})", Kind::Keyed,
         "stdActivitySelfPage",
         [](Outcome& o) { Tool::getActivityForStdMyWithStdId(501, 31, 1, 10, o.ok<SchActivityAllPageList>(), o.fail()); }},
        {"student, history", ActivityPaths::kStdHistory, R"({"pageNo":3,"pageSize":10,"stdId":501,"termId":31})",
         Kind::Keyed, "stdActivitySelfPage",
         [](Outcome& o) {
             // The history is read from the same key as the student's own list,
             // stdActivitySelfPage; the path is what tells the two calls apart.
             Tool::getActivityForStdHistoryWithStdId(501, 31, 3, 10, o.ok<SchActivityAllPageList>(), o.fail());
         }},
        {"staff, all", ActivityPaths::kSchAll, R"({"pageNo":1,"pageSize":10,"userId":20001,"termId":31})", Kind::Keyed,
         "schActivityAllPage",
         [](Outcome& o) {
             // The staff lists send userId where the student lists send stdId, and their pages
             // come under keys of their own.
             Tool::getActivityForSchoolAllWithUserId(20001, 31, 1, 10, o.ok<SchActivityAllPageList>(), o.fail());
         }},
        {"staff, own", ActivityPaths::kSchSelf, R"({"pageNo":2,"pageSize":10,"userId":20001,"termId":31})", Kind::Keyed,
         "schActivitySelfPage",
         [](Outcome& o) {
             Tool::getActivityForSchoolMyWithUserId(20001, 31, 2, 10, o.ok<SchActivityAllPageList>(), o.fail());
         }},
        {"detail, student", ActivityPaths::kDetailStd, R"({"stdId":501,"activityId":4001})", Kind::Keyed,
         "activityDetail",
         [](Outcome& o) { Tool::getActivityDetailStdWithStdId(501, 4001, o.ok<ActivityDetail>(), o.fail()); }},
        {"detail, staff", ActivityPaths::kDetailSch, R"({"activityId":4002})", Kind::Keyed, "activityDetail",
         [](Outcome& o) { Tool::getActivityDetailSchoolWithActivityId(4002, o.ok<ActivityDetail>(), o.fail()); }},
        {"revoke: the first argument goes as userId", ActivityPaths::kCancel,
         R"({"activityId":12,"userId":7,"reason":"默认"})", Kind::None, "",
         [](Outcome& o) { Tool::cancelActivityWithStdId(7, 12, QStringLiteral("默认"), o.done0(), o.fail()); }},
        {"sign up", ActivityPaths::kEnroll, R"({"actRoleId":40011,"stdId":501,"stdResume":"喜欢唱歌"})", Kind::None, "",
         [](Outcome& o) {
             // The role comes before the student here, while withdrawing takes the student first:
             // 40011, 501 against 501, 4001. All are plain numbers, so a mix-up would compile and
             // only the compared parameters would tell.
             Tool::stdEnrollActWithActRoleId(40011, 501, QStringLiteral("喜欢唱歌"), o.done0(), o.fail());
         }},
        {"withdraw", ActivityPaths::kExit, R"({"activityId":4001,"stdId":501})", Kind::None, "",
         [](Outcome& o) { Tool::stdExitActWithStdId(501, 4001, o.done0(), o.fail()); }},
        {"students of a role", ActivityPaths::kRoleStdList, R"({"actRoleId":40012})", Kind::Whole, "",
         [](Outcome& o) { Tool::getActivityRoleStdListWithActRoleId(40012, o.ok<RoleList>(), o.fail()); }},
        {"questions", ActivityPaths::kRandomQuestion, R"({"actRoleId":40011,"stdId":501,"signType":2})", Kind::Whole,
         "",
         [](Outcome& o) { Tool::getRandomQuestionWithStdId(501, 40011, 2, o.ok<StdQuestionTopic>(), o.fail()); }},
        {"answers", ActivityPaths::kAnswerQuestion,
         R"({"actRoleId":40011,"stdId":501,"signType":1,"answerList":[{"questionId":3,"answer":"12,7"},{"questionId":4}]})",
         Kind::Unmapped, "",
         [](Outcome& o) {
             // The second answer has no "answer" key and has to arrive without one; an added empty
             // text or null would make the compared parameters differ. "12,7" is a single text,
             // not a list.
             const QJsonArray answers{QJsonObject{{"questionId", 3}, {"answer", "12,7"}}, QJsonObject{{"questionId", 4}}};
             Tool::answerQuestionWithStdId(501, 40011, 1, answers, o.raw(), o.fail());
         }},
    };
    return list;
}

// Gives equal objects equal text, since QJsonObject keeps its keys sorted, and keeps kinds apart:
// 2 and "2" print differently. A failed comparison then shows both objects in full.
QString compact(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }
} // namespace

// Runs the client against two servers. Tests of the client script the replies of server, which
// init() selects before each of them; the world tests switch to worldServer through asWorldUser().
// The base URL and the stored token are settings of the whole process, so a call goes to whichever
// server was selected last.
class TstActivityService : public QObject {
    Q_OBJECT
    DevServer server;        // scripted replies
    DevServer worldServer;   // the activity world
    // The world installed last. Tests that change it or count its records install a new one first,
    // because worldServer itself lives through the whole run.
    std::shared_ptr<ActivityWorld> world;
    // The session on server, opened once and stored again by init(), since asWorldUser() replaces
    // the stored token.
    QString token;

    // Sends a call from the table and waits for its outcome. On a timeout it just warns, as
    // QVERIFY cannot return from a function with a result; both counters are then 0 and the
    // caller's comparisons fail.
    static Outcome run(const Call& c)
    {
        Outcome o;
        c.send(o);
        if (!TestSupport::waitFor([&] { return o.done(); })) qWarning("no outcome");
        return o;
    }
    // The same as run() for a call written in place. Despite the name it serves sign-ups, answers
    // and uploads as well as pages.
    static Outcome page(const std::function<void(Outcome&)>& send)
    {
        Outcome o;
        send(o);
        if (!TestSupport::waitFor([&] { return o.done(); })) qWarning("no outcome");
        return o;
    }
    // Sends the calls that follow to the world as this user. URL and token change together because
    // the session belongs to worldServer. It can be called again within a test to change users,
    // and init() undoes it before the next test.
    void asWorldUser(qint64 userId)
    {
        AppConfig::instance().setBaseUrl(worldServer.baseUrl());
        NSUserDefaultUtil::storeOSKToken(worldServer.openSession(userId));
    }
    // The row counts of every page of a list until an empty one (at most 6 pages).
    static QList<int> pageSizes(const std::function<void(int, Outcome&)>& send)
    {
        // The closing empty page is counted too: a list of 23 rows in pages of 10 gives {10, 10,
        // 3, 0}. A list that still has rows on page 6 ends without the 0.
        QList<int> sizes;
        for (int p = 1; p <= 6; ++p) {
            Outcome o;
            send(p, o);
            // A timeout or failure discards the sizes so far and gives {-1}, a single entry that
            // no caller's demand for at least three sizes accepts.
            if (!TestSupport::waitFor([&] { return o.done(); }) || o.failures) return {-1};
            sizes << int(o.model.value("rows").toArray().size());
            if (sizes.last() == 0) break;
        }
        return sizes;
    }

private slots:
    void initTestCase()
    {
        // The user id 10001 here is the one the session below is opened for.
        server.addUser({10001, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        QVERIFY(server.listen() != 0);
        token = server.openSession(10001);
        // The demo day between its morning and afternoon lessons: the demo student's photo sign
        // of the activity would be refused at 10:50, when he stands in 大学英语, which he signed.
        SuiteClock::standAt(QTime(13, 0));
        DemoAccounts::addTo(worldServer);
        // The world acts for the user of the session, so its server is set to demand one. The
        // client tests' server is left without this setting.
        worldServer.setRequireSession(true);
        world = ActivityWorld::install(worldServer);
        QVERIFY(worldServer.listen() != 0);
    }

    // Qt Test runs this before each test function and again before each of its data rows. Request
    // counts therefore start at 0 for a row, which failuresPassThrough() relies on when it waits
    // for exactly 2 requests, and no handler of an earlier row can answer.
    void init()
    {
        server.clearHandlers();
        server.clearRequests();
        AppConfig::instance().setBaseUrl(server.baseUrl());
        NSUserDefaultUtil::storeOSKToken(token);
    }

    // ---- the models

    // The declared kind decides how a value is held: numbers for number fields, decimal text
    // for text fields, whichever way the server wrote it.
    void modelKinds_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("json");        // the value as it arrives
        // An empty text means that the field must be absent after the round trip.
        QTest::addColumn<QString>("held");        // the value written back, as JSON
        // The same field is held differently by the two models. 17 sent as a number comes back
        // from RowsDetail as "17", while "17" sent as text comes back from ActivityDetail as 17.
        // Code that moves such a value between the models has to convert it.
        QTest::newRow("row activityCd: number -> text") << "RowsDetail" << "activityCd" << "17" << "\"17\"";
        QTest::newRow("detail activityCd: text -> number") << "ActivityDetail" << "activityCd" << "\"17\"" << "17";
        QTest::newRow("row actStatusId: number -> text") << "RowsDetail" << "actStatusId" << "3" << "\"3\"";
        QTest::newRow("detail actStatusId: number") << "ActivityDetail" << "actStatusId" << "3" << "3";
        QTest::newRow("row isMust: text -> number") << "RowsDetail" << "isMust" << "\"0\"" << "0";
        QTest::newRow("detail isMust: text") << "ActivityDetail" << "isMust" << "\"0\"" << "\"0\"";
        QTest::newRow("detail isMust: number -> text") << "ActivityDetail" << "isMust" << "0" << "\"0\"";
        QTest::newRow("detail isExist: number -> text") << "ActivityDetail" << "isExist" << "1" << "\"1\"";
        QTest::newRow("role isExist: text -> number") << "ActivityRole" << "isExist" << "\"1\"" << "1";
        QTest::newRow("row activityId: text -> number") << "RowsDetail" << "activityId" << "\"4001\"" << "4001";
        QTest::newRow("role activityId: number") << "ActivityRole" << "activityId" << "4001" << "4001";
        QTest::newRow("student activityId: number -> text") << "ActivityRoleStdDetail" << "activityId" << "4001" << "\"4001\"";
        QTest::newRow("role actRoleId: text -> number") << "ActivityRole" << "actRoleId" << "\"40011\"" << "40011";
        QTest::newRow("student actRoleId: number -> text") << "ActivityRoleStdDetail" << "actRoleId" << "40011" << "\"40011\"";
        QTest::newRow("detail window minutes: number -> text") << "ActivityDetail" << "signActivityBeginBefore" << "30" << "\"30\"";
        // A null neither fails the mapping nor becomes an empty text: the field is left out when
        // the model is written back.
        QTest::newRow("row without a place") << "RowsDetail" << "addressName" << "null" << "";
    }
    void modelKinds()
    {
        QFETCH(QString, model);
        QFETCH(QString, field);
        QFETCH(QString, json);
        QFETCH(QString, held);
        // The value goes in as raw JSON, so the row decides its kind: isMust with "0" in quotes
        // gives "isMust":"0", without them "isMust":0. Passing both texts to a single arg() call
        // keeps a percent sign in the first from being taken for a placeholder.
        const QString text = QStringLiteral("{\"activityName\":\"读书分享会\",\"%1\":%2}").arg(field, json);
        ModelError err;
        QJsonObject back;
        if (model == "RowsDetail") {
            auto m = RowsDetail::fromJson(text, &err);
            QVERIFY(m);
            back = m->toJsonObject();
        } else if (model == "ActivityDetail") {
            auto m = ActivityDetail::fromJson(text, &err);
            QVERIFY(m);
            back = m->toJsonObject();
        } else if (model == "ActivityRole") {
            auto m = ActivityRole::fromJson(text, &err);
            QVERIFY(m);
            back = m->toJsonObject();
        } else {
            auto m = ActivityRoleStdDetail::fromJson(text, &err);
            QVERIFY(m);
            back = m->toJsonObject();
        }
        // Mapping a value of the other kind, or a null, has to leave the error unset as well as
        // return a model.
        QVERIFY(!err);
        if (held.isEmpty()) {
            QVERIFY(!back.contains(field));   // empty, and the rest of the row maps
        } else {
            // QJsonDocument parses just an object or an array at the top level, so the bare value
            // is wrapped: 17 becomes [17] and its first element is taken.
            const QJsonValue expected = QJsonDocument::fromJson(("[" + held + "]").toUtf8()).array().first();
            // QJsonValue compares kind as well as content, so 17 does not equal "17".
            QCOMPARE(back.value(field), expected);
        }
        // For rows and details the name sent beside the field must survive too. The two role
        // models are exempt from this check.
        QVERIFY(model == "ActivityRoleStdDetail" || model == "ActivityRole" ||
                back.value("activityName").toString() == QStringLiteral("读书分享会"));
    }

    void modelLists()
    {
        // No roles and an empty list of roles are alike; a page without rows has none; the
        // elements keep the server's order.
        QVERIFY(!ActivityDetail::fromJson(QStringLiteral("{\"activityId\":1}"))->actRoleList);
        // An empty array gives a list that is set and has no elements, whereas the missing key
        // above leaves none set. Code using actRoleList has to test it before dereferencing it.
        QVERIFY(ActivityDetail::fromJson(QStringLiteral("{\"actRoleList\":[]}"))->actRoleList->isEmpty());
        QVERIFY(!SchActivityAllPageList::fromJson(QStringLiteral("{\"pageNo\":1}"))->rows);
        // The ids fall from 9 to 3, so sorting by id would be noticed.
        const auto page = SchActivityAllPageList::fromJson(QStringLiteral(R"({"rows":[{"activityId":9},{"activityId":3}]})"));
        QVERIFY(page && page->rows && page->rows->size() == 2);
        QCOMPARE(page->rows->at(0).activityId.value_or(0), 9);
        QCOMPARE(page->rows->at(1).activityId.value_or(0), 3);
        const auto roles = RoleList::fromJson(QStringLiteral(R"({"activityRoleStdList":[{"stdName":"李晓明","grade":2023}]})"));
        QVERIFY(roles && roles->activityRoleStdList);
        QCOMPARE(roles->activityRoleStdList->first().stdName.value_or(QString()), QStringLiteral("李晓明"));
    }

    // ---- the client

    void wire_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < calls().size(); ++i) QTest::newRow(calls()[i].name) << i;
    }
    // Each call's path and keys with their kinds, as the server deciphers them.
    void wire()
    {
        QFETCH(int, index);
        const Call& c = calls()[index];
        // One reply serves the whole table. A keyed call finds its own key with an empty object, a
        // whole-data call maps an object of keys it does not know, and the others do not map the
        // data. All succeed, which leaves the request as the thing under test.
        server.setHandler(c.path, [](const DevRequest&) {
            return DevReply::success(obj(R"({"stdActivityAllPage":{},"stdActivitySelfPage":{},"schActivityAllPage":{},
                                             "schActivitySelfPage":{},"activityDetail":{}})"));
        });
        const Outcome o = run(c);
        QCOMPARE(o.failures, 0);
        QCOMPARE(o.successes, 1);
        const auto req = server.lastRequest(c.path);
        // Tested before params is read: there must be a request for this path, and its parameters
        // must have been deciphered.
        QVERIFY(req && req->paraDecrypted);
        // Compares the complete objects, so an extra parameter fails just as a missing one does.
        QCOMPARE(compact(req->params), compact(obj(c.params)));
        const QJsonObject expected = obj(c.params);
        for (auto it = expected.begin(); it != expected.end(); ++it) QCOMPARE(req->params.value(it.key()).type(), it->type());
    }

    // Crosses the table with the replies that matter for each kind of call. A row is named after
    // both, such as "student, all: key null".
    void replies_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("data");     // the reply's data text
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("message");  // failures: the mapper's description when given
        for (int i = 0; i < calls().size(); ++i) {
            const Call& c = calls()[i];
            const QString name = QString::fromUtf8(c.name);
            auto row = [&](const char* what, const QString& data, bool ok, const QString& message = {}) {
                QTest::newRow(qPrintable(name + QStringLiteral(": ") + QString::fromUtf8(what))) << i << data << ok << message;
            };
            switch (c.kind) {
            case Kind::None:
                // Text that is not JSON still counts as success here, because these calls report
                // completion without looking at the data.
                row("data not read", QStringLiteral("这不是JSON"), true);
                row("an object", QStringLiteral("{\"x\":1}"), true);
                break;
            case Kind::Unmapped:
                row("an object", QStringLiteral("{\"isCorrect\":\"0\"}"), true);
                // Succeeds as well, but with an undefined value, so a user of this call has to
                // check what it receives.
                row("not JSON", QStringLiteral("<html>"), true);
                break;
            case Kind::Whole:
                // Unknown keys do not fail the mapping; the model merely stays without values.
                row("an object", QStringLiteral("{\"unknown\":[1]}"), true);
                row("not JSON", QStringLiteral("<html>"), false);
                // Valid JSON, yet not an object, so there is nothing to map. The message is left
                // open for the whole-data rows.
                row("an array", QStringLiteral("[1,2]"), false);
                break;
            case Kind::Keyed: {
                const QString key = QString::fromLatin1(c.key);
                // For activityDetail the rows key is simply unknown, and the mapping succeeds all
                // the same.
                row("key present", QStringLiteral("{\"%1\":{\"rows\":[]}}").arg(key), true);
                row("key missing", QStringLiteral("{\"other\":{}}"), false, key + QStringLiteral(": missing"));
                // A null is reported just like an absent key, for example "activityDetail:
                // missing".
                row("key null", QStringLiteral("{\"%1\":null}").arg(key), false, key + QStringLiteral(": missing"));
                // The data fails before a key is looked for, so this message names none.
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
        // The data goes out as a JSON string whose content the client parses. That is what allows
        // a reply with data that is not JSON inside a well-formed answer.
        server.setHandler(c.path, [data](const DevRequest&) { return DevReply::success(QJsonValue(data)); });
        const Outcome o = run(c);
        // Exactly one callback: neither silence nor a success followed by a failure passes.
        QCOMPARE(o.successes + o.failures, 1);
        QCOMPARE(o.successes == 1, succeeds);
        if (c.kind == Kind::Unmapped) {
            // The object as received, or nothing when the data is not JSON.
            if (data.startsWith('{')) QCOMPARE(o.value.toObject().value("isCorrect").toString(), QStringLiteral("0"));
            else QVERIFY(o.value.isUndefined());
        }
        // A page model must come back with no rows. The detail is let through by its key, as rows
        // is not a matter of that model.
        if (c.kind == Kind::Keyed && succeeds) QVERIFY(o.model.value("rows").toArray().isEmpty() || c.key == QStringLiteral("activityDetail"));
        if (succeeds) return;
        // The mapper's own code and description, never the request core's generic text.
        QVERIFY(o.code >= int(ModelErrorCode::InvalidJson) && o.code <= int(ModelErrorCode::NilInput));
        QVERIFY(!o.message.isEmpty());
        QVERIFY(o.message != HttpTexts::kFormatError);
        // Rows without a prescribed message, those of the whole-data calls, are held to the two
        // checks above: some text, and not the general format error.
        if (!message.isEmpty()) QCOMPARE(o.message, message);
    }

    // The request core's failures reach the callback unchanged; a session that ended reaches
    // neither callback.
    void failuresPassThrough_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < calls().size(); ++i) QTest::newRow(calls()[i].name) << i;
    }
    void failuresPassThrough()
    {
        QFETCH(int, index);
        const Call& c = calls()[index];
        server.setHandler(c.path, [](const DevRequest&) { return DevReply::failure(5123, QStringLiteral("活动已撤销")); });
        const Outcome o = run(c);
        QCOMPARE(o.failures, 1);
        QCOMPARE(o.code, 5123);
        QCOMPARE(o.message, QStringLiteral("活动已撤销"));

        // Code 401 stands for an ended session, which the client does not report to the caller of
        // this call.
        server.setHandler(c.path, [](const DevRequest&) { return DevReply::failure(401, QStringLiteral("过期")); });
        Outcome ended;
        // Sent directly, since run() would wait out its full time for an outcome that must not
        // come.
        c.send(ended);
        // The first request was the 5123 failure, so a count of 2 shows that this one has arrived.
        // Without that wait the check below would also pass if nothing had been sent yet.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(c.path) == 2; }));
        // Gives a late callback time to arrive, while ended still exists to receive it.
        QVERIFY(TestSupport::settle());
        QVERIFY(!ended.done());
    }

    // ---- the photo upload

    void uploadWithoutDataSendsNothing()
    {
        // The route would answer with success, so a request sent by mistake could not pass for the
        // expected failure.
        server.setHandler(ActivityPaths::kSignUpload, [](const DevRequest&) { return DevReply::success(QJsonObject{}); });
        Outcome o;
        Tool::stdActivitySignUploadUserId(10001, 501, 40011, 1, QByteArray(), o.raw(), o.fail());
        QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
        QCOMPARE(o.failures, 1);
        // The client's own code for a missing photo; the server has no part in this failure.
        QCOMPARE(o.code, -1);
        QCOMPARE(o.message, QStringLiteral("图片为空，请重新选择图片"));
        // A request that leaves late would be missed if the count were read straight after the
        // callback.
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(ActivityPaths::kSignUpload), 0);
    }

    void uploadSendsOnePart_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("an object") << "{\"photoUrl\":\"static/x.jpg\"}" << true;
        // Stricter than the answers call, which also hands over raw JSON: the same <html> succeeds
        // there with an undefined value but is a failure here.
        QTest::newRow("not JSON") << "<html>" << false;
        QTest::newRow("empty") << "" << false;
    }
    void uploadSendsOnePart()
    {
        QFETCH(QString, data);
        QFETCH(bool, succeeds);
        server.setHandler(ActivityPaths::kSignUpload, [data](const DevRequest&) { return DevReply::success(QJsonValue(data)); });
        // A PNG is sent although the part is declared as image/jpeg below: the declared type does
        // not follow the content, and the bytes are not converted.
        const QByteArray photo = TestSupport::pictureBytes("PNG");   // sent as given, whatever the bytes
        Outcome o;
        Tool::stdActivitySignUploadUserId(10001, 501, 40011, 2, photo, o.raw(), o.fail());
        QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
        // The request is checked before the outcome is, so its form is verified for the unreadable
        // replies too.
        const auto req = server.lastRequest(ActivityPaths::kSignUpload);
        QVERIFY(req && req->paraDecrypted);
        QCOMPARE(compact(req->params), compact(obj(R"({"userId":10001,"stdId":501,"actRoleId":40011,"signType":2})")));
        QCOMPARE(req->files.size(), 1);
        QCOMPARE(req->files[0].name, QStringLiteral("file0"));
        QCOMPARE(req->files[0].fileName, QStringLiteral("file0"));
        QCOMPARE(req->files[0].contentType, QStringLiteral("image/jpeg"));
        QCOMPARE(req->files[0].bytes, photo);
        QCOMPARE(o.successes == 1, succeeds);
        if (succeeds) {
            QCOMPARE(o.value.toObject().value("photoUrl").toString(), QStringLiteral("static/x.jpg"));
        } else {
            // Being positive, it can be told from the -1 given when there is no photo.
            QVERIFY(o.code > 0);   // the parse error's code
            // The text is the same for both unreadable replies; the code is what comes from the
            // parser.
            QCOMPARE(o.message, QStringLiteral("获取个人信息失败，服务端返回数据格式错误"));
        }
    }

    // ---- the devserver's activity world

    void worldPagesForTheSessionUser()
    {
        asWorldUser(DemoAccounts::kStudent);
        // The student calls take the id of the student's record, not the user id of the session.
        // worldRefusesOthers() shows the user id being refused.
        const qint64 std = DemoAccounts::kStudentRecordId;
        const QList<int> all = pageSizes([std](int p, Outcome& o) {
            Tool::getActivityForStdAllWithStdId(std, 31, p, 10, o.ok<SchActivityAllPageList>(), o.fail());
        });
        const QList<int> own = pageSizes([std](int p, Outcome& o) {
            Tool::getActivityForStdMyWithStdId(std, 31, p, 10, o.ok<SchActivityAllPageList>(), o.fail());
        });
        const QList<int> history = pageSizes([std](int p, Outcome& o) {
            Tool::getActivityForStdHistoryWithStdId(std, 31, p, 10, o.ok<SchActivityAllPageList>(), o.fail());
        });
        // Every list spans more than one page.
        for (const QList<int>& sizes : {all, own, history}) {
            // Three sizes with a full first and a filled second page mean at least 11 rows: {10,
            // 1, 0} is the shortest list that passes.
            QVERIFY2(sizes.size() >= 3 && sizes[0] == 10 && sizes[1] > 0, qPrintable(QString::number(sizes.size())));
        }
        // The three states occur among the term's activities.
        Outcome first = page([std](Outcome& o) {
            // A page of 50 collects the states from a single request instead of walking the pages.
            Tool::getActivityForStdAllWithStdId(std, 31, 1, 50, o.ok<SchActivityAllPageList>(), o.fail());
        });
        QSet<QString> states;
        for (const QJsonValue& v : first.model.value("rows").toArray()) states << v.toObject().value("actStatusName").toString();
        QVERIFY(states.contains(QStringLiteral("报名中")));
        QVERIFY(states.contains(QStringLiteral("进行中")));
        QVERIFY(states.contains(QStringLiteral("已结束")));
        // The history holds ended activities only.
        Outcome his = page([std](Outcome& o) {
            Tool::getActivityForStdHistoryWithStdId(std, 31, 1, 50, o.ok<SchActivityAllPageList>(), o.fail());
        });
        // The loop cannot pass on an empty list, because the sizes above have already shown that
        // the history has rows.
        for (const QJsonValue& v : his.model.value("rows").toArray())
            QCOMPARE(v.toObject().value("actStatusName").toString(), QStringLiteral("已结束"));
        // Another term has nothing.
        Outcome other = page([std](Outcome& o) {
            Tool::getActivityForStdAllWithStdId(std, 30, 1, 10, o.ok<SchActivityAllPageList>(), o.fail());
        });
        // A term without activities is a success with no rows, not a failure.
        QCOMPARE(other.successes, 1);
        QVERIFY(other.model.value("rows").toArray().isEmpty());

        // The staff lists are refused to a student's session, so the user has to change before
        // they are asked for.
        asWorldUser(DemoAccounts::kTeacher);
        const QList<int> school = pageSizes([](int p, Outcome& o) {
            Tool::getActivityForSchoolAllWithUserId(DemoAccounts::kTeacher, 31, p, 10, o.ok<SchActivityAllPageList>(), o.fail());
        });
        const QList<int> created = pageSizes([](int p, Outcome& o) {
            Tool::getActivityForSchoolMyWithUserId(DemoAccounts::kTeacher, 31, p, 10, o.ok<SchActivityAllPageList>(), o.fail());
        });
        // The school's list needs a full second page, so at least 20 activities; for the teacher's
        // own list some rows on the second page are enough.
        QVERIFY(school.size() >= 3 && school[1] == 10);
        QVERIFY(created.size() >= 3 && created[0] == 10 && created[1] > 0);
    }

    // Each route acts for the session's user: the ids a client sends are not trusted.
    void worldRefusesOthers_data()
    {
        QTest::addColumn<qint64>("session");
        QTest::addColumn<QString>("call");
        QTest::addColumn<qint64>("asked");
        QTest::addColumn<bool>("answered");
        QTest::newRow("student, own record") << qint64(DemoAccounts::kStudent) << "std" << qint64(501) << true;
        QTest::newRow("student, another record") << qint64(DemoAccounts::kStudent) << "std" << qint64(502) << false;
        // 10001 is this student's own user id, yet the call expects a record id, so it counts as
        // someone else's.
        QTest::newRow("student, own user id") << qint64(DemoAccounts::kStudent) << "std" << qint64(10001) << false;
        // The id matches the session here, so it is the student's role that leads to the refusal.
        QTest::newRow("student, staff call") << qint64(DemoAccounts::kStudent) << "sch" << qint64(10001) << false;
        QTest::newRow("teacher, own user") << qint64(DemoAccounts::kTeacher) << "sch" << qint64(20001) << true;
        QTest::newRow("teacher, another user") << qint64(DemoAccounts::kTeacher) << "sch" << qint64(20002) << false;
        QTest::newRow("teacher, a student call") << qint64(DemoAccounts::kTeacher) << "std" << qint64(501) << false;
        // The id 20002 was refused to the teacher above. Here it is the session's own, which shows
        // that the session decides and not the id.
        QTest::newRow("counselor, own user") << qint64(DemoAccounts::kCounselor) << "sch" << qint64(20002) << true;
    }
    void worldRefusesOthers()
    {
        QFETCH(qint64, session);
        QFETCH(QString, call);
        QFETCH(qint64, asked);
        QFETCH(bool, answered);
        asWorldUser(session);
        Outcome o = page([call, asked](Outcome& out) {
            if (call == "std") Tool::getActivityForStdMyWithStdId(asked, 31, 1, 10, out.ok<SchActivityAllPageList>(), out.fail());
            else Tool::getActivityForSchoolMyWithUserId(asked, 31, 1, 10, out.ok<SchActivityAllPageList>(), out.fail());
        });
        QCOMPARE(o.successes == 1, answered);
        if (!answered) QCOMPARE(o.code, ActivityWorld::kRefused);
    }

    // Signing up and withdrawing hold only where the world allows them: every refusal through
    // the route, with its reason, and nothing changes. Activities by their seeding: 4015 under
    // way (its helper role takes no sign-ups), 4019 open with the student in it (created by the
    // teacher), 4021 arranged by the school, 4027 open, 4029 whose sign-up has not begun.
    void worldSignUpRefusals_data()
    {
        QTest::addColumn<qint64>("session");
        QTest::addColumn<QString>("call");    // "enroll" (role) or "exit" (activity)
        QTest::addColumn<qint64>("target");
        QTest::addColumn<QString>("resume");
        QTest::addColumn<bool>("revokeFirst");   // the teacher revokes 4019 first
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("message");
        const qint64 student = DemoAccounts::kStudent;
        const qint64 refused = ActivityWorld::kRefused;
        const qint64 bad = ActivityWorld::kBadRequest;
        // The student is already in 4019, so two reasons apply, and the revocation is the one
        // reported. Without the revocation the same role 40192 gives the "already in the activity"
        // answer two rows below.
        QTest::newRow("a revoked activity") << student << "enroll" << qint64(40192) << "" << true << refused << "活动已撤销";
        QTest::newRow("arranged by the school") << student << "enroll" << qint64(40211) << "" << false << refused
                                                << "该活动由学校统一安排，无需报名";
        QTest::newRow("a role without sign-up") << student << "enroll" << qint64(40152) << "" << false << refused << "该角色无需报名";
        QTest::newRow("already in the activity") << student << "enroll" << qint64(40192) << "" << false << refused << "您已报名该活动";
        QTest::newRow("before the sign-up period") << student << "enroll" << qint64(40291) << "" << false << refused << "不在报名时间内";
        QTest::newRow("outside the role's class") << qint64(DemoAccounts::kNewStudent) << "enroll" << qint64(40272) << "" << false
                                                  << refused << "您不在该角色的报名范围内";
        // A target that does not exist is a bad request, with another code than the refusals. The
        // missing activity in the last row is treated alike.
        QTest::newRow("a role that does not exist") << student << "enroll" << qint64(49999) << "" << false << bad << "活动角色不存在";
        // The role itself is open, so the 501 characters are what stops this sign-up, again as a
        // bad request.
        QTest::newRow("a resume too long") << student << "enroll" << qint64(40271) << QString(501, QChar(u'字')) << false << bad
                                           << "自我介绍过长";
        QTest::newRow("staff sign up") << qint64(DemoAccounts::kTeacher) << "enroll" << qint64(40271) << "" << false << refused
                                       << "无权代其他学生操作";
        QTest::newRow("withdraw from a revoked activity") << student << "exit" << qint64(4019) << "" << true << refused << "活动已撤销";
        QTest::newRow("withdraw after the sign-up period") << student << "exit" << qint64(4016) << "" << false << refused
                                                           << "不在报名时间内，无法取消报名";
        // Sign-up for 4029 has not begun either, but not being signed up is the reason given.
        QTest::newRow("withdraw from an activity not signed up for") << student << "exit" << qint64(4029) << "" << false << refused
                                                                     << "您未报名该活动";
        QTest::newRow("withdraw from an activity that does not exist") << student << "exit" << qint64(4999) << "" << false << bad
                                                                       << "活动不存在";
    }
    void worldSignUpRefusals()
    {
        QFETCH(qint64, session);
        QFETCH(QString, call);
        QFETCH(qint64, target);
        QFETCH(QString, resume);
        QFETCH(bool, revokeFirst);
        QFETCH(qint64, code);
        QFETCH(QString, message);
        // A world seeded again for each row; otherwise the revocation of 4019 in one row would
        // change the answers of the rows after it.
        world = ActivityWorld::install(worldServer);
        if (revokeFirst) {
            // 4019 is the teacher's activity, so the teacher's session revokes it. This has to
            // come before the row's own session is opened below.
            asWorldUser(DemoAccounts::kTeacher);
            QCOMPARE(page([](Outcome& o) { Tool::cancelActivityWithStdId(DemoAccounts::kTeacher, 4019, QStringLiteral("天气原因"), o.done0(), o.fail()); })
                         .successes, 1);
        }
        // Lists the sign-ups as role/key texts across all activities. Sorting makes two snapshots
        // comparable whatever order the containers are walked in.
        const auto signUps = [this] {
            QStringList out;
            for (const ActivityWorld::Activity& a : world->activities())
                for (const ActivityWorld::Role& r : a.roles)
                    for (auto it = r.signUps.begin(); it != r.signUps.end(); ++it) out << QStringLiteral("%1/%2").arg(r.actRoleId).arg(it.key());
            out.sort();
            return out;
        };
        // Taken after the revocation, so that the comparison at the end covers the refused call
        // alone.
        const QStringList before = signUps();
        asWorldUser(session);
        const auto me = DemoAccounts::find(session);
        QVERIFY(me);
        // The target is a role when signing up and an activity when withdrawing. The record id is
        // the session user's own, so the row's reason is not masked by a refusal over someone
        // else's id.
        Outcome o = page([&](Outcome& out) {
            if (call == "enroll") Tool::stdEnrollActWithActRoleId(target, me->recordId, resume, out.done0(), out.fail());
            else Tool::stdExitActWithStdId(me->recordId, target, out.done0(), out.fail());
        });
        QCOMPARE(o.successes, 0);
        QCOMPARE(o.code, code);
        QCOMPARE(o.message, message);
        QCOMPARE(signUps(), before);
    }

    // The face photo is the road after answers judged wrong: never without an answer, and the
    // sign it records is recorded once (no second photo, no answers after it); never after
    // right answers.
    void worldPhotoSignFollowsAWrongAnswer()
    {
        // The checks below count the signs from zero, so the test cannot start from a world that
        // others have used.
        world = ActivityWorld::install(worldServer);
        asWorldUser(DemoAccounts::kStudent);
        const qint64 std = DemoAccounts::kStudentRecordId;
        const qint64 role = ActivityWorld::kSignRole;
        const QByteArray photo = TestSupport::pictureBytes("JPG", QSize(32, 24));
        const auto upload = [&] {
            return page([&](Outcome& o) { Tool::stdActivitySignUploadUserId(DemoAccounts::kStudent, std, role, 1, photo, o.raw(), o.fail()); });
        };
        // Fetches the questions, answers them rightly or wrongly, and returns the server's
        // isCorrect: "1", "0", or an empty text if the call failed. The questions are fetched anew
        // each time, and the answers are built from the ids received.
        const auto answer = [&](bool right) {
            Outcome q = page([&](Outcome& o) { Tool::getRandomQuestionWithStdId(std, role, 1, o.ok<StdQuestionTopic>(), o.fail()); });
            QJsonArray answers;
            for (const QJsonValue& v : q.model.value("questionList").toArray()) {
                const qint64 id = v.toObject().value("questionId").toInteger();
                QStringList options;
                // The question is a copy: held here, or the loop would walk a destroyed one.
                const auto question = ActivityWorld::question(id);
                if (question)
                    for (qint64 option : question->right) options << QString::number(option);
                // Right answers join the ids of the right options with commas, so options 3 and 5
                // become "3,5". A wrong one is the fixed text "1", which works as long as "1" is
                // not the right answer to every question drawn.
                answers.append(QJsonObject{{"questionId", id}, {"answer", right ? options.join(QLatin1Char(',')) : QStringLiteral("1")}});
            }
            Outcome a = page([&](Outcome& o) { Tool::answerQuestionWithStdId(std, role, 1, answers, o.raw(), o.fail()); });
            return a.value.toObject().value("isCorrect").toString();
        };
        const auto refusedForNoAnswer = [](const Outcome& o) {
            return o.successes == 0 && o.code == ActivityWorld::kRefused && o.message == QStringLiteral("请先完成签到答题");
        };

        QVERIFY(refusedForNoAnswer(upload()));
        // The refused photo must not leave a sign behind.
        QVERIFY(world->signs().isEmpty());

        // The wrong answers open the way for the photo without signing themselves: the single sign
        // counted after the upload is the one made by photo.
        QCOMPARE(answer(false), QStringLiteral("0"));
        QCOMPARE(upload().successes, 1);
        QCOMPARE(world->signs().size(), 1);
        QVERIFY(world->signs().first().byPhoto);

        // The sign is recorded once: neither another photo nor right answers record it again.
        const auto refusedAsSigned = [](const Outcome& o) {
            return o.successes == 0 && o.code == ActivityWorld::kRefused && o.message == QStringLiteral("您已完成该次签到");
        };
        QVERIFY(refusedAsSigned(upload()));
        // The refusal already meets the request for questions, so no new round of answers can
        // begin.
        QVERIFY(refusedAsSigned(page([&](Outcome& o) { Tool::getRandomQuestionWithStdId(std, role, 1, o.ok<StdQuestionTopic>(), o.fail()); })));
        QCOMPARE(world->signs().size(), 1);

        // Right answers sign too (in a world seeded again), and no photo follows them.
        world = ActivityWorld::install(worldServer);
        // The session opened at the start is still in use: installing the world again replaces its
        // records, not the server's sessions.
        QCOMPARE(answer(true), QStringLiteral("1"));
        QCOMPARE(world->signs().size(), 1);
        QVERIFY(!world->signs().first().byPhoto);
        // The reason given is the completed sign, not a missing answer.
        QVERIFY(refusedAsSigned(upload()));
        QCOMPARE(world->signs().size(), 1);
    }
};

SA_TEST_MAIN(TstActivityService)
#include "tst_activity_service.moc"
