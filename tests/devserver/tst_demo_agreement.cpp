// The demo school tells one story across its features: a lesson that reads "请假" set by someone
// rests on the student's leave request agreed by that person, and a lesson's evaluations come
// only from students who signed it, after its end. Checked at several hours of the demo day.
#include "DemoCalls.h"

#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoData.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/EvaluationWorld.h"
#include "devserver/LeaveWorld.h"
#include "devserver/LessonRegister.h"
#include "devserver/ReSignWorld.h"

#include <QJsonArray>
#include <QTest>

#include <QSet>

#include <memory>

namespace demoworld {

class TstDemoAgreement : public QObject {
    Q_OBJECT

    static void hours()
    {
        QTest::addColumn<QDateTime>("now");
        const QDate day(2026, 12, 14);
        QTest::newRow("just after the leave was set") << QDateTime(day.addDays(-1), QTime(18, 21));
        QTest::newRow("noon") << QDateTime(day, QTime(12, 0));
        QTest::newRow("evening") << QDateTime(day, QTime(22, 0));
    }

    // A start at night, at noon and just before midnight, and one run on for ten hours.
    static void starts()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("now");
        const QDate day(2026, 12, 14);
        for (const QTime& at : {QTime(2, 0), QTime(12, 0), QTime(23, 50)}) {
            QTest::newRow(qPrintable(at.toString("HH:mm"))) << QDateTime(day, at) << QDateTime(day, at);
        }
        QTest::newRow("23:50 run on to 09:50") << QDateTime(day, QTime(23, 50)) << QDateTime(day.addDays(1), QTime(9, 50));
    }

private slots:
    void leaveOnALessonRestsOnAnAgreedRequest_data() { hours(); }
    // Every lesson of the demo student that reads "请假" by someone is covered by a request of the
    // student agreed by that person by now, and by no request still waiting; the counselor keeps
    // requests of the student to decide.
    void leaveOnALessonRestsOnAnAgreedRequest()
    {
        QFETCH(QDateTime, now);
        const auto demo = startedAt(now);
        const auto signs = demo->world<CourseSignWorld>();
        const LeaveWorld* leave = LeaveWorld::of(*demo);
        QVERIFY(signs && leave);
        const QList<LeaveWorld::Request> requests = leave->requests();
        int onLeave = 0;
        for (const QJsonObject& plan : signs->plansOfUser(DemoAccounts::kStudent)) {
            const qint64 by = plan.value("updUserId").toInteger();
            if (plan.value("signStatus").toInteger() != 4 || by == 0) continue;
            ++onLeave;
            const QString what = plan.value("courseName").toString() + plan.value("beginTime").toString();
            const QDateTime begin = timeOf(plan.value("beginTime"));
            int agreed = 0;
            for (const LeaveWorld::Request& r : requests) {
                if (r.userId != DemoAccounts::kStudent || !leaveHolds(r.beginTime, r.endTime, begin)) continue;
                QVERIFY2(r.leaveStatusId != 1, qPrintable(what + " is covered by a waiting request"));
                const LeaveWorld::Step& last = r.steps.last();
                if (r.leaveStatusId == 2 && last.dealUserId == by && last.dealStatusId == 2 && last.dealTime <= now) ++agreed;
            }
            QVERIFY2(agreed > 0, qPrintable(what + " has no request agreed last by the one who set the leave"));
        }
        QVERIFY(onLeave > 0);
        // And the other way: a lesson within the half days of a request agreed by now reads "请假",
        // so a student on leave neither signs nor misses a lesson of that time.
        for (const QJsonObject& plan : signs->plansOfUser(DemoAccounts::kStudent)) {
            const QDateTime begin = timeOf(plan.value("beginTime"));
            for (const LeaveWorld::Request& r : requests) {
                if (r.userId != DemoAccounts::kStudent || r.leaveStatusId != 2 || !leaveHolds(r.beginTime, r.endTime, begin)) continue;
                if (r.steps.isEmpty() || r.steps.last().dealTime > now) continue;
                QVERIFY2(plan.value("signStatus").toInteger() == 4,
                         qPrintable(plan.value("courseName").toString() + plan.value("beginTime").toString()
                                    + " lies within an agreed leave yet reads " + plan.value("signStatusName").toString()));
            }
        }
        int waiting = 0;
        for (const LeaveWorld::Request& r : requests) {
            for (const LeaveWorld::Step& s : r.steps) {
                if (r.userId == DemoAccounts::kStudent && s.dealUserId == DemoAccounts::kCounselor && s.dealStatusId == 1) ++waiting;
            }
        }
        QVERIFY(waiting > 0);
    }

    void noLeaveReadsAwayBesideASign_data()
    {
        QTest::addColumn<QDateTime>("now");
        for (const QDate& day : {QDate(2026, 12, 14), QDate(2026, 12, 16), QDate(2027, 3, 17)}) {
            for (const QTime& at : {QTime(2, 0), QTime(12, 0), QTime(22, 0)})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(day.toString(Qt::ISODate), at.toString("HH:mm"))))
                    << QDateTime(day, at);
        }
    }
    // The leave lists show a request by its half days ("2026年12月09日上午"): a request of the demo
    // student agreed reads as away for those half days, so no lesson of the student shows a sign
    // made in one of them (a late sign at 08:08 beside a request reading "上午" is read as a
    // contradiction, whatever the request's hours): the demo day's afternoon, which holds 大学物理
    // signed at both ends, has no leave beside it. A request still waiting changes nothing: the
    // student came to the lessons of its days.
    void noLeaveReadsAwayBesideASign()
    {
        QFETCH(QDateTime, now);
        const auto demo = startedAt(now);
        const auto signs = demo->world<CourseSignWorld>();
        const LeaveWorld* leave = LeaveWorld::of(*demo);
        QVERIFY(signs && leave);
        // A half day as a number: two a day, the afternoon from 12:00.
        const auto half = [](const QDateTime& t) { return 2 * t.date().toJulianDay() + (t.time().hour() >= 12 ? 1 : 0); };
        QStringList faults;
        int signsSeen = 0;
        int requests = 0;
        for (const LeaveWorld::Request& r : leave->requests()) {
            if (r.userId != DemoAccounts::kStudent || r.leaveStatusId != 2 || r.crtTime > now) continue;
            ++requests;
            for (const QJsonObject& plan : signs->plansOfUser(DemoAccounts::kStudent)) {
                for (const char* key : {"firstSignTime", "lastSignTime"}) {
                    const QDateTime at = timeOf(plan.value(QLatin1String(key)));
                    if (!at.isValid() || at > now) continue;
                    ++signsSeen;
                    if (half(r.beginTime) > half(at) || half(at) > half(r.endTime)) continue;
                    faults << QStringLiteral("%1 %2 signed at %3 beside the request %4 (%5 - %6)")
                                  .arg(plan.value("courseName").toString(), plan.value("signStatusName").toString(),
                                       at.toString(kTimeFormat), r.leaveContent, r.beginTime.toString(kTimeFormat),
                                       r.endTime.toString(kTimeFormat));
                }
            }
        }
        QVERIFY(requests > 2 && signsSeen > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void nightCheckLeaveRestsOnARequest_data() { starts(); }
    // Whoever reads "请假" in a night check that has begun (the demo student, a classmate, a
    // student of another class, with an account or without) was away that evening on a request
    // the counselor of the student's class agreed by then: the demo counselor's list shows it for
    // his class's students, the request names the class's own counselor for the others, and the
    // student's own list shows it too when the student has an account. The school has such
    // nights; without one a student is signed or not.
    void nightCheckLeaveRestsOnARequest()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, now);
        const auto demo = startedAt(start);
        demo->clock().setNow(now);
        const auto dorm = demo->world<DormCheckWorld>();
        const LeaveWorld* leave = LeaveWorld::of(*demo);
        QVERIFY(dorm && leave);
        const QJsonObject term{{"termId", DemoSchool::kTermId}};
        const QJsonArray counselorRows = callOn(*demo, DemoAccounts::kCounselor,
                                                kService + "stdLeaveService/getLeaveApplicationAll",
                                                {{"userId", DemoAccounts::kCounselor}, {"pageNo", 1}, {"pageSize", 100},
                                                 {"queryPara", term}})
                                             .data.value("leaveApplicationAllPage").toObject().value("rows").toArray();
        const auto agreedIn = [&](const QJsonArray& rows, qint64 stdId, const DormCheckWorld::Check& check) {
            return std::any_of(rows.begin(), rows.end(), [&](const QJsonValue& v) {
                const QJsonObject r = v.toObject();
                return r.value("stdId").toInteger() == stdId && r.value("leaveStatusId").toInteger() == 2
                       && timeOf(r.value("beginTime")) <= check.begin && check.end <= timeOf(r.value("endTime"));
            });
        };
        const QList<LeaveWorld::Request> requests = leave->requests();
        const auto agreedBy = [&](const QString& counselor, qint64 stdId, const DormCheckWorld::Check& check) {
            return std::any_of(requests.begin(), requests.end(), [&](const LeaveWorld::Request& r) {
                return r.stdId == stdId && r.leaveStatusId == 2 && r.beginTime <= check.begin && check.end <= r.endTime
                       && !r.steps.isEmpty() && r.steps.first().dealUserName == counselor && r.steps.first().dealTime <= now;
            });
        };
        int away = 0;
        int awayFromOtherClasses = 0;
        for (qint64 id : dorm->checkIds()) {
            const DormCheckWorld::Check check = dorm->check(id);
            if (check.begin > now) continue;
            for (const DormCheckWorld::Entry& e : dorm->entriesOf(id)) {
                if (e.signStatus != 2) continue;
                ++away;
                const QString who = QStringLiteral("%1 on leave in check %2").arg(e.stdName).arg(id);
                const std::optional<DemoSchool::Staff> counselor = DemoSchool::counselorOf(e.classId, demo->fixtureDir());
                QVERIFY2(counselor, qPrintable(who + ": a class without a counselor"));
                if (counselor->userId == DemoAccounts::kCounselor) {
                    QVERIFY2(agreedIn(counselorRows, e.stdId, check), qPrintable(who + " without an agreed request the counselor lists"));
                } else {
                    ++awayFromOtherClasses;
                }
                QVERIFY2(agreedBy(counselor->name, e.stdId, check),
                         qPrintable(who + " without a request agreed by the class's counselor " + counselor->name));
                if (e.userId == 0) continue;
                const QJsonArray own = listOn(*demo, e.userId, "stdLeaveService/getStdLeaveApplicationList",
                                              {{"stdId", e.stdId}, {"termId", DemoSchool::kTermId}}, "stdLeaveApplicationList");
                QVERIFY2(agreedIn(own, e.stdId, check), qPrintable(who + " without the request in the student's own list"));
            }
        }
        QVERIFY(away > awayFromOtherClasses && awayFromOtherClasses > 0);
    }

    void theCounselorsListsHoldHisClassesOnly_data() { starts(); }
    // The counselor's classes are those the school's class list gives him (软件2301, the class his
    // account names), and every list of his holds them alone: the leave requests he decides, the
    // night checks he published (我的发起), his course sign statistics (辅导员签到统计, 班级列表).
    // Every leave request and every counselor's night check of the school is the counselor's of
    // its student's classes.
    void theCounselorsListsHoldHisClassesOnly()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, now);
        const auto demo = startedAt(start);
        demo->clock().setNow(now);
        const qint64 me = DemoAccounts::kCounselor;
        const QList<qint64> mine = DemoSchool::classesCounselledBy(DemoAccounts::kCounselorRecordId, demo->fixtureDir());
        QCOMPARE(mine, QList<qint64>{DemoAccounts::find(me)->classId});
        const auto classOfStudent = [&](qint64 stdId) {
            const auto s = DemoSchool::studentOfRecord(stdId, demo->fixtureDir());
            return s ? s->classId : 0;
        };
        QStringList faults;
        int rows = 0;
        const QJsonObject term{{"termId", DemoSchool::kTermId}};
        for (const char* page : {"getLeaveApplicationAll", "getLeaveApplicationWaiting", "getLeaveApplicationDealed"}) {
            const Got got = callOn(*demo, me, kService + "stdLeaveService/" + QLatin1String(page),
                                   {{"userId", me}, {"pageNo", 1}, {"pageSize", 100}, {"queryPara", term}});
            QVERIFY2(got.ok, qPrintable(got.message));
            for (const QJsonValue& v : got.data.begin()->toObject().value("rows").toArray()) {
                ++rows;
                const QJsonObject r = v.toObject();
                if (!mine.contains(r.value("classId").toInteger()) || !mine.contains(classOfStudent(r.value("stdId").toInteger())))
                    faults << QStringLiteral("%1: %2 of %3").arg(QLatin1String(page), r.value("stdName").toString(), r.value("className").toString());
            }
        }
        const Got checks = callOn(*demo, me, kDorm + "getSignDormitoryList",
                                  {{"pageNo", 1}, {"pageSize", 100}, {"queryPara", QJsonObject{{"userId", me}, {"myType", "1"}}}});
        QVERIFY2(checks.ok, qPrintable(checks.message));
        for (const QJsonValue& v : checks.data.value("signDorPageList").toObject().value("rows").toArray()) {
            ++rows;
            const QJsonObject c = v.toObject();
            for (const QString& id : c.value("classRangId").toString().split(QLatin1Char(','))) {
                if (!mine.contains(id.toLongLong()))
                    faults << QStringLiteral("我的发起: check %1 of %2").arg(c.value("rptSignDorId").toVariant().toString(), c.value("classRangeName").toString());
            }
        }
        const QString reports = kService + QStringLiteral("rptCourseSignSch%1Service/getClassSum");
        for (const auto& [which, params] : {std::pair{"Cur", QJsonObject{{"userId", me}}},
                                           std::pair{"His", QJsonObject{{"userId", me}, {"termId", DemoSchool::kTermId}, {"signStatus", 0}}}}) {
            const Got got = callOn(*demo, me, reports.arg(QLatin1String(which)), params);
            QVERIFY2(got.ok, qPrintable(got.message));
            for (const QJsonValue& v : got.data.value("classSumList").toArray()) {
                ++rows;
                if (!mine.contains(v.toObject().value("classId").toVariant().toLongLong()))
                    faults << QStringLiteral("%1 class sum: %2").arg(QLatin1String(which), v.toObject().value("className").toString());
            }
        }
        QVERIFY(rows > 20);

        // Each request's first step is the counselor of its student's class.
        const LeaveWorld* leave = LeaveWorld::of(*demo);
        QVERIFY(leave);
        for (const LeaveWorld::Request& r : leave->requests()) {
            const auto counselor = DemoSchool::counselorOf(classOfStudent(r.stdId), demo->fixtureDir());
            if (!counselor || r.steps.isEmpty() || r.steps.first().dealUserName != counselor->name
                || r.steps.first().dealUserId != counselor->userId)
                faults << QStringLiteral("request %1 of %2 decided by %3").arg(r.leaveCd).arg(r.stdId).arg(r.steps.value(0).dealUserName);
        }
        // A counselor's night check holds that counselor's classes.
        const auto dorm = demo->world<DormCheckWorld>();
        QVERIFY(dorm);
        for (qint64 id : dorm->checkIds()) {
            const DormCheckWorld::Check c = dorm->check(id);
            for (qint64 classId : c.classIds) {
                const auto counselor = DemoSchool::counselorOf(classId, demo->fixtureDir());
                const QList<qint64> counselled = DemoSchool::classesCounselledBy(c.staffId, demo->fixtureDir());
                if (!counselled.isEmpty() && !counselled.contains(classId))
                    faults << QStringLiteral("check %1 by %2 holds %3, counselled by %4")
                                  .arg(id).arg(c.staffName).arg(classId).arg(counselor ? counselor->name : QString());
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join(QLatin1Char('\n'))));
    }

    void seededReSignRequestsWaitWhereAStudentMayAsk_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("now");
        const QDate day(2026, 12, 16);   // a Wednesday
        for (const QTime& at : {QTime(2, 0), QTime(12, 0), QTime(23, 50)}) {
            QTest::newRow(qPrintable(at.toString("HH:mm"))) << QDateTime(day, at) << QDateTime(day, at);
        }
    }
    // Every course re-sign request the school starts with that still waits stands on a seat its
    // student could have asked for when he asked: one that read neither attended (已签到, 迟到, 早退)
    // nor 请假, as 补签申请 offers. (The staff's seeds once stood on lessons read 早退, 王雨桐's and
    // 陈晨's 高等数学.)
    void seededReSignRequestsWaitWhereAStudentMayAsk()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, now);
        const auto demo = startedAt(start);
        demo->clock().setNow(now);
        const auto resign = demo->world<ReSignWorld>();
        QVERIFY(resign);
        const auto reg = LessonRegister::of(*demo);
        QStringList faults;
        int waiting = 0;
        for (const ReSignWorld::CourseRequest& r : resign->courseRequests()) {
            if (r.dealStatus != 1) continue;
            ++waiting;
            const auto seat = reg->readPlan(r.stdPlanId, r.crtTime);
            if (!seat || seat->attended() || seat->state == 4) {
                const auto lesson = reg->lesson(reg->lessonOfPlan(r.stdPlanId).value_or(0));
                faults << QStringLiteral("request %1 of student %2 on %3 %4, read %5 when asked")
                              .arg(r.reqId).arg(reg->seat(r.stdPlanId) ? reg->seat(r.stdPlanId)->stdId : 0)
                              .arg(lesson ? DemoSchool::course(lesson->courseId)->name : QString(),
                                   lesson ? lesson->beginAt().toString(kTimeFormat) : QString())
                              .arg(seat ? seat->state : -1);
            }
        }
        QVERIFY2(waiting >= 12, qPrintable(QString::number(waiting)));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A course re-sign agreed a day after the lesson signs the lesson on its own day: the sign
    // times shown under it are of the lesson, not of the moment of the agreement.
    void anAgreedReSignSignsTheLessonsDay()
    {
        const QDateTime now(QDate(2026, 12, 16), QTime(12, 8));
        const auto demo = startedAt(now);
        const auto signs = demo->world<CourseSignWorld>();
        QVERIFY(signs);
        const qint64 teacher = DemoAccounts::kTeacher;
        const Got page = callOn(*demo, teacher, kService + "signCourseReqService/getCourseSignReqTchList",
                                {{"staffId", DemoAccounts::kTeacherRecordId}, {"termId", 31}, {"pageNo", 1}, {"pageSize", 100}});
        QVERIFY2(page.ok, qPrintable(page.message));
        int agreed = 0;
        for (const QJsonValue& v : page.data.value("courseSignReqPage").toObject().value("rows").toArray()) {
            const QJsonObject req = v.toObject();
            const qint64 planId = req.value("stdPlanId").toInteger();
            const QJsonObject before = signs->plan(planId);
            const QDateTime begin = timeOf(before.value("beginTime"));
            const QDateTime end = timeOf(before.value("endTime"));
            if (begin.date() == now.date()) continue;
            const Got done = callOn(*demo, teacher, kService + "signCourseReqService/dealCourseSignReq",
                                    {{"reqId", req.value("reqId")}, {"dealUserId", teacher}, {"dealStatus", 2}});
            QVERIFY2(done.ok, qPrintable(done.message));
            const QJsonObject after = signs->plan(planId);
            QCOMPARE(after.value("signStatus").toInteger(), 1);
            for (const char* key : {"firstSignTime", "lastSignTime"}) {
                const QDateTime t = timeOf(after.value(QLatin1String(key)));
                QVERIFY2(t.isValid() && begin.addSecs(-15 * 60) <= t && t <= end.addSecs(15 * 60),
                         qPrintable(QStringLiteral("%1 %2: %3").arg(after.value("courseName").toString(), QLatin1String(key),
                                                                    after.value(QLatin1String(key)).toString())));
            }
            ++agreed;
        }
        QVERIFY(agreed > 0);
    }

    void evaluationsComeFromThoseWhoSigned_data() { starts(); }
    // Every evaluation shown of a lesson of the demo academy is made after the lesson's end and
    // not after the clock, once per student, by a student whose plan in that lesson reads signed
    // now (已签到, 迟到 or 早退, or a sign made at one end).
    void evaluationsComeFromThoseWhoSigned()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, now);
        const auto demo = startedAt(start);
        demo->clock().setNow(now);
        const auto signs = demo->world<CourseSignWorld>();
        const auto evaluations = demo->world<EvaluationWorld>();
        QVERIFY(signs && evaluations);
        // A student's plans of the term read signed (by course and begin), as the sign world shows
        // them now; read once per student.
        QHash<qint64, QSet<QPair<qint64, QDateTime>>> signedBy;
        const auto signedIt = [&](qint64 stdId, qint64 courseId, const QDateTime& begin) {
            auto it = signedBy.find(stdId);
            if (it == signedBy.end()) {
                it = signedBy.insert(stdId, {});
                for (qint64 id : signs->plansOfStudent(stdId)) {
                    const QJsonObject plan = signs->plan(id);
                    const qint64 state = plan.value("signStatus").toInteger();
                    if ((state >= 1 && state <= 3) || plan.contains("firstSignTime") || plan.contains("lastSignTime")) {
                        it->insert({plan.value("courseId").toInteger(), timeOf(plan.value("beginTime"))});
                    }
                }
            }
            return it->contains({courseId, begin});
        };
        QList<qint64> classIds;
        for (const DemoSchool::SchoolClass& c : DemoSchool::classes(demo->fixtureDir())) {
            if (c.academyId == DemoAccounts::kAcademyId) classIds << c.classId;
        }
        int shown = 0;
        // The term's lessons up to the start stay on their days whatever the clock does later.
        for (const LessonRegister::TermLesson& at : LessonRegister::of(*demo)->lessons()) {
            if (at.newDay) break;
            if (std::none_of(at.classIds.cbegin(), at.classIds.cend(), [&](qint64 c) { return classIds.contains(c); })) continue;
            const auto lesson = evaluations->lesson(at.id);
            QVERIFY(lesson);
            QCOMPARE(lesson->begin, at.beginAt());
            QSet<qint64> by;
            for (const EvaluationWorld::Evaluation& e : lesson->evaluations) {
                ++shown;
                const QString what = QStringLiteral("lesson %1 evaluated by %2").arg(at.id).arg(e.stdId);
                QVERIFY2(e.time > at.endAt(), qPrintable(what + " before its end"));
                QVERIFY2(e.time <= now, qPrintable(what + " after the clock"));
                QVERIFY2(!by.contains(e.stdId), qPrintable(what + " twice"));
                by << e.stdId;
                QVERIFY2(signedIt(e.stdId, at.courseId, at.beginAt()), qPrintable(what + ", who did not sign it"));
            }
        }
        QVERIFY(shown > 0);
    }

    void aDecidedLeaveReadsInEveryRoute_data()
    {
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QList<qint64>>("approvers");   // who decide, step by step
        QTest::addColumn<qint64>("decision");           // of the last step: 2 agreed, 3 refused
        QTest::addColumn<bool>("onLeave");
        QTest::addColumn<QStringList>("halves");        // the half days the form's times hold
        QTest::addColumn<double>("days");               // as the approver reads them
        const QList<qint64> counselor{DemoAccounts::kCounselor};
        const QList<qint64> both{DemoAccounts::kCounselor, DemoAccounts::kAcademyLeader};
        const QStringList twoDays{"2026-12-15 上午", "2026-12-15 下午", "2026-12-16 上午"};
        const QStringList sixDays{"2026-12-11 上午", "2026-12-11 下午", "2026-12-12 上午", "2026-12-12 下午", "2026-12-13 上午", "2026-12-13 下午",
                                  "2026-12-14 上午", "2026-12-14 下午", "2026-12-15 上午", "2026-12-15 下午", "2026-12-16 上午"};
        QTest::newRow("上午 to 上午, agreed by the counselor") << "2026-12-15 00:00:00" << "2026-12-16 12:30:00" << counselor << qint64(2) << true
                                                             << twoDays << 1.5;
        QTest::newRow("下午 to 上午, agreed by the counselor") << "2026-12-15 12:30:00" << "2026-12-16 12:30:00" << counselor << qint64(2) << true
                                                             << QStringList{"2026-12-15 下午", "2026-12-16 上午"} << 1.0;
        QTest::newRow("agreed last by the academy leader") << "2026-12-11 00:00:00" << "2026-12-16 12:30:00" << both << qint64(2) << true
                                                           << sixDays << 5.5;
        QTest::newRow("refused") << "2026-12-15 00:00:00" << "2026-12-16 12:30:00" << counselor << qint64(3) << false << twoDays << 1.5;
        QTest::newRow("waiting for the academy leader") << "2026-12-11 00:00:00" << "2026-12-16 12:30:00" << counselor << qint64(2) << false
                                                        << sixDays << 5.5;
    }
    // A request the student files in the app (as the leave form sends half days: 00:00:00 or
    // 12:30:00 for a begin, 12:30:00 or 23:59:59 for an end) and its approvers decide through the
    // server's own route: once agreed by the last of them, every lesson of the student in its half
    // days (the table's, written out from the form's times) reads 请假 by that approver at once,
    // save one signed before the agreement (大学英语, its start signed at 09:52), which reads as it
    // read then (a sign made before a leave stands), in every route that reads the lesson: the student's 签到记录 and its sums, the sign-in lists, the
    // teacher's 按课时查询 and 按班级查询, the counselor's and the leaders' class lists; the evaluation
    // centre still offers the morning's 大学英语, attended before the agreement. The lessons of
    // the span's days outside its half days, the end day's afternoon and evening read later that
    // day among them, read as they did; the approver counts the same half days. A refused request,
    // or one still waiting, leaves every lesson as it read.
    void aDecidedLeaveReadsInEveryRoute()
    {
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QFETCH(QList<qint64>, approvers);
        QFETCH(qint64, decision);
        QFETCH(bool, onLeave);
        QFETCH(QStringList, halves);
        QFETCH(double, days);
        const QDateTime now(QDate(2026, 12, 16), QTime(12, 6));
        const auto demo = startedAt(now);
        const qint64 me = DemoAccounts::kStudent;
        const qint64 stdId = DemoAccounts::kStudentRecordId;
        // The span's whole days; the lessons of it begun by the clock are read.
        const QDateTime spanFrom(timeOf(QJsonValue(begin)).date(), QTime(0, 0));
        const QDateTime spanTo(timeOf(QJsonValue(end)).date().addDays(1), QTime(0, 0));
        const auto halfOf = [](const QDateTime& b) {
            return b.date().toString(Qt::ISODate) + (b.time() < QTime(12, 0) ? QStringLiteral(" 上午") : QStringLiteral(" 下午"));
        };
        const auto covered = [&](const QJsonObject& o) {
            const QDateTime b = timeOf(o.value("beginTime"));
            return o.value("stdId").toInteger() == stdId && b.isValid() && spanFrom <= b && b < spanTo && b <= demo->clock().now();
        };

        // Every route's rows of the student's lessons in those half days: "route: course begin" -> state and who set it.
        using Seen = QMap<QString, QPair<qint64, qint64>>;
        const auto readAll = [&](Seen& seen, QStringList& sumFaults) {
            const auto note = [&](const QString& route, const QJsonArray& rows) {
                for (const QJsonValue& v : rows) {
                    const QJsonObject o = v.toObject();
                    if (covered(o))
                        seen.insert(QStringLiteral("%1 %2 %3").arg(route, o.value("courseName").toString(), o.value("beginTime").toString()),
                                    {o.value("signStatus").toInteger(), o.value("updUserId").toInteger()});
                }
            };
            const auto leaveCount = [](const QJsonArray& rows) {
                return qint64(std::count_if(rows.begin(), rows.end(), [](const QJsonValue& v) { return v.toObject().value("signStatus").toInteger() == 4; }));
            };
            for (const QJsonValue& cv : listOn(*demo, me, "rptCourseSignStdHisService/getStdCourseSum",
                                               {{"userId", me}, {"stdId", stdId}, {"termId", DemoSchool::kTermId}}, "stdCourseSumList")) {
                const QJsonObject course = cv.toObject();
                const QJsonArray lessons = listOn(*demo, me, "rptCourseSignStdHisService/getStdCourseDetail",
                                                  {{"stdId", stdId}, {"termId", DemoSchool::kTermId}, {"courseId", course.value("courseId")}},
                                                  "stdCourseDetailList");
                note(QStringLiteral("签到记录"), lessons);
                if (course.value("leaveCnt").toInteger() != leaveCount(lessons))
                    sumFaults << QStringLiteral("签到记录 %1: 请假 %2, lists %3").arg(course.value("courseName").toString())
                                     .arg(course.value("leaveCnt").toInteger()).arg(leaveCount(lessons));
                for (const qint64 staff : {DemoAccounts::kCounselor, DemoAccounts::kAcademyLeader, DemoAccounts::kSchoolLeader}) {
                    QJsonObject params{{"userId", staff}, {"stdId", stdId}, {"termId", DemoSchool::kTermId}, {"courseId", course.value("courseId")},
                                       {"signStatus", 9}};
                    if (staff != DemoAccounts::kCounselor) {   // the leaders read within dates
                        params.insert("beginDate", DemoSchool::currentTerm(now.date()).begin.toString(Qt::ISODate));
                        params.insert("endDate", now.date().toString(Qt::ISODate));
                    }
                    note(QStringLiteral("class list as %1").arg(staff),
                         listOn(*demo, staff, "rptCourseSignSchHisService/getStdSignDetail", params, "stdSignDetailList"));
                }
            }
            note(QStringLiteral("earlier days"), listOn(*demo, me, "rptCourseSignStdHisService/getStdSignDetailBefore", {{"userId", me}},
                                                        "stdSignDetailBeforeList"));
            note(QStringLiteral("today"), listOn(*demo, me, "rptCourseSignStdCurService/getStdSignDetail", {{"userId", me}, {"stdId", stdId}},
                                                 "stdSignDetailList"));
            for (const qint64 staff : {DemoAccounts::kCounselor, DemoAccounts::kAcademyLeader, DemoAccounts::kSchoolLeader}) {
                note(QStringLiteral("today's class list as %1").arg(staff),
                     listOn(*demo, staff, "rptCourseSignSchCurService/getStdSignDetail", {{"userId", staff}, {"stdId", stdId}, {"signStatus", 9}},
                            "stdSignDetailList"));
            }
            // The teacher's: each lesson of her ranges (按课时查询) and the student's lessons of each range (按班级查询).
            const qint64 t = DemoAccounts::kTeacher;
            const qint64 tch = DemoAccounts::kTeacherRecordId;
            for (const QJsonValue& rv : listOn(*demo, t, "rptCourseSignTchHisService/getTchCourseRangeSum", {{"tchId", tch}, {"termId", DemoSchool::kTermId}},
                                               "tchCourseRangeSumList")) {
                const QJsonObject range{{"tchId", tch}, {"termId", DemoSchool::kTermId}, {"courseId", rv.toObject().value("courseId")},
                                        {"classRangeId", rv.toObject().value("classRangeId")}};
                for (const QJsonValue& nv : listOn(*demo, t, "rptCourseSignTchHisService/getTchCourseRangeTermNumSum", range,
                                                   "tchCourseRangeTermNumSumList")) {
                    const QDateTime b = timeOf(nv.toObject().value("beginTime"));
                    if (b.isValid() && (b >= spanTo || b < spanFrom.addDays(-1))) continue;
                    QJsonObject one = range;
                    one.insert("tchCourseNumId", nv.toObject().value("tchCourseNumId"));
                    note(QStringLiteral("按课时查询"), listOn(*demo, t, "rptCourseSignTchHisService/getSignDetailByTchCourseNum", one,
                                                         "signDetailByTchCourseNumList"));
                }
                QJsonObject mine = range;
                mine.insert("stdId", stdId);
                mine.insert("signStatus", 9);
                note(QStringLiteral("按班级查询"), listOn(*demo, t, "rptCourseSignTchHisService/getSignDetailByStdId", mine, "getSignDetailByStdList"));
            }
        };
        Seen before;
        QStringList faults;
        readAll(before, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        for (const char* route : {"签到记录", "class list as 20002", "class list as 20004", "earlier days", "today", "按课时查询", "按班级查询"}) {
            QVERIFY2(std::any_of(before.keyBegin(), before.keyEnd(), [&](const QString& k) { return k.startsWith(QString::fromUtf8(route)); }),
                     route);
        }
        QVERIFY(std::any_of(before.begin(), before.end(), [](const QPair<qint64, qint64>& v) { return v.first != 4; }));
        const auto offered = [&] {
            QStringList names;
            for (const QJsonValue& v : listOn(*demo, me, "evaluateCurService/getEvaluateListForStd", {{"stdId", stdId}}, "evaluateList"))
                names << v.toObject().value("courseName").toString();
            return names;
        };
        QVERIFY(offered().contains(QStringLiteral("大学英语")));   // its start sign made at 09:52

        // Filed in the app, decided step by step by each approver through the server's own route.
        QVERIFY(callOn(*demo, me, kService + "stdLeaveService/saveLeaveApplication",
                       {{"stdId", stdId}, {"termId", DemoSchool::kTermId}, {"leaveType", 1}, {"beginTime", begin}, {"endTime", end},
                        {"leaveContent", QStringLiteral("家中有事")}})
                    .ok);
        const QJsonObject mineNow = listOn(*demo, me, "stdLeaveService/getStdLeaveApplicationList", {{"stdId", stdId}, {"termId", DemoSchool::kTermId}},
                                           "stdLeaveApplicationList").first().toObject();
        qint64 lastApprover = 0;
        for (int i = 0; i < approvers.size(); ++i) {
            const qint64 who = approvers.at(i);
            const QJsonArray waiting = callOn(*demo, who, kService + "stdLeaveService/getLeaveApplicationWaiting",
                                              {{"userId", who}, {"pageNo", 1}, {"pageSize", 100}, {"queryPara", QJsonObject{{"termId", 31}}}})
                                           .data.value("leaveApplicationWaitingPage").toObject().value("rows").toArray();
            const auto row = std::find_if(waiting.begin(), waiting.end(), [&](const QJsonValue& v) {
                return v.toObject().value("leaveId") == mineNow.value("leaveId");
            });
            QVERIFY(row != waiting.end());
            const Got dealt = callOn(*demo, who, kService + "stdLeaveService/dealStdLeaveApplication",
                                     {{"leaveId", mineNow.value("leaveId")}, {"leaveNoteId", row->toObject().value("curNoteId")},
                                      {"dealStatus", i + 1 == approvers.size() ? decision : 2}});
            QVERIFY2(dealt.ok, qPrintable(dealt.message));
            lastApprover = who;
        }

        QCOMPARE(mineNow.value("leaveDays").toDouble(), days);
        const auto onLeaveNow = [&](const QString& key) {
            return onLeave && halves.contains(halfOf(timeOf(QJsonValue(key.section(QLatin1Char(' '), -2)))));
        };
        const auto compare = [&](const Seen& seen) {
            for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
                if (onLeaveNow(it.key()) && before.contains(it.key()) && LessonRegister::attendedState(before.value(it.key()).first)) {
                    // Signed before the agreement: what was signed stands.
                    QVERIFY2(it.value() == before.value(it.key()), qPrintable(it.key() + QStringLiteral(" signed before the leave changed")));
                } else if (onLeaveNow(it.key())) {
                    QVERIFY2(it.value() == qMakePair(qint64(4), lastApprover),
                             qPrintable(QStringLiteral("%1 reads %2 by %3").arg(it.key()).arg(it.value().first).arg(it.value().second)));
                } else if (before.contains(it.key())) {
                    QVERIFY2(it.value() == before.value(it.key()), qPrintable(it.key() + QStringLiteral(" changed")));
                } else {
                    QVERIFY2(it.value().first != 4, qPrintable(it.key() + QStringLiteral(" reads 请假 outside the request's half days")));
                }
            }
        };

        Seen after;
        readAll(after, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QCOMPARE(after.keys(), before.keys());
        compare(after);
        if (onLeave) {
            QVERIFY(std::any_of(after.begin(), after.end(), [](const QPair<qint64, qint64>& v) { return v.first == 4; }));
            QVERIFY(std::any_of(after.keyBegin(), after.keyEnd(), [&](const QString& k) { return onLeaveNow(k) && k.contains(QStringLiteral("大学英语")); }));
        }
        // The morning's 大学英语, signed at its start before the agreement, stays attended: offered
        // for evaluation, and a save on it is taken.
        QVERIFY(offered().contains(QStringLiteral("大学英语")));
        demo->clock().setNow(QDateTime(now.date(), QTime(12, 10)));
        const Got saved = callOn(*demo, me, kService + "evaluateCurService/saveEvaluate",
                                 {{"stdPlanId", DemoSchool::kEndSignPlan}, {"evaluateLevel", 4}, {"evaluateTagIds", "1"}});
        QVERIFY2(saved.ok, qPrintable(saved.message));
        // The end day's afternoon and evening, read once they have begun: 14:00, 16:00 and 19:00 (a
        // request that is no leave changed nothing already read).
        if (!onLeave) return;
        const QDateTime evening(now.date(), QTime(21, 0));
        demo->clock().hold(evening);
        Seen late;
        readAll(late, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        compare(late);
        QSet<QString> afternoon;
        for (const QString& key : late.keys()) {
            const QDateTime b = timeOf(QJsonValue(key.section(QLatin1Char(' '), -2)));
            if (b.date() == now.date() && b.time() >= QTime(12, 0)) afternoon << b.toString(kTimeFormat);
        }
        QCOMPARE(afternoon.size(), 3);
    }

    void anUnattendedLessonIsNotEvaluated_data()
    {
        QTest::addColumn<qint64>("plan");
        QTest::addColumn<QTime>("at");
        QTest::addColumn<qint64>("leaderState");   // set by the school leader before (-1: none)
        QTest::addColumn<bool>("saved");
        QTest::newRow("no sign") << qint64(DemoSchool::kStartSignPlan) << QTime(12, 6) << qint64(-1) << false;
        QTest::newRow("a start sign") << qint64(DemoSchool::kEndSignPlan) << QTime(12, 6) << qint64(-1) << true;
        QTest::newRow("signed, set 未签到") << qint64(DemoSchool::kEndSignPlan) << QTime(12, 6) << qint64(0) << false;
        QTest::newRow("signed, set 请假") << qint64(DemoSchool::kEndSignPlan) << QTime(12, 6) << qint64(4) << false;
        QTest::newRow("no sign, set 迟到") << qint64(DemoSchool::kStartSignPlan) << QTime(12, 6) << qint64(2) << true;
        QTest::newRow("the evening's, no sign") << qint64(DemoSchool::kLaterPlan) << QTime(20, 55) << qint64(-1) << false;
    }
    // Who attended a lesson is one rule (as the seat reads: 已签到, 迟到 or 早退): a save on a lesson
    // not attended is refused with its reason and counts nowhere; the evaluation centre offers only
    // the lessons attended; a lesson's count of evaluations is the list of them.
    void anUnattendedLessonIsNotEvaluated()
    {
        QFETCH(qint64, plan);
        QFETCH(QTime, at);
        QFETCH(qint64, leaderState);
        QFETCH(bool, saved);
        const QDate day(2026, 12, 16);
        const auto demo = startedAt(QDateTime(day, at));
        const qint64 me = DemoAccounts::kStudent;
        const qint64 stdId = DemoAccounts::kStudentRecordId;
        if (leaderState >= 0) {
            const Got changed = callOn(*demo, DemoAccounts::kSchoolLeader, kService + "stdCourseSignService/updateSignStatusBatch",
                                       {{"userId", DemoAccounts::kSchoolLeader},
                                        {"updList", QJsonArray{QJsonObject{{"stdPlanId", plan}, {"signStatus", leaderState}}}}});
            QVERIFY2(changed.ok, qPrintable(changed.message));
        }
        const auto evaluations = demo->world<EvaluationWorld>();
        QVERIFY(evaluations);
        const qint64 lesson = evaluations->plan(plan)->tchPlanId;
        const auto counted = [&] {
            const QJsonArray levels = listOn(*demo, me, "evaluateCurService/getCourseEvaluateSum", {{"tchPlanId", lesson}}, "evaluateSumList");
            qint64 n = 0;
            for (const QJsonValue& v : levels) n += v.toObject().value("evaluateSum").toInteger();
            const qint64 listed = listOn(*demo, me, "evaluateCurService/getCourseEvaluateDetail", {{"tchPlanId", lesson}}, "evaluateDetailList").size();
            return qMakePair(n, listed);
        };
        const auto before = counted();
        QCOMPARE(before.first, before.second);
        bool offered = false;
        for (const QJsonValue& v : listOn(*demo, me, "evaluateCurService/getEvaluateListForStd", {{"stdId", stdId}}, "evaluateList"))
            offered |= v.toObject().value("stdPlanId").toInteger() == plan;
        QCOMPARE(offered, saved);
        const Got got = callOn(*demo, me, kService + "evaluateCurService/saveEvaluate", {{"stdPlanId", plan}, {"evaluateLevel", 2}, {"evaluateTagIds", "3"}});
        QCOMPARE(got.ok, saved);
        if (!saved) QCOMPARE(got.message, QStringLiteral("未出勤的课程不能评教"));
        const auto after = counted();
        QCOMPARE(after.first, after.second);
        QCOMPARE(after.first, before.first + (saved ? 1 : 0));
    }
};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoAgreement)
#include "tst_demo_agreement.moc"
