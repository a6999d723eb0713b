// The devserver as one demo school, asked through the routes the app calls: one clock that
// moves (a check published to open in two seconds opens, a sign is stamped with the moment it is
// made, a world run across midnight keeps "today" today), and the dormitory world's refusals.
#include "support/TestSupport.h"

#include "devserver/ActivityRoutes.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoData.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/EvaluationRoutes.h"
#include "devserver/LeaveWorld.h"
#include "foundation/net/ServiceCall.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <tuple>

namespace demoworld {

const QString kService = QStringLiteral("velmora-webapp/app/service/");
const QString kDorm = kService + QStringLiteral("SignDormitoryService/");
const QString kDormUpload = QStringLiteral("velmora-webapp/app/upload/image/signDormitoryUploadService");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// One call's outcome: the reply's data, or the refusal's code.
struct Got {
    bool ok = false;
    qint64 code = 0;
    QString message;
    QJsonObject data;
};

QDateTime timeOf(const QJsonValue& v) { return QDateTime::fromString(v.toString(), kTimeFormat); }

class TstDemoWorld : public QObject {
    Q_OBJECT
    DevServer server;
    DevServer school;   // the whole demo, seeded as the devserver program seeds it

    // A call as the app makes it, for `userId`'s session.
    Got call(qint64 userId, const QString& path, const QJsonObject& params, const QList<QByteArray>& files = {})
    {
        return callOn(server, userId, path, params, files);
    }
    Got callOn(DevServer& on, qint64 userId, const QString& path, const QJsonObject& params,
               const QList<QByteArray>& files = {})
    {
        AppConfig::instance().setBaseUrl(on.baseUrl());
        NSUserDefaultUtil::storeOSKToken(on.openSession(userId));
        Got g;
        bool done = false;
        const auto ok = [&](const QString& data) {
            g.ok = true;
            g.data = QJsonDocument::fromJson(data.toUtf8()).object();
            done = true;
        };
        const auto fail = [&](qint64 code, const QString& message) {
            g.code = code;
            g.message = message;
            done = true;
        };
        if (files.isEmpty()) {
            ServiceCall::post(path, params, true, ok, fail);
        } else {
            ServiceCall::upload(path, params, files, ok, fail);
        }
        TestSupport::waitFor([&] { return done; });
        return g;
    }

    // The demo student's entry in a check, from the student's own list of today.
    QJsonObject todayEntry(qint64 rptSignDorId)
    {
        const Got list = call(DemoAccounts::kStudent, kDorm + "getStdSignDormitoryList", {{"userId", DemoAccounts::kStudent}});
        for (const QJsonValue& v : list.data.value("stdSignDorList").toArray()) {
            if (v.toObject().value("rptSignDorId").toInteger() == rptSignDorId) return v.toObject();
        }
        return {};
    }

    // Signs an entry by right answers; the answer reply.
    Got signByAnswers(const std::shared_ptr<DormCheckWorld>& world, qint64 signDorId)
    {
        const Got questions = call(DemoAccounts::kStudent, kDorm + "getRandomQuestion",
                                   {{"userId", DemoAccounts::kStudent}, {"signDorId", signDorId}});
        if (!questions.ok) return questions;
        QJsonArray answers;
        for (const QJsonValue& v : questions.data.value("questionList").toArray()) {
            const qint64 id = v.toObject().value("questionId").toInteger();
            QStringList right;
            for (qint64 option : world->question(id)->right) right << QString::number(option);
            answers.append(QJsonObject{{"questionId", id}, {"answer", right.join(QLatin1Char(','))}});
        }
        return call(DemoAccounts::kStudent, kDorm + "answerQuestion",
                    {{"userId", DemoAccounts::kStudent}, {"signDorId", signDorId}, {"answerList", answers}});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        DemoAccounts::addTo(server);
        school.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        QString error;
        QVERIFY2(DemoData::seed(school, &error), qPrintable(error));
        QVERIFY(school.listen() != 0);
    }

    // One person, one identity: the new student's name and sex are the same in the enrollment
    // record the staff read, the profile (我, 个人信息) and the student record.
    void theNewStudentIsOnePerson()
    {
        const qint64 me = DemoAccounts::kNewStudent;
        const Got user = callOn(school, me, kService + "imCommonService/getUserWholeInfo", {{"userId", me}});
        QVERIFY2(user.ok, qPrintable(user.message));
        const QJsonObject whole = user.data.value("userWholeInfo").toObject();
        const qint64 stdId = whole.value("studentInfo").toObject().value("stdId").toInteger();
        const Got enrolled = callOn(school, me, kService + "regStdService/getStdRegWholeInfo", {{"stdId", stdId}});
        QVERIFY2(enrolled.ok, qPrintable(enrolled.message));
        const QJsonObject record = enrolled.data.value("stdRegWholeInfo").toObject();
        const Got student = callOn(school, me, kService + "resStudentService/getStdWholeInfo", {{"stdId", stdId}});
        QVERIFY2(student.ok, qPrintable(student.message));
        const QJsonObject info = student.data.value("stdWholeInfo").toObject().value("stdInfo").toObject();

        const QString name = record.value("stdName").toString();
        QCOMPARE(name, QStringLiteral("李子涵"));
        QCOMPARE(whole.value("userInfo").toObject().value("userName").toString(), name);
        QCOMPARE(whole.value("studentInfo").toObject().value("stdName").toString(), name);
        QCOMPARE(info.value("stdName").toString(), name);
        const QString sex = record.value("sexName").toString();
        QCOMPARE(whole.value("userInfo").toObject().value("userSexName").toString(), sex);
        QCOMPARE(info.value("sexName").toString(), sex);
        QCOMPARE(info.value("birthday").toString(), record.value("birthday").toString());
        QCOMPARE(info.value("tel").toString(), record.value("tel").toString());
    }

    // The current term is named for its dates, and the clock's day lies within them.
    void theTermIsNamedForItsDates()
    {
        const qint64 me = DemoAccounts::kStudent;
        const Got user = callOn(school, me, kService + "imCommonService/getUserWholeInfo", {{"userId", me}});
        QVERIFY(user.ok);
        const QJsonObject term = user.data.value("userWholeInfo").toObject().value("curTerm").toObject();
        const QDate begin = timeOf(term.value("beginTime")).date();
        const QDate end = timeOf(term.value("endTime")).date();
        QVERIFY(begin.isValid() && end.isValid());
        QCOMPARE(term.value("termName").toString(),
                 QStringLiteral("%1-%2学年第一学期").arg(begin.year()).arg(end.year()));
        // The seeded leave requests and their decisions lie within the term.
        const LeaveWorld* leave = LeaveWorld::of(school);
        QVERIFY(leave);
        QVERIFY(!leave->requests().isEmpty());
        for (const LeaveWorld::Request& r : leave->requests()) {
            QVERIFY2(begin <= r.crtTime.date() && r.endTime.date() <= end, qPrintable(r.crtTime.toString()));
        }
    }

    // The one clock moves: a check published by the counselor to open in two seconds is "未开始",
    // then open once the clock has moved on; the student signs it, and the check and the sign
    // carry the moments they were made, not the moment the server started.
    void aPublishedCheckOpensAndIsSigned()
    {
        const QDateTime start(QDate(2026, 12, 14), QTime(20, 0));
        server.clock().setNow(start);
        const auto world = DormCheckWorld::install(server);

        server.clock().setNow(start.addSecs(3600));   // the counselor publishes an hour later
        const QDateTime published = server.clock().now();
        const QDateTime opens = published.addSecs(2);
        const Got made = call(DemoAccounts::kCounselor, kDorm + "publishSignDormitory",
                              {{"userId", DemoAccounts::kCounselor},
                               {"signDate", opens.date().toString(QStringLiteral("yyyy-MM-dd"))},
                               {"beginTime", opens.toString(kTimeFormat)},
                               {"endTime", opens.addSecs(1800).toString(kTimeFormat)},
                               {"classList", QJsonArray{DemoAccounts::kClassId}}});
        QVERIFY2(made.ok, qPrintable(made.message));
        const qint64 rpt = world->checkIds().last();
        QVERIFY(qAbs(world->check(rpt).crtTime.secsTo(published)) <= 1);

        QJsonObject entry = todayEntry(rpt);
        QVERIFY(!entry.isEmpty());
        QCOMPARE(entry.value("dorStatus").toInteger(), 0);
        const qint64 signDorId = entry.value("signDorId").toInteger();
        QCOMPARE(signByAnswers(world, signDorId).code, 5102);   // not open yet

        server.clock().setNow(opens.addSecs(1));
        QCOMPARE(todayEntry(rpt).value("dorStatus").toInteger(), 1);
        const Got signedIn = signByAnswers(world, signDorId);
        QVERIFY2(signedIn.ok, qPrintable(signedIn.message));
        QCOMPARE(signedIn.data.value("isCorrect").toInteger(), 1);
        entry = todayEntry(rpt);
        QCOMPARE(entry.value("signStatus").toInteger(), 1);
        const QDateTime stamped = timeOf(entry.value("signDorTime"));
        QVERIFY2(qAbs(stamped.secsTo(opens.addSecs(1))) <= 2, qPrintable(stamped.toString()));
    }

    // A world run across midnight: after it the student's lessons, checks and lessons to
    // evaluate are those of the new day, and the windows open "all day" are open again.
    void aWorldRunsAcrossMidnight()
    {
        const QDateTime evening(QDate(2026, 12, 14), QTime(23, 59, 50));
        server.clock().setNow(evening);
        CourseSignWorld::install(server);
        const auto dorm = DormCheckWorld::install(server);
        EvaluationWorld::install(server);
        const auto activities = ActivityWorld::install(server);
        const auto read = [this] {
            const qint64 me = DemoAccounts::kStudent;
            const qint64 stdId = DemoAccounts::kStudentRecordId;
            return std::make_tuple(
                call(me, kService + "rptCourseSignStdCurService/getStdSignDetail", {{"userId", me}, {"stdId", stdId}})
                    .data.value("stdSignDetailList").toArray(),
                call(me, kDorm + "getStdSignDormitoryList", {{"userId", me}}).data.value("stdSignDorList").toArray(),
                call(me, kService + "evaluateCurService/getEvaluateListForStd", {{"userId", me}, {"stdId", stdId}})
                    .data.value("evaluateList").toArray());
        };
        const auto [lessonsBefore, checksBefore, evaluationsBefore] = read();
        QVERIFY(!lessonsBefore.isEmpty() && !checksBefore.isEmpty() && !evaluationsBefore.isEmpty());

        const QDateTime morning(QDate(2026, 12, 15), QTime(0, 0, 10));
        server.clock().setNow(morning);
        const auto [lessons, checks, evaluations] = read();
        QCOMPARE(lessons.size(), lessonsBefore.size());
        QCOMPARE(checks.size(), checksBefore.size());
        QCOMPARE(evaluations.size(), evaluationsBefore.size());
        for (const QJsonValue& l : lessons) QCOMPARE(timeOf(l.toObject().value("beginTime")).date(), morning.date());
        for (const QJsonValue& c : checks) QCOMPARE(c.toObject().value("signDorDate").toString(), QStringLiteral("2026-12-15"));
        for (const QJsonValue& e : evaluations) QCOMPARE(e.toObject().value("classDate").toString(), QStringLiteral("2026-12-15"));
        const auto plan = [&](qint64 id) {
            for (const QJsonValue& l : lessons) {
                if (l.toObject().value("stdPlanId").toInteger() == id) return l.toObject();
            }
            return QJsonObject();
        };
        // The start-of-class window of today's first lesson is open again on the new day.
        const QJsonObject first = plan(CourseSignWorld::kStartSignPlan);
        QVERIFY(timeOf(first.value("firstBeginTime")) <= morning && morning <= timeOf(first.value("firstEndTime")));
        // The demo sign-in activity is still under way.
        for (const ActivityWorld::Activity& a : activities->activities()) {
            if (a.activityId == ActivityWorld::kSignActivity) QCOMPARE(ActivityWorld::stateOf(a, morning).first, 2);
        }
        QCOMPARE(dorm->dorStatusOf(DormCheckWorld::kOpenCheck), dorm->check(DormCheckWorld::kOpenCheck).begin <= morning ? 1 : 0);
    }

    // Nothing the student reads is dated after the clock unless it is meant to come: sign times
    // and evaluations are in the past whatever the hour the server starts.
    void nothingIsSignedInTheFuture_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::newRow("small hours") << QTime(4, 31);
        QTest::newRow("noon") << QTime(12, 0);
        QTest::newRow("late evening") << QTime(23, 30);
    }
    void nothingIsSignedInTheFuture()
    {
        QFETCH(QTime, start);
        const QDateTime now(QDate(2026, 12, 14), start);
        server.clock().setNow(now);
        CourseSignWorld::install(server);
        const auto dorm = DormCheckWorld::install(server);
        const qint64 me = DemoAccounts::kStudent;
        const QJsonArray lessons = call(me, kService + "rptCourseSignStdCurService/getStdSignDetail",
                                        {{"userId", me}, {"stdId", DemoAccounts::kStudentRecordId}})
                                       .data.value("stdSignDetailList").toArray();
        QVERIFY(!lessons.isEmpty());
        for (const QJsonValue& v : lessons) {
            const QJsonObject l = v.toObject();
            for (const char* key : {"firstSignTime", "lastSignTime"}) {
                if (!l.contains(key)) continue;
                QVERIFY2(timeOf(l.value(key)) <= server.clock().now(), qPrintable(l.value(key).toString()));
                QVERIFY2(timeOf(l.value(key)).date() == now.date(), qPrintable(l.value(key).toString()));
            }
        }
        for (const QJsonValue& v : call(me, kDorm + "getStdSignDormitoryHisList", {{"userId", me}})
                                       .data.value("stdSignDorHisList").toArray()) {
            const QJsonObject c = v.toObject();
            QVERIFY2(timeOf(c.value("crtTime")) <= server.clock().now(), qPrintable(c.value("crtTime").toString()));
            if (c.contains("signDorTime")) QVERIFY(timeOf(c.value("signDorTime")) <= server.clock().now());
        }
    }

    // The dormitory world's refusals, each through its route, and what each leaves unchanged.
    void dormRefusals_data()
    {
        QTest::addColumn<qint64>("staff");
        QTest::addColumn<qint64>("signDorId");
        QTest::addColumn<bool>("allowed");
        // The open check is the counselor's, for the counselor's class.
        QTest::newRow("the counselor of the class") << DemoAccounts::kCounselor << DormCheckWorld::kOpenEntry << true;
        QTest::newRow("a teacher of the class") << DemoAccounts::kTeacher << DormCheckWorld::kOpenEntry << false;
        QTest::newRow("the academy leader") << DemoAccounts::kAcademyLeader << DormCheckWorld::kOpenEntry << false;
        QTest::newRow("the school leader") << DemoAccounts::kSchoolLeader << DormCheckWorld::kOpenEntry << false;
        // The ended check is the teacher's own.
        QTest::newRow("the check's publisher") << DemoAccounts::kTeacher << DormCheckWorld::kEndedEntry << true;
    }
    void dormRefusals()
    {
        QFETCH(qint64, staff);
        QFETCH(qint64, signDorId);
        QFETCH(bool, allowed);
        server.clock().setNow(QDateTime(QDate(2026, 12, 14), QTime(20, 0)));
        const auto world = DormCheckWorld::install(server);
        const qint64 before = world->entry(signDorId).signStatus;
        const Got changed = call(staff, kDorm + "updateStdSignDormitory",
                                 {{"userId", staff}, {"signDorId", signDorId}, {"signStatus", 2}});
        QCOMPARE(changed.ok, allowed);
        QCOMPARE(world->entry(signDorId).signStatus, allowed ? 2 : before);
        if (!allowed) QCOMPARE(changed.code, 5101);
    }

    // A student on leave is not signed by right answers, nor takes a face photo; a photo outside
    // the window is refused.
    void aSignKeepsLeaveAndWindow()
    {
        server.clock().setNow(QDateTime(QDate(2026, 12, 14), QTime(20, 0)));
        const auto world = DormCheckWorld::install(server);
        const QByteArray photo = TestSupport::pictureBytes("JPG", QSize(16, 16));
        const QJsonObject later{{"userId", DemoAccounts::kStudent}, {"signDorId", DormCheckWorld::kLaterEntry}};
        const Got early = call(DemoAccounts::kStudent, kDormUpload, later, {photo});
        QCOMPARE(early.code, 5102);
        QVERIFY(world->uploads().isEmpty());

        QVERIFY(call(DemoAccounts::kCounselor, kDorm + "updateStdSignDormitory",
                     {{"userId", DemoAccounts::kCounselor}, {"signDorId", DormCheckWorld::kOpenEntry}, {"signStatus", 2}})
                    .ok);
        const Got answered = signByAnswers(world, DormCheckWorld::kOpenEntry);
        QVERIFY(!answered.ok);
        QCOMPARE(answered.code, 5101);
        QCOMPARE(world->entry(DormCheckWorld::kOpenEntry).signStatus, 2);
        const Got photoOnLeave = call(DemoAccounts::kStudent, kDormUpload,
                                      {{"userId", DemoAccounts::kStudent}, {"signDorId", DormCheckWorld::kOpenEntry}}, {photo});
        QCOMPARE(photoOnLeave.code, 5101);
        QVERIFY(world->uploads().isEmpty());

        // Back to "未签到", the photo and the answers sign as before.
        QVERIFY(call(DemoAccounts::kCounselor, kDorm + "updateStdSignDormitory",
                     {{"userId", DemoAccounts::kCounselor}, {"signDorId", DormCheckWorld::kOpenEntry}, {"signStatus", 0}})
                    .ok);
        QVERIFY(call(DemoAccounts::kStudent, kDormUpload,
                     {{"userId", DemoAccounts::kStudent}, {"signDorId", DormCheckWorld::kOpenEntry}}, {photo})
                    .ok);
        QCOMPARE(world->uploads().size(), 1);
        QVERIFY(signByAnswers(world, DormCheckWorld::kOpenEntry).ok);
        QCOMPARE(world->entry(DormCheckWorld::kOpenEntry).signStatus, 1);
    }
};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoWorld)
#include "tst_demo_world.moc"
