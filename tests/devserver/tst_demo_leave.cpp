// A leave has one source in the demo school: the requests its approvers agreed. Read through the
// routes a user takes: a sign under a leave (a lesson's or a night check's) is refused and records
// nothing; a night check's 请假 comes from the agreed requests by the lessons' half-day rule, in the
// student's, the teacher's and the counselor's lists; a request still waiting changes nothing.
#include "DemoCalls.h"

#include "devserver/ActivityWorld.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/LeaveWorld.h"
#include "devserver/LessonRegister.h"

#include <QJsonArray>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>

namespace demoworld {

namespace {
const QDate kDay(2026, 12, 14);   // a Monday
const qint64 kMe = DemoAccounts::kStudent;
const qint64 kMine = DemoAccounts::kStudentRecordId;

// The demo student's row of a lesson in the list of today's lessons.
QJsonObject todayLesson(DevServer& demo, qint64 planId)
{
    for (const QJsonValue& v : listOn(demo, kMe, "rptCourseSignStdCurService/getStdSignDetail", {{"userId", kMe}, {"stdId", kMine}},
                                      "stdSignDetailList")) {
        if (v.toObject().value("stdPlanId").toInteger() == planId) return v.toObject();
    }
    return {};
}

// An entry's row, by its id, in a list of rows.
QJsonObject rowOf(const QJsonArray& rows, qint64 signDorId)
{
    for (const QJsonValue& v : rows) {
        if (v.toObject().value("signDorId").toVariant().toLongLong() == signDorId) return v.toObject();
    }
    return {};
}
} // namespace

class TstDemoLeave : public QObject {
    Q_OBJECT

private slots:
    // 高等数学 08:00 of the demo day, never signed, at 07:50 in its start window: under a leave
    // the counselor agreed (the form's 上午) or a 请假 the teacher set, the student's right answers
    // are refused before they are judged ("您已请假，无需签到"), and the lesson keeps no sign; a
    // request refused, or still waiting, leaves the sign as it is taken.
    void aLessonSignUnderALeaveIsRefused_data()
    {
        QTest::addColumn<qint64>("decision");   // of a request for the morning (-1: none; 0: left waiting)
        QTest::addColumn<qint64>("teacherSets");   // a state the teacher sets first (-1: none)
        QTest::addColumn<bool>("refused");
        QTest::newRow("an agreed leave") << qint64(2) << qint64(-1) << true;
        QTest::newRow("the teacher's 请假") << qint64(-1) << qint64(4) << true;
        QTest::newRow("a refused request") << qint64(3) << qint64(-1) << false;
        QTest::newRow("a request waiting") << qint64(0) << qint64(-1) << false;
    }
    void aLessonSignUnderALeaveIsRefused()
    {
        QFETCH(qint64, decision);
        QFETCH(qint64, teacherSets);
        QFETCH(bool, refused);
        const QDateTime now(kDay, QTime(7, 50));
        const auto demo = startedAt(now);
        demo->clock().hold(now);
        const qint64 plan = DemoSchool::kStartSignPlan;
        if (decision >= 0) {
            const Got decided = askLeave(*demo, "2026-12-14 00:00:00", "2026-12-14 12:30:00", decision);
            QVERIFY2(decided.ok, qPrintable(decided.message));
        }
        if (teacherSets >= 0) {
            const qint64 t = DemoAccounts::kTeacher;
            const Got set = callOn(*demo, t, kService + "stdCourseSignService/updateSignStatusBatch",
                                   {{"userId", t}, {"updList", QJsonArray{QJsonObject{{"stdPlanId", plan}, {"signStatus", teacherSets}}}}});
            QVERIFY2(set.ok, qPrintable(set.message));
        }
        const auto world = demo->world<CourseSignWorld>();
        const int judged = world->answersJudged();
        const Got answered = signLessonPlan(*demo, plan, 1);
        const QJsonObject row = todayLesson(*demo, plan);
        QVERIFY(!row.isEmpty());
        if (refused) {
            QVERIFY(!answered.ok);
            QCOMPARE(answered.message, QStringLiteral("您已请假，无需签到"));
            QCOMPARE(world->answersJudged(), judged);
            QCOMPARE(row.value("signStatus").toInteger(), 4);
            QVERIFY(!row.contains("firstSignTime"));
            QVERIFY(!LessonRegister::of(*demo)->seat(plan)->firstSign.isValid());
        } else {
            QVERIFY2(answered.ok, qPrintable(answered.message));
            QCOMPARE(answered.data.value("answerResult").toObject().value("isCorrect").toInt(), 1);
            QCOMPARE(row.value("firstSignTime").toString(), now.toString(kTimeFormat));
        }
    }

    // A sign made before a leave was agreed stands. On the demo day 大学英语 (10:00-11:40) has its
    // start signed at 09:52; the counselor agrees the student's morning (上午). From then 大学英语
    // reads what was signed, in every role's list and sum (the student's sign-in, the teacher's
    // lesson, the counselor's and the leaders' rows of the student and of the class), with the
    // sign times made before the agreement, while 高等数学 (08:00, never signed) reads 请假. Agreed
    // during the lesson, the leave covers the end it leaves unsigned: the end sign is refused as
    // under a leave, and the start sign alone reads as it read then, not 早退 once the window
    // closed. A teacher's change of the seat after the agreement is the last word.
    void aSignBeforeALeaveStands_data()
    {
        QTest::addColumn<QTime>("agreedAt");
        QTest::addColumn<qint64>("teacherSets");   // set on 大学英语 at 12:25 (-1: nothing)
        QTest::addColumn<qint64>("english");       // what 大学英语 reads at 12:30
        QTest::addColumn<bool>("endShown");
        QTest::newRow("both ends signed, agreed at 12:20") << QTime(12, 20) << qint64(-1) << qint64(1) << true;
        QTest::newRow("the start signed, agreed at 10:30, the end refused") << QTime(10, 30) << qint64(-1) << qint64(1) << false;
        QTest::newRow("agreed at 12:20, then the teacher's 迟到") << QTime(12, 20) << qint64(2) << qint64(2) << true;
    }
    void aSignBeforeALeaveStands()
    {
        QFETCH(QTime, agreedAt);
        QFETCH(qint64, teacherSets);
        QFETCH(qint64, english);
        QFETCH(bool, endShown);
        const qint64 maths = DemoSchool::kStartSignPlan, plan = DemoSchool::kEndSignPlan;
        const QDateTime endSign(kDay, QTime(11, 35));
        const auto demo = startedAt(QDateTime(kDay, QTime(10, 15)));
        const auto agree = [&] {
            demo->clock().hold(QDateTime(kDay, agreedAt));
            const Got agreed = askLeave(*demo, "2026-12-14 00:00:00", "2026-12-14 12:30:00", 2);
            QVERIFY2(agreed.ok, qPrintable(agreed.message));
        };
        if (agreedAt < endSign.time()) agree();
        demo->clock().hold(endSign);
        const Got signedEnd = signLessonPlan(*demo, plan, 2);
        if (agreedAt < endSign.time()) {
            QVERIFY(!signedEnd.ok);
            QCOMPARE(signedEnd.message, QStringLiteral("您已请假，无需签到"));
        } else {
            QVERIFY2(signedEnd.ok, qPrintable(signedEnd.message));
            agree();
        }
        const qint64 t = DemoAccounts::kTeacher;
        if (teacherSets >= 0) {
            demo->clock().hold(QDateTime(kDay, QTime(12, 25)));
            const Got set = callOn(*demo, t, kService + "stdCourseSignService/updateSignStatusBatch",
                                   {{"userId", t}, {"updList", QJsonArray{QJsonObject{{"stdPlanId", plan}, {"signStatus", teacherSets}}}}});
            QVERIFY2(set.ok, qPrintable(set.message));
        }
        demo->clock().hold(QDateTime(kDay, QTime(12, 30)));

        // Every row of the two lessons, by who reads it.
        QList<QPair<QString, QJsonObject>> rows;
        const auto take = [&](const QString& who, const QJsonArray& list) {
            for (const QJsonValue& v : list) {
                const qint64 id = v.toObject().value("stdPlanId").toInteger();
                if (id == plan || id == maths) rows.append({who, v.toObject()});
            }
        };
        take("the student", listOn(*demo, kMe, "rptCourseSignStdCurService/getStdSignDetail", {{"userId", kMe}, {"stdId", kMine}}, "stdSignDetailList"));
        for (const qint64 reader : {DemoAccounts::kCounselor, DemoAccounts::kAcademyLeader, DemoAccounts::kSchoolLeader}) {
            take(QStringLiteral("user %1").arg(reader), listOn(*demo, reader, "rptCourseSignSchCurService/getStdSignDetail",
                                                                {{"userId", reader}, {"stdId", kMine}, {"signStatus", 9}}, "stdSignDetailList"));
        }
        const qint64 tch = DemoAccounts::kTeacherRecordId;
        for (const QJsonValue& l : listOn(*demo, t, "rptCourseSignTchCurService/getTchCourseSum", {{"tchId", tch}}, "tchCourseSumList")) {
            take("the teacher", listOn(*demo, t, "rptCourseSignTchCurService/getStdSignDetail",
                                       {{"tchId", tch}, {"dayNumId", l.toObject().value("dayNumId")}, {"classId", DemoAccounts::kClassId}, {"signStatus", 9}},
                                       "stdSignDetailList"));
        }
        QCOMPARE(rows.size(), 2 * 5);   // two lessons, five readers
        QStringList faults;
        for (const auto& [who, row] : rows) {
            const bool mine = row.value("stdPlanId").toInteger() == plan;
            const qint64 want = mine ? english : 4;
            if (row.value("signStatus").toInteger() != want)
                faults << QStringLiteral("%1 reads %2 %3").arg(who, row.value("courseName").toString()).arg(row.value("signStatus").toInteger());
            const QString first = mine ? QStringLiteral("2026-12-14 09:52:00") : QString();
            const QString last = mine && endShown ? endSign.toString(kTimeFormat) : QString();
            if (row.value("firstSignTime").toString() != first || row.value("lastSignTime").toString() != last)
                faults << QStringLiteral("%1 shows %2 signed at %3 and %4").arg(who, row.value("courseName").toString(),
                                                                             row.value("firstSignTime").toString(), row.value("lastSignTime").toString());
        }
        // The sums count what the rows read: the student's row of the class, for the counselor and the leaders.
        int sums = 0;
        for (const qint64 reader : {DemoAccounts::kCounselor, DemoAccounts::kAcademyLeader, DemoAccounts::kSchoolLeader}) {
            for (const QJsonValue& v : listOn(*demo, reader, "rptCourseSignSchCurService/getStdSum",
                                              {{"userId", reader}, {"classId", DemoAccounts::kClassId}, {"signStatus", 9}}, "stdSumList")) {
                const QJsonObject sum = v.toObject();
                if (sum.value("stdId").toInteger() != kMine) continue;
                ++sums;
                const qint64 signedCnt = sum.value("signCnt").toInteger(), late = sum.value("lateCnt").toInteger();
                const qint64 leave = sum.value("leaveCnt").toInteger(), unsigned_ = sum.value("unSignCnt").toInteger();
                if (leave != 1 || unsigned_ != 0 || signedCnt != (english == 1 ? 1 : 0) || late != (english == 2 ? 1 : 0))
                    faults << QStringLiteral("user %1 sums %2 signed, %3 late, %4 on leave, %5 not signed").arg(reader).arg(signedCnt).arg(late).arg(leave).arg(unsigned_);
            }
        }
        QCOMPARE(sums, 3);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // An activity's sign under a leave the counselor agreed is refused as a lesson's is: at 12:45
    // of the demo day, 数学建模培训 (held over several days, its start window open), with a
    // request for the afternoon; nothing is recorded. Refused or waiting, the sign is taken.
    void anActivitySignUnderALeaveIsRefused_data()
    {
        QTest::addColumn<qint64>("decision");
        QTest::addColumn<bool>("refused");
        QTest::newRow("an agreed leave") << qint64(2) << true;
        QTest::newRow("a refused request") << qint64(3) << false;
        QTest::newRow("a request waiting") << qint64(0) << false;
    }
    void anActivitySignUnderALeaveIsRefused()
    {
        QFETCH(qint64, decision);
        QFETCH(bool, refused);
        const QDateTime now(kDay, QTime(12, 45));   // between the morning's lessons and the afternoon's
        const auto demo = startedAt(now);
        demo->clock().hold(now);
        const Got decided = askLeave(*demo, "2026-12-14 12:30:00", "2026-12-14 23:59:59", decision);
        QVERIFY2(decided.ok, qPrintable(decided.message));
        const auto activities = demo->world<ActivityWorld>();
        QVERIFY(activities);
        const qint64 role = ActivityWorld::kSignRole;
        const auto signsOfRole = [&] {
            const QList<ActivityWorld::Sign> all = activities->signs();
            return std::count_if(all.cbegin(), all.cend(), [&](const ActivityWorld::Sign& s) { return s.actRoleId == role && s.signType == 1; });
        };
        const auto before = signsOfRole();
        QJsonObject params{{"stdId", kMine}, {"userId", kMe}, {"actRoleId", role}, {"signType", 1}};
        const Got served = callOn(*demo, kMe, kService + "activityService/getRandomQuestion", params);
        if (refused) {
            QVERIFY(!served.ok);
            QCOMPARE(served.message, QStringLiteral("您已请假，无需签到"));
            // Answers sent all the same are refused before they are judged.
            params.insert("answerList", QJsonArray{});
            const Got answered = callOn(*demo, kMe, kService + "activityService/answerQuestion", params);
            QVERIFY(!answered.ok);
            QCOMPARE(answered.message, QStringLiteral("您已请假，无需签到"));
            QCOMPARE(signsOfRole(), before);
            return;
        }
        QVERIFY2(served.ok, qPrintable(served.message));
        const Got answered = signActivityRole(*demo, role, 1);
        QVERIFY2(answered.ok, qPrintable(answered.message));
        QCOMPARE(signsOfRole(), before + 1);
    }

    // The counselor agrees a leave by the leave form's half days at 20:00 of the demo day; at
    // 21:40, in the night check 7001 (21:30-22:30) and after the teacher's early one 7003
    // (21:00-21:30), the demo student's entries read 请假 where the leave holds the evening and
    // 未签到 where it does not: in the student's 查寝 list and history, the teacher's list of her
    // check and the counselor's of his, and their class sums. Under the leave the student's
    // answers and face photo are refused ("您已请假，无需签到") and nothing is recorded; else the
    // sign is taken.
    void aLeaveReachesTheNightChecks_data()
    {
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addColumn<qint64>("decision");
        QTest::addColumn<bool>("away");
        QTest::newRow("下午 to 下午, agreed") << "2026-12-14 12:30:00" << "2026-12-14 23:59:59" << qint64(2) << true;
        QTest::newRow("下午 to the next 上午, agreed") << "2026-12-14 12:30:00" << "2026-12-15 12:30:00" << qint64(2) << true;
        QTest::newRow("上午 to 上午, agreed") << "2026-12-14 00:00:00" << "2026-12-14 12:30:00" << qint64(2) << false;
        QTest::newRow("下午 to 下午, refused") << "2026-12-14 12:30:00" << "2026-12-14 23:59:59" << qint64(3) << false;
        QTest::newRow("下午 to 下午, waiting") << "2026-12-14 12:30:00" << "2026-12-14 23:59:59" << qint64(0) << false;
    }
    void aLeaveReachesTheNightChecks()
    {
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QFETCH(qint64, decision);
        QFETCH(bool, away);
        const auto demo = startedAt(QDateTime(kDay, QTime(20, 0)));
        demo->clock().hold(QDateTime(kDay, QTime(20, 0)));
        const Got decided = askLeave(*demo, begin, end, decision);
        QVERIFY2(decided.ok, qPrintable(decided.message));
        const QDateTime at(kDay, QTime(21, 40));
        demo->clock().hold(at);
        const qint64 want = away ? 2 : 0;
        const QString wantName = away ? QStringLiteral("请假") : QStringLiteral("未签到");

        // The student's own lists.
        const QJsonArray today = callOn(*demo, kMe, kDorm + "getStdSignDormitoryList", {{"userId", kMe}}).data.value("stdSignDorList").toArray();
        const QJsonArray history = callOn(*demo, kMe, kDorm + "getStdSignDormitoryHisList", {{"userId", kMe}}).data.value("stdSignDorHisList").toArray();
        for (const qint64 entry : {DormCheckWorld::kOpenEntry, DormCheckWorld::kEndedEntry}) {
            for (const QJsonObject& row : {rowOf(today, entry), rowOf(history, entry)}) {
                QVERIFY2(!row.isEmpty(), qPrintable(QString::number(entry)));
                QCOMPARE(row.value("signStatus").toVariant().toLongLong(), want);
                QCOMPARE(row.value("signStatusName").toString(), wantName);
            }
        }
        // The staff's: the counselor's night check, the teacher's early one, each with its class sum.
        const QList<QPair<qint64, qint64>> staffChecks{{DemoAccounts::kCounselor, DormCheckWorld::kOpenCheck},
                                                       {DemoAccounts::kTeacher, DormCheckWorld::kEndedCheck}};
        for (const auto& [staff, check] : staffChecks) {
            const QJsonArray rows = callOn(*demo, staff, kDorm + "getSignDormitoryStdList",
                                           {{"userId", staff}, {"rptSignDorId", check}, {"classId", DemoAccounts::kClassId}, {"signStatus", -1}})
                                        .data.value("signDorStdList").toArray();
            qint64 leaves = 0;
            for (const QJsonValue& v : rows) leaves += v.toObject().value("signStatus").toInteger() == 2 ? 1 : 0;
            const QJsonObject mine = [&] {
                for (const QJsonValue& v : rows) {
                    if (v.toObject().value("stdId").toInteger() == kMine) return v.toObject();
                }
                return QJsonObject();
            }();
            QVERIFY2(!mine.isEmpty(), qPrintable(QString::number(check)));
            QCOMPARE(mine.value("signStatus").toInteger(), want);
            QCOMPARE(mine.value("signStatusName").toString(), wantName);
            const QJsonArray sums = callOn(*demo, staff, kDorm + "getSignDormitoryClassSum",
                                           {{"userId", staff}, {"rptSignDorId", check}, {"orgId", DemoAccounts::kAcademyId}})
                                        .data.value("signDorClassSum").toArray();
            QCOMPARE(sums.size(), 1);
            QCOMPARE(sums.first().toObject().value("leaveCnt").toInteger(), leaves);
        }

        // The sign itself: the face photo and the answers.
        const auto world = demo->world<DormCheckWorld>();
        const Got photo = callOn(*demo, kMe, kDormUpload, {{"userId", kMe}, {"signDorId", DormCheckWorld::kOpenEntry}},
                                 {TestSupport::pictureBytes("JPG", QSize(16, 16))});
        QCOMPARE(photo.ok, !away);
        // On leave the questions are refused, so that the student reads why before the first one.
        const Got questions = callOn(*demo, kMe, kDorm + "getRandomQuestion", {{"userId", kMe}, {"signDorId", DormCheckWorld::kOpenEntry}});
        QVERIFY2(questions.ok == !away, qPrintable(questions.message));
        if (away) QCOMPARE(questions.message, QStringLiteral("您已请假，无需签到"));
        const Got answered = callOn(*demo, kMe, kDorm + "answerQuestion",
                                    {{"userId", kMe}, {"signDorId", DormCheckWorld::kOpenEntry},
                                     {"answerList", rightAnswers(questions.data, [&](qint64 id) { return world->question(id); })}});
        const QJsonObject after = rowOf(callOn(*demo, kMe, kDorm + "getStdSignDormitoryList", {{"userId", kMe}}).data.value("stdSignDorList").toArray(),
                                        DormCheckWorld::kOpenEntry);
        if (away) {
            QCOMPARE(photo.message, QStringLiteral("您已请假，无需签到"));
            QVERIFY(!answered.ok);
            QCOMPARE(answered.message, QStringLiteral("您已请假，无需签到"));
            QVERIFY(world->uploads().isEmpty());
            QCOMPARE(after.value("signStatus").toInteger(), 2);
            QVERIFY(!after.contains("signDorTime"));
        } else {
            QVERIFY2(answered.ok, qPrintable(answered.message));
            QCOMPARE(answered.data.value("isCorrect").toInt(), 1);
            QCOMPARE(after.value("signStatus").toInteger(), 1);
        }
    }

    // A person's change made after the leave was agreed stands over it, as on a lesson: the
    // counselor marks the student on leave tonight 已签到 (he came back after all).
    void aLaterChangeStandsOverTheLeave()
    {
        const auto demo = startedAt(QDateTime(kDay, QTime(20, 0)));
        demo->clock().hold(QDateTime(kDay, QTime(20, 0)));
        QVERIFY(askLeave(*demo, "2026-12-14 12:30:00", "2026-12-14 23:59:59", 2).ok);
        demo->clock().hold(QDateTime(kDay, QTime(21, 40)));
        const qint64 c = DemoAccounts::kCounselor;
        QCOMPARE(rowOf(callOn(*demo, kMe, kDorm + "getStdSignDormitoryList", {{"userId", kMe}}).data.value("stdSignDorList").toArray(),
                       DormCheckWorld::kOpenEntry).value("signStatus").toInteger(), 2);
        QVERIFY(callOn(*demo, c, kDorm + "updateStdSignDormitory", {{"userId", c}, {"signDorId", DormCheckWorld::kOpenEntry}, {"signStatus", 1}}).ok);
        const QJsonObject row = rowOf(callOn(*demo, kMe, kDorm + "getStdSignDormitoryList", {{"userId", kMe}}).data.value("stdSignDorList").toArray(),
                                      DormCheckWorld::kOpenEntry);
        QCOMPARE(row.value("signStatus").toInteger(), 1);
    }

    // The seeded nights away stand only as agreed requests: every entry of a check the school
    // starts with that reads 请假 has a request of its student agreed by the clock whose half days
    // meet the check, and every entry such a request covers reads 请假 (one check at least).
    void theSeededNightsReadFromTheirRequests()
    {
        const QDateTime now(kDay, QTime(22, 40));
        const auto demo = startedAt(now);
        demo->clock().hold(now);
        QVERIFY(callOn(*demo, kMe, kDorm + "getStdSignDormitoryList", {{"userId", kMe}}).ok);   // the worlds follow the clock
        const auto world = demo->world<DormCheckWorld>();
        const QList<LeaveWorld::Request> requests = LeaveWorld::of(*demo)->requests();
        // Half days by the leave form's times: a begin from 12:00 is the afternoon's, an end up to
        // 12:30 the morning's (written out here, not asked of the register).
        const auto meets = [](const LeaveWorld::Request& r, const DormCheckWorld::Check& c) {
            const QDateTime from(r.beginTime.date(), r.beginTime.time().hour() < 12 ? QTime(0, 0) : QTime(12, 0));
            const QDateTime to = r.endTime.time() <= QTime(12, 30) ? QDateTime(r.endTime.date(), QTime(12, 0))
                                                                   : QDateTime(r.endTime.date().addDays(1), QTime(0, 0));
            return c.begin < to && from < c.end;
        };
        QStringList faults;
        int leaves = 0;
        for (const qint64 id : world->checkIds()) {
            const DormCheckWorld::Check c = world->check(id);
            for (const DormCheckWorld::Entry& e : world->entriesOf(id)) {
                const bool agreed = std::any_of(requests.begin(), requests.end(), [&](const LeaveWorld::Request& r) {
                    return r.stdId == e.stdId && r.leaveStatusId == 2 && !r.steps.isEmpty() && r.steps.last().dealTime <= now && meets(r, c);
                });
                if ((e.signStatus == 2) != agreed)
                    faults << QStringLiteral("check %1, student %2: %3 with%4 an agreed request").arg(id).arg(e.stdId)
                                  .arg(e.signStatus).arg(agreed ? QString() : QStringLiteral("out"));
                leaves += agreed ? 1 : 0;
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY(leaves > 0);
    }

    // The demo student's activities stand off his leave as the agreed requests hold it: a world
    // of activities placed after the counselor agreed a request over the afternoon of one of
    // them (the form's 下午) moves it off that day, and none the student signed up for meets an
    // agreed request's half days; a request for the morning alone leaves it where it was.
    void theActivitiesStandOffTheAgreedRequests_data()
    {
        QTest::addColumn<QString>("begin");   // times of the activity's day, as the form sends them
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("moved");
        QTest::newRow("下午 to 下午") << "12:30:00" << "23:59:59" << true;
        QTest::newRow("上午 to 下午") << "00:00:00" << "23:59:59" << true;
        QTest::newRow("上午 to 上午") << "00:00:00" << "12:30:00" << false;
    }
    void theActivitiesStandOffTheAgreedRequests()
    {
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QFETCH(bool, moved);
        const QDateTime now(kDay, QTime(12, 0));
        const auto demo = startedAt(now);
        demo->clock().hold(now);
        const auto mine = [](const ActivityWorld::Activity& a) {
            return std::any_of(a.roles.cbegin(), a.roles.cend(), [](const ActivityWorld::Role& r) { return r.signUps.contains(kMine); });
        };
        // The latest of his activities held within one afternoon, over before the demo day.
        std::optional<ActivityWorld::Activity> chosen;
        for (const ActivityWorld::Activity& a : demo->world<ActivityWorld>()->activities()) {
            if (mine(a) && a.end < now && a.begin.date() == a.end.date() && a.begin.time() >= QTime(12, 0)
                && (!chosen || chosen->begin < a.begin))
                chosen = a;
        }
        QVERIFY(chosen);
        const QString day = chosen->begin.date().toString(Qt::ISODate);
        const Got decided = askLeave(*demo, day + ' ' + begin, day + ' ' + end, 2);
        QVERIFY2(decided.ok, qPrintable(decided.message));

        const auto placed = ActivityWorld::install(*demo);
        const auto reg = LessonRegister::of(*demo);
        QStringList faults;
        for (const ActivityWorld::Activity& a : placed->activities()) {
            if (a.activityId == chosen->activityId && (a.begin.date() != chosen->begin.date()) != moved)
                faults << QStringLiteral("activity %1 on %2").arg(a.activityId).arg(a.begin.toString(kTimeFormat));
            if (mine(a) && reg->leaveOver(kMine, a.begin, a.end))
                faults << QStringLiteral("activity %1 (%2-%3) under an agreed leave")
                              .arg(a.activityId).arg(a.begin.toString(kTimeFormat), a.end.toString(kTimeFormat));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A request still waiting changes nothing: the seeded days' signs of a student whose request
    // waits are those of a register that reads no leave, when the school starts and in a register
    // made afresh.
    void aWaitingRequestChangesNothing()
    {
        const QDateTime now(kDay, QTime(12, 0));
        const auto demo = startedAt(now);
        const LessonRegister none(kDay, demo->fixtureDir());
        QList<LeaveWorld::Request> waiting;
        QList<LeaveWorld::Request> agreed;
        for (const LeaveWorld::Request& r : LeaveWorld::of(*demo)->requests()) (r.leaveStatusId == 1 ? waiting : agreed) << r;
        QVERIFY(!waiting.isEmpty());
        const auto agreedOver = [&](qint64 stdId, const LessonRegister::TermLesson& l) {
            return std::any_of(agreed.begin(), agreed.end(), [&](const LeaveWorld::Request& r) {
                return r.stdId == stdId && QDateTime(r.beginTime.date(), QTime(0, 0)) < l.endAt()
                       && l.beginAt() < QDateTime(r.endTime.date().addDays(1), QTime(0, 0));
            });
        };
        for (const bool afresh : {false, true}) {
            const auto reg = afresh ? LessonRegister::fresh(*demo) : LessonRegister::of(*demo);
            QStringList faults;
            int signs = 0;
            for (const LessonRegister::TermLesson& l : reg->lessons()) {
                if (l.day >= kDay) continue;
                for (const LeaveWorld::Request& r : waiting) {
                    if (l.endAt() <= QDateTime(r.beginTime.date(), QTime(0, 0)) || QDateTime(r.endTime.date().addDays(1), QTime(0, 0)) <= l.beginAt()
                        || agreedOver(r.stdId, l))
                        continue;
                    for (const LessonRegister::Seat& s : l.seats) {
                        if (s.stdId != r.stdId) continue;
                        const LessonRegister::Seat was = *none.seat(s.planId);
                        if (s.firstSign != was.firstSign || s.lastSign != was.lastSign)
                            faults << QStringLiteral("lesson %1 of student %2").arg(l.id).arg(s.stdId);
                        signs += s.firstSign.isValid() ? 1 : 0;
                    }
                }
            }
            QVERIFY2(faults.isEmpty(), qPrintable((afresh ? QStringLiteral("afresh: ") : QString()) + faults.mid(0, 10).join(QLatin1Char('\n'))));
            QVERIFY(signs > 0);
        }
    }
};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoLeave)
#include "tst_demo_leave.moc"
