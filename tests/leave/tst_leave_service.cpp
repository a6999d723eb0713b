// The leave service client against the development server library: the parameters each call
// puts on the wire (deciphered at the server), how replies and failures reach the callbacks,
// the picture upload's parts and refusals; the devserver's leave world and its rules; and the
// rules of the leave form (days of a month, half-day times, the picture shrink factor).
#include "support/TestSupport.h"
#include "platform/time/PlatformClock.h"
#include "devserver/DevServer.h"
#include "devserver/LeaveWorld.h"
#include "foundation/media/ImagePipeline.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/ServerTime.h"
#include "leave/LeaveDisplay.h"
#include "leave/SchoolAskLeaveServiceTool.h"
#include "leave/StuPressentAsKPageViewController.h"
#include "platform/ui/UIImageView.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <atomic>

namespace {
using TestSupport::obj;
using Tool = SchoolAskLeaveServiceTool;

// Tallies what one call reports back. Successes and failures are counted instead of flagged, so a
// callback that fires twice, or both callbacks firing, shows up in the numbers. The closures from
// ok() and fail() hold a pointer to this object, so it must stay in place and outlive the call;
// the tests keep it as a local and wait for done() before leaving.
struct Outcome {
    int successes = 0;
    int failures = 0;
    qint64 code = 0;
    QString message;
    // True from the first callback on, whichever it is. It says nothing about a second one, which
    // is why replies() goes on waiting before it counts.
    bool done() const { return successes + failures > 0; }
    Tool::Failure fail()
    {
        // Code and message are overwritten by each failure, so after several they are those of the
        // last one, while the counter keeps the number.
        return [this](qint64 c, const QString& m) { ++failures; code = c; message = m; };
    }
    Tool::Done ok()
    {
        return [this] { ++successes; };
    }
};

// QJsonObject keeps its keys sorted, so two objects with the same content give the same text
// whatever order they were written in. Comparing texts also makes a failed QCOMPARE print both
// sides in full.
QString compactParams(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }

// One plain colour per picture keeps the byte arrays different from each other, so a swapped order
// can be noticed, and leaves a colour to recognise after decoding.
QByteArray jpeg(const QColor& color)
{
    // Small, but large enough for the pixel (5, 5) that the world's upload test reads back.
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(color);
    return ImagePipeline::jpegData(image, 0.7);
}

// One row of the wire table: the call to make and the parameters the server must have received for
// it. params is JSON text, parsed by obj() when compared, so line breaks and key order in the
// literal don't matter.
struct WireCase {
    const char* name;
    QString path;
    const char* params;
    // Starts the call and returns; the result lands in the Outcome passed by reference, which the
    // caller has to keep alive until a callback has come.
    std::function<void(Outcome&)> send;
};

// Built on the first call and kept for the run. wireFormat_data() and wireFormat() both go through
// this one list, so an index stored by the first still means the same case in the second.
const QList<WireCase>& wireCases()
{
    static const QList<WireCase> cases = {
        {"save without pictures: six keys, an empty reason still sent", LeavePaths::kSave,
         R"({"stdId":501,"termId":31,"leaveType":1,"beginTime":"2018-12-03 00:00:00",
             "endTime":"2018-12-03 23:59:59","leaveContent":""})",
         [](Outcome& o) {
             // std::nullopt for the pictures leaves the images key out altogether, while the empty
             // reason is still sent as an empty text.
             Tool::shareSeverManager().saveStuAskLeaveWithStdId(501, 31, 1, "2018-12-03 00:00:00", "2018-12-03 23:59:59",
                                                               "", std::nullopt, o.ok(), o.fail());
         }},
        {"save with pictures: seventh key images", LeavePaths::kSave,
         R"({"stdId":501,"termId":31,"leaveType":2,"beginTime":"2018-12-03 12:30:00",
             "endTime":"2018-12-04 12:30:00","leaveContent":"发烧","images":"a.jpg,b.jpg"})",
         [](Outcome& o) {
             Tool::shareSeverManager().saveStuAskLeaveWithStdId(501, 31, 2, "2018-12-03 12:30:00", "2018-12-04 12:30:00",
                                                               "发烧", QStringLiteral("a.jpg,b.jpg"), o.ok(), o.fail());
         }},
        {"save with an empty picture text: images sent empty", LeavePaths::kSave,
         R"({"stdId":501,"termId":31,"leaveType":1,"beginTime":"b","endTime":"e","leaveContent":"无","images":""})",
         [](Outcome& o) {
             // QString() is a null string, yet it fills the optional, so images is sent as "".
             // Whether the key appears depends on the optional having a value, not on the text
             // being empty.
             Tool::shareSeverManager().saveStuAskLeaveWithStdId(501, 31, 1, "b", "e", "无", QString(), o.ok(), o.fail());
         }},
        {"student list: stdId and termId", LeavePaths::kList, R"({"stdId":501,"termId":31})",
         [](Outcome& o) {
             // ok() takes no arguments, so calls whose success callback carries data count the
             // success in a lambda of their own.
             Tool::shareSeverManager().getStuAskLeavePageWithStdId(
                 501, 31, [&o](const StudentAskLeaveCheckListDTO&) { ++o.successes; }, o.fail());
         }},
        {"detail: leaveId", LeavePaths::kDetail, R"({"leaveId":9005})",
         [](Outcome& o) {
             Tool::shareSeverManager().getAskLeavePageDetailWithLeaveId(
                 9005, [&o](const StudentAskLeaveApplicationDetail&, const QJsonArray&) { ++o.successes; }, o.fail());
         }},
        {"decision", LeavePaths::kDeal, R"({"leaveId":9005,"leaveNoteId":70005,"userId":20002,"dealStatus":3})",
         [](Outcome& o) {
             // The four numbers are passed in the order leaveId, leaveNoteId, userId, dealStatus.
             // All differ here, so two swapped arguments would change the compared text.
             Tool::shareSeverManager().getResultLeaderAskLeavePageFromLeaveId(9005, 70005, 20002, 3, o.ok(), o.fail());
         }},
        {"approvers: all", LeavePaths::kAll, R"({"pageNo":1,"pageSize":15,"queryPara":{"termId":31,"userId":20002}})",
         [](Outcome& o) {
             // The query object travels nested under queryPara, with the page number and size
             // beside it and not merged into it. The three approver rows use pages 1, 2 and 3, so
             // a fixed page number would be noticed.
             Tool::shareSeverManager().getLeaderAllStuAskLeavePageWithQueryPara(
                 obj(R"({"termId":31,"userId":20002})"), 1, 15, [&o](const LeaderAskLeaveCheckList&) { ++o.successes; },
                 o.fail());
         }},
        {"approvers: waiting", LeavePaths::kWaiting,
         R"({"pageNo":2,"pageSize":15,"queryPara":{"termId":31,"userId":20002}})",
         [](Outcome& o) {
             Tool::shareSeverManager().getLeaderWatingStuAskLeavePageWithQueryPara(
                 obj(R"({"termId":31,"userId":20002})"), 2, 15, [&o](const LeaderAskLeaveCheckList&) { ++o.successes; },
                 o.fail());
         }},
        {"approvers: dealt with", LeavePaths::kDealed, R"({"pageNo":3,"pageSize":15,"queryPara":{}})",
         [](Outcome& o) {
             // An empty query is still sent, as queryPara with an empty object, not dropped.
             Tool::shareSeverManager().getLeaderDealedAskLeavePageWithQueryPara(
                 QJsonObject(), 3, 15, [&o](const LeaderAskLeaveCheckList&) { ++o.successes; }, o.fail());
         }},
    };
    return cases;
}

// A reply good enough for every call of the table.
QJsonObject okData()
{
    // Holds the keys of all the reading calls side by side; a call takes its own and ignores the
    // rest. The detail needs a leaveApplication object inside, since without one the client
    // reports a format error.
    return obj(R"({"stdLeaveApplicationList":[],
                  "stdLeaveApplicationDetail":{"leaveApplication":{"leaveId":9005}},
                  "leaveApplicationAllPage":{"rows":[]},
                  "leaveApplicationWaitingPage":{"rows":[]},
                  "leaveApplicationDealedPage":{"rows":[]}})");
}
} // namespace

// Runs the client against two servers in the same process. The client is a single shared instance
// and takes its target from global state, the base address in AppConfig and the token in
// NSUserDefaultUtil, so a test picks its server by setting both through useScripted() or
// useWorldAs(). init() puts the scripted server back before each test; the world tests then switch
// over themselves.
class TstLeaveService : public QObject {
    Q_OBJECT
    DevServer server;        // scripted replies
    // What the tests file here stays for the rest of the run: init() clears the request log, not
    // the leave records. Later world tests therefore have to allow for requests filed by earlier
    // ones.
    DevServer worldServer;   // the leave world
    // Set by initTestCase() to the object that install() returns by reference; nothing here
    // deletes it.
    LeaveWorld* world = nullptr;
    // The session on the scripted server, opened once and stored again by each useScripted(),
    // since useWorldAs() overwrites the stored token.
    QString token;

    void useScripted()
    {
        AppConfig::instance().setBaseUrl(server.baseUrl());
        NSUserDefaultUtil::storeOSKToken(token);
    }
    // Opens a new session for the user and makes it the stored one. Address and token have to
    // change together, because a token belongs to the server that opened it. Later calls act for
    // this user until the next switch.
    void useWorldAs(qint64 userId)
    {
        AppConfig::instance().setBaseUrl(worldServer.baseUrl());
        NSUserDefaultUtil::storeOSKToken(worldServer.openSession(userId));
    }

private slots:
    // Runs once, before the first test. Both servers must be listening before useScripted() or
    // useWorldAs() hands out their base address.
    void initTestCase()
    {
        server.addUser({10001, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        QVERIFY(server.listen() != 0);
        token = server.openSession(10001);

        worldServer.addUser({10001, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        worldServer.addUser({10002, 1001, QStringLiteral("2023010102"), {}, QStringLiteral("123456"), 1});
        worldServer.addUser({20001, 1001, QStringLiteral("T0001"), {}, QStringLiteral("123456"), 2});
        worldServer.addUser({20002, 1001, QStringLiteral("C0001"), {}, QStringLiteral("123456"), 2});
        // The world decides by the session's user who may file or read, so its calls must carry a
        // session. The scripted server isn't told to insist on one.
        worldServer.setRequireSession(true);
        world = &LeaveWorld::install(worldServer);
        // Adds student 502 for user 10002, with 20002 as the counselor. Student 501 of user 10001
        // isn't added here; the tests count on the world having that one already.
        world->addStudent({10002, 502, QStringLiteral("2023010102"), QStringLiteral("张雨"), 1601,
                           QStringLiteral("软件2301"), 20002, QStringLiteral("陈建国")});
        QVERIFY(worldServer.listen() != 0);
    }

    // QtTest runs this before every test function, and for data-driven tests before every row, so
    // no row sees the handlers or the recorded requests of the one before it.
    void init()
    {
        server.clearHandlers();
        // The upload test compares requestCount() with 0 or 1, which holds only if counting starts
        // afresh for each row.
        server.clearRequests();
        worldServer.clearRequests();
        useScripted();
    }

    // ---- the client

    void oneInstanceUnderConcurrentFirstCalls()
    {
        // QtTest runs the slots in the order they are declared, and neither initTestCase() nor
        // init() asks for the client. Standing first, this test makes the first calls, the ones
        // where four threads could race to create the instance.
        std::atomic<const void*> seen[4] = {};
        QList<QThread*> threads;
        for (int i = 0; i < 4; ++i) {
            // i is captured by value because the loop goes on while the thread may still need it;
            // seen outlives the threads, which are waited for below.
            threads << QThread::create([&seen, i] { seen[i] = &SchoolAskLeaveServiceTool::shareSeverManager(); });
        }
        // Started in a loop of its own, after all four exist, so that their calls fall as close
        // together as possible.
        for (QThread* t : threads) t->start();
        for (QThread* t : threads) {
            // The slots of seen are read after all threads have finished; the limit turns a
            // deadlock in the creation into a failure instead of a hanging run.
            QVERIFY(t->wait(5000));
            delete t;
        }
        // A fifth call, from the test's own thread, gives the address the other four must match.
        for (auto& s : seen) QCOMPARE(s.load(), static_cast<const void*>(&SchoolAskLeaveServiceTool::shareSeverManager()));
    }

    // The table carries just the index. The case itself, with its function, stays in wireCases().
    void wireFormat_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < wireCases().size(); ++i) QTest::newRow(wireCases()[i].name) << i;
    }
    // Sends one case and compares what arrived at the server with the table. The reply is the same
    // for all cases; what matters is that the call succeeds and which parameters it sent.
    void wireFormat()
    {
        QFETCH(int, index);
        const WireCase& c = wireCases()[index];
        server.setHandler(c.path, [](const DevRequest&) { return DevReply::success(okData()); });
        Outcome o;
        c.send(o);
        QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
        // Checked ahead of the successes so that a failed call is reported as a failure and not as
        // a missing success.
        QCOMPARE(o.failures, 0);
        QCOMPARE(o.successes, 1);
        const auto req = server.lastRequest(c.path);
        QVERIFY(req);
        // Shows that the parameters came enciphered and that the server could read them; comparing
        // the values alone would not tell the two apart from plain text.
        QVERIFY(req->paraDecrypted);
        // Compares the complete object, so an extra key fails as much as a missing one: the first
        // case would fail if the client added "images":"" to its six keys.
        QCOMPARE(compactParams(req->params), compactParams(obj(c.params)));
    }

    // Each row is a path, the text the server answers with, and what must reach the callbacks. The
    // path also selects which client call replies() makes.
    void replies_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("data");      // the reply's data text; empty: the server refuses
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<qint64>("code");       // 0: any non-zero code
        QTest::addColumn<QString>("message");   // empty: any non-empty text
        const QString format = HttpTexts::kFormatError;
        QTest::newRow("list maps") << LeavePaths::kList
                                   << R"({"stdLeaveApplicationList":[{"leaveId":1,"leaveStatusId":4}]})" << true
                                   << qint64(0) << QString();
        // A missing list counts as no requests, unlike the detail below, where a missing object is
        // an error.
        QTest::newRow("list without its key is an empty list") << LeavePaths::kList << "{}" << true << qint64(0) << QString();
        QTest::newRow("list that does not map: the mapper's code and text")
            << LeavePaths::kList << R"({"stdLeaveApplicationList":"x"})" << false << qint64(0) << QString();
        QTest::newRow("detail with notes") << LeavePaths::kDetail
                                           << R"({"stdLeaveApplicationDetail":{"leaveApplication":{"leaveId":7},
                                                 "leaveFlowNoteList":[{"dealStatusId":1},{"dealStatusId":2}]}})"
                                           << true << qint64(0) << QString();
        QTest::newRow("detail without notes: no steps")
            << LeavePaths::kDetail << R"({"stdLeaveApplicationDetail":{"leaveApplication":{"leaveId":7}}})" << true
            << qint64(0) << QString();
        // This row and the next two fail at different depths: text that isn't JSON, JSON without
        // the detail object, and a detail without the request in it. All three must give the same
        // code, -1, and the same text.
        QTest::newRow("detail not JSON") << LeavePaths::kDetail << "<html>" << false << qint64(-1) << format;
        QTest::newRow("detail without its object") << LeavePaths::kDetail << "{}" << false << qint64(-1) << format;
        QTest::newRow("detail without the request")
            << LeavePaths::kDetail << R"({"stdLeaveApplicationDetail":{"leaveFlowNoteList":[]}})" << false << qint64(-1)
            << format;
        QTest::newRow("page under its key") << LeavePaths::kWaiting
                                            << R"({"leaveApplicationWaitingPage":{"total":1,"rows":[{"leaveId":3}]}})"
                                            << true << qint64(0) << QString();
        // The three page calls have a key each, and the client must not fall back to another
        // call's page, even an otherwise valid one.
        QTest::newRow("page under another key fails") << LeavePaths::kWaiting
                                                      << R"({"leaveApplicationAllPage":{"rows":[]}})" << false
                                                      << qint64(0) << QString();
        // The decision's success callback has no data to deliver, so even an unreadable reply text
        // counts as success once the server has accepted.
        QTest::newRow("decision reads nothing") << LeavePaths::kDeal << "not json at all" << true << qint64(0) << QString();
        QTest::newRow("server refuses: code and text unchanged")
            << LeavePaths::kSave << "" << false << qint64(512) << QStringLiteral("学期已结束");
    }
    // Makes the call that belongs to the row's path, then checks that exactly one callback came,
    // that it was the right one, and what it carried.
    void replies()
    {
        QFETCH(QString, path);
        QFETCH(QString, data);
        QFETCH(bool, succeeds);
        QFETCH(qint64, code);
        QFETCH(QString, message);
        // The text is captured by value because the handler stays with the server after this
        // function has returned, until init() clears it.
        server.setHandler(path, [data](const DevRequest&) {
            if (data.isEmpty()) return DevReply::failure(512, QStringLiteral("学期已结束"));
            // Sending the data as a JSON string lets a row deliver text that is not valid JSON,
            // which an object could not hold.
            return DevReply::success(QJsonValue(data));   // enciphered as the text it is
        });
        Outcome o;
        // Filled just by the callback that delivers them, so further down a set optional also
        // tells which kind of call the row made.
        std::optional<StudentAskLeaveCheckListDTO> list;
        std::optional<StudentAskLeaveApplicationDetail> request;
        QJsonArray notes;
        std::optional<LeaderAskLeaveCheckList> page;
        // The ids in these calls carry no meaning: the handler answers by path and never looks at
        // the request.
        auto& tool = Tool::shareSeverManager();
        if (path == LeavePaths::kList) {
            tool.getStuAskLeavePageWithStdId(1, 31, [&](const StudentAskLeaveCheckListDTO& l) { list = l; ++o.successes; },
                                             o.fail());
        } else if (path == LeavePaths::kDetail) {
            tool.getAskLeavePageDetailWithLeaveId(
                7, [&](const StudentAskLeaveApplicationDetail& r, const QJsonArray& n) { request = r; notes = n; ++o.successes; },
                o.fail());
        } else if (path == LeavePaths::kWaiting) {
            tool.getLeaderWatingStuAskLeavePageWithQueryPara({}, 1, 15,
                                                            [&](const LeaderAskLeaveCheckList& p) { page = p; ++o.successes; },
                                                            o.fail());
        } else if (path == LeavePaths::kDeal) {
            tool.getResultLeaderAskLeavePageFromLeaveId(1, 2, 3, 2, o.ok(), o.fail());
        } else {
            tool.saveStuAskLeaveWithStdId(1, 31, 1, "b", "e", "无", std::nullopt, o.ok(), o.fail());
        }
        QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
        // Waits on after the first callback so that a second one, if it came, would be in the sum
        // checked next.
        QVERIFY(TestSupport::settle());
        QCOMPARE(o.successes + o.failures, 1);
        QCOMPARE(o.successes == 1, succeeds);
        if (!succeeds) {
            // A zero in the table stands for "any code but zero", used where the code comes from
            // the mapper and its value isn't fixed here.
            if (code) QCOMPARE(o.code, code);
            else QVERIFY(o.code != 0);
            if (!message.isEmpty()) QCOMPARE(o.message, message);
            else QVERIFY(!o.message.isEmpty());
            return;
        }
        // The text of the row tells the two list cases apart: with leaveStatusId in it one mapped
        // request is expected, otherwise an empty list.
        if (list && data.contains("leaveStatusId")) {
            QCOMPARE(list->stdLeaveApplicationList->size(), 1);
            QCOMPARE(list->stdLeaveApplicationList->first().leaveStatusId, std::optional<qint64>(4));
        } else if (list) {
            // Accepts both an unset list and an empty one, since the two mean the same to the
            // reader of the list.
            QVERIFY(list->stdLeaveApplicationList.value_or(QList<StudentAskLeaveCheckDetail>()).isEmpty());
        }
        if (request) {
            QCOMPARE(request->leaveId, std::optional<qint64>(7));
            // The notes arrive as an argument of their own beside the request. With
            // leaveFlowNoteList in the reply there are two; without it the array is empty, not an
            // error.
            QCOMPARE(notes.size(), data.contains("leaveFlowNoteList") ? 2 : 0);
        }
        if (page) QCOMPARE(page->rows->first().leaveId, std::optional<qint64>(3));
    }

    // Checks the multipart request part by part, and that the comma-separated paths in the reply
    // reach the callback as one unsplit text.
    void uploadSendsOnePartPerPictureInOrder()
    {
        server.setHandler(LeavePaths::kUpload, [](const DevRequest&) {
            return DevReply::success(obj(R"({"path":"static/x/1.jpg,static/x/2.jpg,static/x/3.jpg"})"));
        });
        const QList<QByteArray> pictures{jpeg(Qt::red), jpeg(Qt::green), jpeg(Qt::blue)};
        Outcome o;
        QString path;
        Tool::shareSeverManager().stdLeaveImageUploadServiceWithUserId(
            10001, pictures, [&](const QString& p) { path = p; ++o.successes; }, o.fail());
        QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
        QCOMPARE(o.successes, 1);
        QCOMPARE(path, QStringLiteral("static/x/1.jpg,static/x/2.jpg,static/x/3.jpg"));
        const auto req = server.lastRequest(LeavePaths::kUpload);
        QVERIFY(req);
        // The pictures are not among the parameters; the user id is the sole one.
        QCOMPARE(compactParams(req->params), compactParams(obj(R"({"userId":10001})")));
        QCOMPARE(req->files.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Part name and file name are both numbered from zero, so three pictures give file0,
            // file1 and file2.
            QCOMPARE(req->files[i].name, QStringLiteral("file%1").arg(i));
            QCOMPARE(req->files[i].fileName, QStringLiteral("file%1").arg(i));
            QCOMPARE(req->files[i].contentType, QStringLiteral("image/jpeg"));
            // Byte for byte the same as handed in: the client neither recompresses the pictures
            // nor reorders them.
            QCOMPARE(req->files[i].bytes, pictures[i]);
        }
    }

    void uploadRefusalsAndUnreadableReplies_data()
    {
        QTest::addColumn<int>("pictures");    // -1: a list with an empty element
        QTest::addColumn<QString>("reply");   // data text of the reply
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("message");
        // The reply text is never used in this row, because the call must fail before anything
        // goes out.
        QTest::newRow("an empty element: refused at once") << -1 << "" << false << false << qint64(-1)
                                                           << LeaveTexts::kNoImage;
        QTest::newRow("an empty list is still sent") << 0 << R"({"path":""})" << true << true << qint64(0) << QString();
        // The zero here means a code other than 0 and also other than -1, so an unreadable reply
        // stays distinguishable from the refusal of an empty picture.
        QTest::newRow("reply not JSON") << 1 << "oops" << true << false << qint64(0) << LeaveTexts::kUploadFormat;
    }
    void uploadRefusalsAndUnreadableReplies()
    {
        QFETCH(int, pictures);
        QFETCH(QString, reply);
        QFETCH(bool, sent);
        QFETCH(bool, succeeds);
        QFETCH(qint64, code);
        QFETCH(QString, message);
        server.setHandler(LeavePaths::kUpload, [reply](const DevRequest&) { return DevReply::success(QJsonValue(reply)); });
        QList<QByteArray> data;
        // The first picture is good and the second empty, so the row shows that one empty element
        // refuses the whole upload instead of being skipped. The loop below adds nothing for -1.
        if (pictures < 0) data = {jpeg(Qt::red), QByteArray()};
        for (int i = 0; i < pictures; ++i) data << jpeg(Qt::red);
        Outcome o;
        Tool::shareSeverManager().stdLeaveImageUploadServiceWithUserId(10001, data, [&](const QString&) { ++o.successes; },
                                                                       o.fail());
        QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
        QCOMPARE(o.successes == 1, succeeds);
        if (!succeeds) {
            if (code) QCOMPARE(o.code, code);
            else QVERIFY(o.code != 0 && o.code != -1);
            QCOMPARE(o.message, message);
        }
        // A refusal at once must leave no trace at the server. For the empty list the count is 1
        // and the number of files 0.
        QCOMPARE(server.requestCount(LeavePaths::kUpload), sent ? 1 : 0);
        if (sent) QCOMPARE(server.lastRequest(LeavePaths::kUpload)->files.size(), data.size());
    }

    // ---- the devserver's leave world

    void worldSaveRules_data()
    {
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("refusal");   // empty: accepted
        // A request the world accepts. The refused rows change one thing each, the session's user
        // or one parameter, so the refusal can have no other cause.
        const QString good = R"({"stdId":501,"termId":31,"leaveType":2,"beginTime":"2018-12-17 12:30:00",
                                 "endTime":"2018-12-18 12:30:00","leaveContent":""})";
        QTest::newRow("the student for themself") << qint64(10001) << good << QString();
        QTest::newRow("a teacher") << qint64(20001) << good << QStringLiteral("只有学生可以提交请假申请");
        // User 10002 is a student as well, but the one with id 502, while the request names 501.
        QTest::newRow("another student's id")
            << qint64(10002) << good << QStringLiteral("只能为本人提交请假申请");
        QTest::newRow("another term") << qint64(10001) << QString(good).replace("\"termId\":31", "\"termId\":30")
                                      << QStringLiteral("只能提交本学期的请假申请");
        QTest::newRow("type 3") << qint64(10001) << QString(good).replace("\"leaveType\":2", "\"leaveType\":3")
                                << QStringLiteral("请假类型错误");
        // The end is set equal to the begin, the closest case that is still refused: the begin
        // must be strictly earlier.
        QTest::newRow("begin not earlier than the end")
            << qint64(10001) << QString(good).replace("2018-12-18 12:30:00", "2018-12-17 12:30:00")
            << QStringLiteral("起始时间必须早于结束时间");
    }
    // Files the row's request through the real client. A refused one must bring the world's own
    // text and leave the records as they were; an accepted one is looked up in the world and
    // checked field by field.
    void worldSaveRules()
    {
        QFETCH(qint64, userId);
        QFETCH(QString, params);
        QFETCH(QString, refusal);
        useWorldAs(userId);
        const QJsonObject p = QJsonDocument::fromJson(params.toUtf8()).object();
        // Compared after a refusal, to show that nothing was filed. The number itself isn't fixed,
        // since requests from other tests stay in the world.
        const int before = int(world->requests().size());
        Outcome o;
        Tool::shareSeverManager().saveStuAskLeaveWithStdId(
            p["stdId"].toInteger(), p["termId"].toInteger(), p["leaveType"].toInteger(), p["beginTime"].toString(),
            p["endTime"].toString(), p["leaveContent"].toString(), std::nullopt, o.ok(), o.fail());
        QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
        if (!refusal.isEmpty()) {
            QCOMPARE(o.message, refusal);
            QCOMPARE(world->requests().size(), before);
            return;
        }
        QCOMPARE(o.successes, 1);
        // New requests are appended, so the one just filed is the last.
        const LeaveWorld::Request r = world->requests().last();
        QCOMPARE(r.stdId, qint64(501));
        QCOMPARE(r.leaveStatusId, qint64(1));
        QCOMPARE(r.leaveDays, 1.0);   // an afternoon and the next morning
        QVERIFY(r.leaveCd.startsWith(QStringLiteral("QJ")));
        // A fresh request starts with a single step, which lies with the counselor.
        QCOMPARE(r.steps.size(), 1);
        QCOMPARE(r.steps[0].dealUserId, LeaveWorld::kCounselorUserId);
        QCOMPARE(r.steps[0].dealStatusId, qint64(1));
    }

    void worldLeaveDays_data()
    {
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addColumn<double>("days");
        QTest::newRow("a whole day") << "2018-12-03 00:00:00" << "2018-12-03 23:59:59" << 1.0;
        QTest::newRow("a morning") << "2018-12-03 00:00:00" << "2018-12-03 12:30:00" << 0.5;
        QTest::newRow("an afternoon") << "2018-12-03 12:30:00" << "2018-12-03 23:59:59" << 0.5;
        // Half a day for the afternoon of the 3rd, then the 4th and the 5th whole: 0.5 + 1 + 1 =
        // 2.5. An end at 23:59:59 counts as the full day although a second is missing.
        QTest::newRow("two and a half days") << "2018-12-03 12:30:00" << "2018-12-05 23:59:59" << 2.5;
    }
    void worldLeaveDays()
    {
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QFETCH(double, days);
        const QString f = ServerTime::kFormat;
        // A static calculation, so no server or session is involved. Halves are exact in a double,
        // so the comparison needs no tolerance.
        QCOMPARE(LeaveWorld::leaveDaysBetween(QDateTime::fromString(begin, f), QDateTime::fromString(end, f)), days);
    }

    void worldListAndDetailActForTheSessionsUser()
    {
        // The demo student sees the six seeded requests (and what the save test filed), newest first.
        useWorldAs(10001);
        std::optional<StudentAskLeaveCheckListDTO> list;
        Outcome o;
        Tool::shareSeverManager().getStuAskLeavePageWithStdId(
            501, 31, [&](const StudentAskLeaveCheckListDTO& l) { list = l; ++o.successes; }, o.fail());
        QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
        QVERIFY(list);
        const auto rows = *list->stdLeaveApplicationList;
        // At least six and not exactly six, because requests filed by other tests may have been
        // added.
        QVERIFY(rows.size() >= 6);
        QSet<qint64> states;
        for (const auto& r : rows) {
            QCOMPARE(r.stdId, std::optional<qint64>(501));
            // A request without a status puts 0 into the set, which then fails the comparison
            // below instead of passing unnoticed.
            states << r.leaveStatusId.value_or(0);
        }
        // Comparing sets asks for two things: each of the three states occurs, and no other does.
        QCOMPARE(states, (QSet<qint64>{1, 2, 3}));

        // Another student's id is refused.
        Outcome other;
        // Still in the session of user 10001, so the refusal comes from the id asked for and not
        // from a missing login.
        Tool::shareSeverManager().getStuAskLeavePageWithStdId(502, 31, [&](const StudentAskLeaveCheckListDTO&) { ++other.successes; },
                                                             other.fail());
        QVERIFY(TestSupport::waitFor([&] { return other.done(); }));
        QCOMPARE(other.message, QStringLiteral("只能查看本人的请假条"));

        // The detail: the student, and the counselor of the chain, may read it; a teacher outside
        // the chain may not.
        const qint64 leaveId = world->requests().first().leaveId;
        // User 20002 is the counselor. The two refused users are different cases: 20001 is a
        // teacher with no step in this request, 10002 another student.
        for (const auto& [userId, allowed] : {std::pair{10001LL, true}, {20002LL, true}, {20001LL, false}, {10002LL, false}}) {
            // Has to come before the call, since the world judges by the session and the leave id
            // stays the same in all four rounds.
            useWorldAs(userId);
            Outcome d;
            QJsonArray notes;
            Tool::shareSeverManager().getAskLeavePageDetailWithLeaveId(
                leaveId, [&](const StudentAskLeaveApplicationDetail&, const QJsonArray& n) { notes = n; ++d.successes; },
                d.fail());
            QVERIFY(TestSupport::waitFor([&] { return d.done(); }));
            QCOMPARE(d.successes == 1, allowed);
            if (allowed) QCOMPARE(notes.size(), 1);
        }
    }

    // Two requests filed in the same second (the server's times are whole seconds): the list,
    // newest first, shows the later one first, as the screen that has just filed it expects.
    void worldListsTheLaterOfOneSecondFirst()
    {
        // Needed because both saves and the list are for student 501, which belongs to user 10001.
        useWorldAs(10001);
        // A second after everything filed so far, on the same day: a clock set to another day
        // would move the world's records with it (they follow the day), and with them what was
        // filed today, past the second. Held, so that both saves fall on it however slow they are.
        QDateTime latest = worldServer.clock().now();
        // Earlier requests may carry a time later than the clock shows, so the latest of all is
        // taken, not simply now.
        for (const LeaveWorld::Request& r : world->requests()) latest = std::max(latest, r.crtTime);
        const QDateTime second = latest.addSecs(1);
        worldServer.clock().hold(second);
        QList<qint64> filed;
        // Two different days, so the saves are two separate requests, both for a morning. The list
        // must follow the order of filing, not these dates.
        for (const char* day : {"2019-01-07", "2019-01-14"}) {
            Outcome o;
            Tool::shareSeverManager().saveStuAskLeaveWithStdId(
                501, 31, 1, QStringLiteral("%1 00:00:00").arg(QLatin1String(day)), QStringLiteral("%1 12:30:00").arg(QLatin1String(day)),
                QString(), std::nullopt, o.ok(), o.fail());
            QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
            QCOMPARE(o.successes, 1);
            // Read straight after each save, while the request is still the last one; filed[0] is
            // the earlier, filed[1] the later.
            filed << world->requests().last().leaveId;
        }
        // Set back before the comparisons, so that one failing there doesn't leave the shifted
        // time to the tests that follow.
        worldServer.clock().setNow(PlatformClock::systemNow());
        // Makes sure that both really carry the same second. Otherwise the order below could come
        // from the times alone and the tie would not be tested.
        QCOMPARE(world->requests().at(world->requests().size() - 2).crtTime, second);
        QCOMPARE(world->requests().last().crtTime, second);
        std::optional<StudentAskLeaveCheckListDTO> list;
        Outcome o;
        Tool::shareSeverManager().getStuAskLeavePageWithStdId(
            501, 31, [&](const StudentAskLeaveCheckListDTO& l) { list = l; ++o.successes; }, o.fail());
        QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
        QVERIFY(list && list->stdLeaveApplicationList && list->stdLeaveApplicationList->size() >= 2);
        // With equal times, sorting by time alone leaves the order open, so the world needs a
        // second criterion to put filed[1] ahead of filed[0].
        QCOMPARE(list->stdLeaveApplicationList->at(0).leaveId, std::optional<qint64>(filed[1]));
        QCOMPARE(list->stdLeaveApplicationList->at(1).leaveId, std::optional<qint64>(filed[0]));
    }

    // Follows two pictures all the way: uploaded through the client, stored by the world, then
    // fetched again from an address in its answer.
    void worldUploadAnswersTheAddressesOfThePictures()
    {
        useWorldAs(10001);
        Outcome o;
        QString path;
        Tool::shareSeverManager().stdLeaveImageUploadServiceWithUserId(
            10001, {jpeg(Qt::red), jpeg(Qt::blue)}, [&](const QString& p) { path = p; ++o.successes; }, o.fail());
        QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
        QCOMPARE(o.successes, 1);
        const QStringList addresses = path.split(',');
        QCOMPARE(addresses.size(), 2);
        // The addresses must be complete ones on the world server, because the loader below is
        // given them as they are.
        for (const QString& a : addresses) QVERIFY2(a.startsWith(worldServer.baseUrl()), qPrintable(a));
        // The pictures are served back where the addresses say.
        bool loaded = false;
        QImage picture;
        // Loads the second address, the blue picture, so that mixed-up addresses are noticed and
        // not just missing ones.
        ImageLoader::shared().load(QUrl(addresses[1]), this, [&](const QImage& image) { picture = image; loaded = true; });
        QVERIFY(TestSupport::waitFor([&] { return loaded; }));
        QVERIFY(!picture.isNull());
        // JPEG doesn't keep colours exactly, hence the tolerance of 40. The red picture would have
        // a blue value near 0, about 255 away, and would still fail.
        QVERIFY(qAbs(picture.pixelColor(5, 5).blue() - 255) < 40);
    }

    // ---- the form's rules

    void daysOfAMonth_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("days");
        QTest::newRow("January") << "01" << "2018" << 31;
        QTest::newRow("April") << "04" << "2018" << 30;
        QTest::newRow("December") << "12" << "2018" << 31;
        QTest::newRow("November") << "11" << "2018" << 30;
        QTest::newRow("February, common year") << "02" << "2018" << 28;
        QTest::newRow("February, leap year") << "02" << "2016" << 29;
        QTest::newRow("February, 1900 is no leap year") << "02" << "1900" << 28;
        QTest::newRow("February, 2000 is one") << "02" << "2000" << 29;
    }
    void daysOfAMonth()
    {
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(int, days);
        QCOMPARE(StuPressentAsKPageViewController::getTheCurDaysFromMoon(month, year), days);
        // The day texts run from "01" with a leading zero. The last is at least 28, so it has two
        // digits without padding, and QString::number() is enough to compare it.
        const QStringList texts = StuPressentAsKPageViewController::dayTexts(days);
        QCOMPARE(texts.size(), days);
        QCOMPARE(texts.first(), QStringLiteral("01"));
        QCOMPARE(texts.last(), QString::number(days));
    }

    // Noon choice and end of the span together decide the clock time. 12:30:00 appears twice, as
    // the begin of an afternoon and as the end of a morning, so the time alone doesn't tell which
    // half was chosen.
    void halfDayTimes_data()
    {
        QTest::addColumn<QString>("noon");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("sent");
        QTest::newRow("begin, morning") << "上午" << "B" << "2018-03-09 00:00:00";
        QTest::newRow("begin, afternoon") << "下午" << "B" << "2018-03-09 12:30:00";
        QTest::newRow("end, morning") << "上午" << "E" << "2018-03-09 12:30:00";
        QTest::newRow("end, afternoon") << "下午" << "E" << "2018-03-09 23:59:59";
    }
    void halfDayTimes()
    {
        QFETCH(QString, noon);
        QFETCH(QString, state);
        QFETCH(QString, sent);
        QCOMPARE(StuPressentAsKPageViewController::getTheStrToSeverWithYear("2018", "03", "09", noon, state), sent);
    }

    void typeCodes()
    {
        // The codes come back as text; the numbers are the leaveType values 1 and 2 that the save
        // calls above send.
        QCOMPARE(StuPressentAsKPageViewController::getTheTingStateWithString(QStringLiteral("事假")), QStringLiteral("1"));
        QCOMPARE(StuPressentAsKPageViewController::getTheTingStateWithString(QStringLiteral("病假")), QStringLiteral("2"));
    }

    // The first two rows are one byte apart and fix the exact point where shrinking sets in. The
    // factor grows with the size, from 2 just past that point to 3 at nine million bytes.
    void pictureShrinkFactor_data()
    {
        QTest::addColumn<qint64>("jpegBytes");
        QTest::addColumn<int>("k");
        QTest::newRow("4,000,999 bytes: unchanged") << qint64(4000999) << 1;
        QTest::newRow("4,001,000 bytes: halved") << qint64(4001000) << 2;
        QTest::newRow("9,000,000 bytes: a third") << qint64(9000000) << 3;
    }
    void pictureShrinkFactor()
    {
        QFETCH(qint64, jpegBytes);
        QFETCH(int, k);
        QCOMPARE(ImagePipeline::shrinkFactor(jpegBytes, ImagePipeline::kPictureShrinkStep), k);
    }

    // A time as either end of a span, and as a step's time. The form's 12:30:00 ends a morning
    // (上午-上午 of one day is the form's morning, counted as half a day) and begins an
    // afternoon; the other line times read as their clock.
    void shownTimesAndSteps_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("asBegin");
        QTest::addColumn<QString>("asEnd");
        QTest::addColumn<QString>("step");
        QTest::newRow("midnight") << "2016-05-03 00:00:00" << "2016年05月03日上午" << "2016年05月03日上午" << "05-03 00:00";
        QTest::newRow("11:59:59") << "2016-05-03 11:59:59" << "2016年05月03日上午" << "2016年05月03日上午" << "05-03 11:59";
        // The morning doesn't end at noon but lasts to 12:29:59, so this row and the next still
        // read 上午 at both ends.
        QTest::newRow("noon") << "2016-05-03 12:00:00" << "2016年05月03日上午" << "2016年05月03日上午" << "05-03 12:00";
        QTest::newRow("12:29:59") << "2016-05-03 12:29:59" << "2016年05月03日上午" << "2016年05月03日上午" << "05-03 12:29";
        // The one row in which begin and end read differently; a second later, in the next row,
        // both are afternoon.
        QTest::newRow("12:30 begins the afternoon and ends the morning")
            << "2016-05-03 12:30:00" << "2016年05月03日下午" << "2016年05月03日上午" << "05-03 12:30";
        QTest::newRow("12:30:01") << "2016-05-03 12:30:01" << "2016年05月03日下午" << "2016年05月03日下午" << "05-03 12:30";
        QTest::newRow("23:59:59") << "2016-05-03 23:59:59" << "2016年05月03日下午" << "2016年05月03日下午" << "05-03 23:59";
        // A time in another form gives an empty text for a span end, but a single space for a
        // step, the separator between a missing date and a missing clock time.
        QTest::newRow("other form") << "2016/05/03 08:15" << "" << "" << " ";
        QTest::newRow("empty") << "" << "" << "" << " ";
    }
    void shownTimesAndSteps()
    {
        QFETCH(QString, time);
        QFETCH(QString, asBegin);
        QFETCH(QString, asEnd);
        QFETCH(QString, step);
        using LeaveDisplay::SpanEnd;
        QCOMPARE(LeaveDisplay::spanEndText(time, LeaveDisplay::kChineseDate, SpanEnd::Begin), asBegin);
        QCOMPARE(LeaveDisplay::spanEndText(time, LeaveDisplay::kChineseDate, SpanEnd::End), asEnd);
        // With the same time at both ends, the left half must follow the begin rule and the right
        // half the end rule: 12:30:00 gives 下午 on the left and 上午 on the right. For an unreadable
        // time just the dash is left.
        QCOMPARE(LeaveDisplay::spanText(time, time, LeaveDisplay::kChineseDate), asBegin + QLatin1Char('-') + asEnd);
        // The step text drops the year and cuts the seconds without rounding: 12:29:59 shows as
        // 12:29.
        QCOMPARE(LeaveDisplay::stepTimeText(time), step);
        // Independent of the row: a time that is absent altogether gives an empty text, as an
        // unreadable one does.
        QCOMPARE(LeaveDisplay::spanEndText(std::nullopt, LeaveDisplay::kChineseDate, SpanEnd::End), QString());
    }
};

// The class with Q_OBJECT is defined in this source, so its moc output has to be included below
// it; the slots are found through that code.
SA_TEST_MAIN(TstLeaveService)
#include "tst_leave_service.moc"
