// The devserver's re-sign world as the two clients see it, for each role: the teacher's and the
// counselor's pages (only their own requests, ten to a page, in the asked order), details, and
// decisions taken only by the addressed user while pending, whose agreement signs the lesson or
// the dormitory entry; a student's reads and requests only for themself.
#include "support/TestSupport.h"
#include "sign/resign/AddSignCourseReServiceTool.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/LessonRegister.h"
#include "devserver/ReSignWorld.h"
#include "sign/resign/AddSignDormitoryReServiceTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"

#include <QTest>

#include <algorithm>

namespace resignworld {

using Course = AddSignCourseReServiceTool;
using Dorm = AddSignDormitoryReServiceTool;

// One call's outcome: the record or JSON, or the failure's code.
struct Got {
    bool done = false;
    bool ok = false;
    qint64 code = 0;
    QJsonValue value;
};
template <class M>
std::function<void(const M&)> into(Got& g)
{
    return [&g](const M& m) { g = {true, true, 0, m.toJsonObject()}; };
}
inline std::function<void(const QJsonValue&)> json(Got& g)
{
    return [&g](const QJsonValue& v) { g = {true, true, 0, v}; };
}
inline std::function<void(qint64, const QString&)> failed(Got& g)
{
    return [&g](qint64 code, const QString&) { g = {true, false, code, QJsonValue()}; };
}
QList<qint64> reqIds(const QJsonValue& page)
{
    QList<qint64> ids;
    for (const QJsonValue& r : page.toObject().value("rows").toArray()) ids << qint64(r.toObject().value("reqId").toDouble());
    return ids;
}
// The ids of a page without the staff's own seeds (the teacher's and counselor's lists).
QList<qint64> studentReqIds(const QJsonValue& page)
{
    QList<qint64> ids;
    for (qint64 id : reqIds(page)) {
        if (!ReSignWorld::isStaffSeed(id)) ids << id;
    }
    return ids;
}

class TstResignWorld : public QObject {
    Q_OBJECT
    DevServer server;
    std::shared_ptr<LessonRegister> termRegister;   // the term the case reads, kept for it
    std::shared_ptr<DormCheckWorld> dorm;
    std::shared_ptr<CourseSignWorld> courses;
    std::shared_ptr<ReSignWorld> world;

    void as(qint64 userId) { NSUserDefaultUtil::storeOSKToken(server.openSession(userId)); }
    static bool wait(Got& g) { return TestSupport::waitFor([&g] { return g.done; }); }

private slots:
    void initTestCase()
    {
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        DemoAccounts::addTo(server);
    }
    void init()
    {
        // After tonight's first check (21:00-21:30) and the classmate's request on it (22:00),
        // while the night check (21:30-22:30) is still open.
        const QDateTime now(QDate(2026, 12, 14), QTime(22, 10));
        server.clock().setNow(now);
        termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
        dorm = DormCheckWorld::install(server);
        courses = CourseSignWorld::install(server);
        world = ReSignWorld::install(server, courses, dorm);
    }

    // The teacher's pending page: the demo student's request among the staff's seeds, in either
    // order; the handled page holds the two handled ones of her lessons too.
    void teacherPages()
    {
        as(DemoAccounts::kTeacher);
        Got latest, earliest, handled;
        Course::teacheGetCourseSignReqTchListStaffId(601, 31, 1, 30, 2, into<TchCourseSignReList>(latest), failed(latest));
        Course::teacheGetCourseSignReqTchListStaffId(601, 31, 1, 30, 1, into<TchCourseSignReList>(earliest), failed(earliest));
        Course::teacherHisGetCourseSignReqTchHisListStaffId(601, 31, 1, 30, 1, into<TchCourseSignReHisList>(handled),
                                                            failed(handled));
        QVERIFY(wait(latest) && wait(earliest) && wait(handled));
        QVERIFY(latest.ok && earliest.ok && handled.ok);
        // The classmate signed today's English: no request of his waits on it (a student asks only
        // for a seat not attended), so the demo student's stands alone.
        QCOMPARE(studentReqIds(latest.value), QList<qint64>({7101}));
        QCOMPARE(studentReqIds(earliest.value), QList<qint64>({7101}));
        // The oldest lesson first; the expired request is on 大学物理, 刘洋's to decide.
        QCOMPARE(studentReqIds(handled.value), QList<qint64>({7102, 7103}));
        // Two pages of pending requests: the two above and the twelve of the staff's seeds.
        QCOMPARE(latest.value.toObject().value("total").toInt(), 1 + ReSignWorld::kStaffPendingCourse);
        QList<qint64> reversed = reqIds(earliest.value);
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(reqIds(latest.value), reversed);
        // Another staff record is not the teacher's.
        Got other;
        Course::teacheGetCourseSignReqTchListStaffId(602, 31, 1, 10, 1, into<TchCourseSignReList>(other), failed(other));
        QVERIFY(wait(other));
        QVERIFY(!other.ok && other.code != 0);
    }

    // The detail carries the applicant's contacts, portrait, classroom and sign times.
    void courseDetail()
    {
        as(DemoAccounts::kTeacher);
        Got d;
        Course::teacherGetCourseSignReqDetailReqId(7102, into<TchCourseSignReqDetailDTO>(d), failed(d));
        QVERIFY(wait(d) && d.ok);
        const QJsonObject o = d.value.toObject();
        QCOMPARE(o.value("tel").toString(), QStringLiteral("13871234567"));
        QCOMPARE(o.value("photoUrl").toString(), QStringLiteral("static/portrait/10001.png"));
        QCOMPARE(o.value("classroomName").toString(), QStringLiteral("1-203"));   // the room; its building is the place
        QVERIFY(o.contains("fristSignTime") && o.contains("lastSignTime"));
        QCOMPARE(o.value("signStatusAfterId").toInt(), 1);
    }

    // Decisions: only the addressed user, only while pending; agreeing signs the lesson.
    void courseDecision()
    {
        as(DemoAccounts::kCounselor);
        Got notMine;
        Course::teacherDealCourseSignReqReqId(7101, DemoAccounts::kCounselor, 2, json(notMine), failed(notMine));
        QVERIFY(wait(notMine));
        QVERIFY(!notMine.ok);
        as(DemoAccounts::kTeacher);
        Got otherUser;
        Course::teacherDealCourseSignReqReqId(7101, DemoAccounts::kCounselor, 2, json(otherUser), failed(otherUser));
        QVERIFY(wait(otherUser));
        QVERIFY(!otherUser.ok);
        QCOMPARE(world->courseRequest(7101)->dealStatus, 1);
        Got agreed;
        Course::teacherDealCourseSignReqReqId(7101, DemoAccounts::kTeacher, 2, json(agreed), failed(agreed));
        QVERIFY(wait(agreed) && agreed.ok);
        QCOMPARE(world->courseRequest(7101)->dealStatus, 2);
        QCOMPARE(*world->courseRequest(7101)->signAfter, 1);
        // The lesson reads signed in the course sign world: its history, and the teacher's and
        // the leaders' lists, which read the same plan.
        QCOMPARE(world->lesson(ReSignWorld::kPendingPlan).signStatus, 1);
        const QJsonObject plan = courses->plan(ReSignWorld::kPendingPlan);
        QCOMPARE(plan.value("signStatus").toInt(), 1);
        QCOMPARE(plan.value("updUserId").toInteger(), DemoAccounts::kTeacher);
        QVERIFY(plan.contains("firstSignTime") && plan.contains("lastSignTime"));
        Got again;
        Course::teacherDealCourseSignReqReqId(7101, DemoAccounts::kTeacher, 3, json(again), failed(again));
        QVERIFY(wait(again));
        QVERIFY(!again.ok);
        QCOMPARE(world->courseRequest(7101)->dealStatus, 2);
    }

    // The counselor's pages and decision; agreeing signs the dormitory entry.
    void counselor()
    {
        as(DemoAccounts::kCounselor);
        Got pending, handled, info;
        Dorm::dormitorySignDormitoryListQueryPara(Dorm::queryParaUserId(DemoAccounts::kCounselor, false), 1, 50,
                                                  into<CounselorSignDorReqList>(pending), failed(pending));
        Dorm::getSignDormitoryHisListQueryPara(Dorm::queryParaUserId(DemoAccounts::kCounselor, true), 1, 50,
                                               into<CounselorHisSignDorReqDTO>(handled), failed(handled));
        Dorm::getSignDormitoryInfoUserId(DemoAccounts::kCounselor, 7201, into<CounselorSignDorReqDetail>(info), failed(info));
        QVERIFY(wait(pending) && wait(handled) && wait(info));
        QVERIFY(pending.ok && handled.ok && info.ok);
        QCOMPARE(studentReqIds(pending.value), QList<qint64>({7205, 7201}));
        QCOMPARE(studentReqIds(handled.value), QList<qint64>({7204, 7203, 7202}));
        QVERIFY(reqIds(pending.value).size() >= 12);   // a second page for the counselor's list
        QCOMPARE(info.value.toObject().value("signDorId").toInt(), int(DormCheckWorld::kPastEntries + 1));
        // Every request's detail shows its own applicant's portrait (by the applicant's user id).
        for (const qint64 reqId : reqIds(pending.value)) {
            Got detail;
            Dorm::getSignDormitoryInfoUserId(DemoAccounts::kCounselor, reqId, into<CounselorSignDorReqDetail>(detail), failed(detail));
            QVERIFY(wait(detail) && detail.ok);
            const qint64 applicant = world->dormRequest(reqId)->userId;
            QCOMPARE(detail.value.toObject().value("photoUrl").toString(), QStringLiteral("static/portrait/%1.png").arg(applicant));
        }
        // Another user's filter is refused.
        Got foreign;
        Dorm::dormitorySignDormitoryListQueryPara(Dorm::queryParaUserId(DemoAccounts::kTeacher, true), 1, 10,
                                                  into<CounselorSignDorReqList>(foreign), failed(foreign));
        QVERIFY(wait(foreign));
        QVERIFY(!foreign.ok);
        Got wrongEntry, agreed;
        Dorm::updateStdSignDormitoryUserId(DemoAccounts::kCounselor, 7201, 2, 9999, json(wrongEntry), failed(wrongEntry));
        QVERIFY(wait(wrongEntry));
        QVERIFY(!wrongEntry.ok);
        Dorm::updateStdSignDormitoryUserId(DemoAccounts::kCounselor, 7201, 2, DormCheckWorld::kPastEntries + 1, json(agreed),
                                           failed(agreed));
        QVERIFY(wait(agreed) && agreed.ok);
        QCOMPARE(world->dormRequest(7201)->dealStatus, 2);
        QCOMPARE(dorm->entry(DormCheckWorld::kPastEntries + 1).signStatus, 1);
    }

    // 补签申请 offers a lesson of today only when it was not attended by the one rule of attendance
    // (the rule evaluation reads: 已签到, 迟到 and 早退 attended) and is not on leave: the list and
    // the request agree. The morning's 高等数学, never signed as seeded, is set as a row says.
    void offeredByAttendance_data()
    {
        QTest::addColumn<qint64>("state");   // -1: as the signs give
        QTest::addColumn<bool>("startSign");
        QTest::addColumn<bool>("offered");
        QTest::newRow("never signed") << qint64(-1) << false << true;
        QTest::newRow("未签到 set") << qint64(0) << false << true;
        QTest::newRow("start sign only: 早退") << qint64(-1) << true << false;
        QTest::newRow("已签到 set") << qint64(1) << false << false;
        QTest::newRow("迟到 set") << qint64(2) << false << false;
        QTest::newRow("早退 set") << qint64(3) << false << false;
        QTest::newRow("请假 set") << qint64(4) << false << false;
    }
    void offeredByAttendance()
    {
        QFETCH(qint64, state);
        QFETCH(bool, startSign);
        QFETCH(bool, offered);
        const qint64 plan = CourseSignWorld::kStartSignPlan;
        QVERIFY(termRegister->change(plan, [&](LessonRegister::Seat& s) {
            if (startSign) s.firstSign = QDateTime(QDate(2026, 12, 14), QTime(7, 55));
            s.setState = state;
            if (state >= 0) s.stateBy = DemoAccounts::kTeacher;
        }));
        const std::optional<LessonRegister::Reading> read = termRegister->readPlan(plan, server.clock().now());
        QVERIFY(read);
        QCOMPARE(!LessonRegister::attendedState(read->state) && read->state != 4, offered);

        as(DemoAccounts::kStudent);
        Got list, save;
        Course::studentGetCourseSignReqListStdId(DemoAccounts::kStudentRecordId, into<StdCourseReSignList>(list), failed(list));
        QVERIFY(wait(list) && list.ok);
        bool listed = false;
        for (const QJsonValue& l : list.value.toObject().value("courseSignReqList").toArray())
            listed |= qint64(l.toObject().value("stdPlanId").toDouble()) == plan;
        QCOMPARE(listed, offered);
        Course::studentSaveCourseSignReqStdPlanId(plan, QStringLiteral("x"), json(save), failed(save));
        QVERIFY(wait(save));
        QCOMPARE(save.ok, offered);
    }

    // A student reads and asks only for themself, and not twice for one item.
    void studentOwnOnly()
    {
        as(DemoAccounts::kStudent);
        Got foreignList, foreignPlan, twice1, twice2;
        Course::studentGetCourseSignReqListStdId(511, into<StdCourseReSignList>(foreignList), failed(foreignList));
        Course::studentSaveCourseSignReqStdPlanId(world->classmatePlan(), QStringLiteral("x"), json(foreignPlan),
                                                  failed(foreignPlan));
        QVERIFY(wait(foreignList) && wait(foreignPlan));
        QVERIFY(!foreignList.ok && !foreignPlan.ok);
        Dorm::studentReqSignDormitorySignDorId(DormCheckWorld::kEndedEntry, QString(), DemoAccounts::kStudent, json(twice1),
                                               failed(twice1));
        QVERIFY(wait(twice1) && twice1.ok);
        Dorm::studentReqSignDormitorySignDorId(DormCheckWorld::kEndedEntry, QString(), DemoAccounts::kStudent, json(twice2),
                                               failed(twice2));
        QVERIFY(wait(twice2));
        QVERIFY(!twice2.ok);
        // The open check's entry is not offered: its window has not ended.
        Got open;
        Dorm::studentReqSignDormitorySignDorId(DormCheckWorld::kOpenEntry, QString(), DemoAccounts::kStudent, json(open),
                                               failed(open));
        QVERIFY(wait(open));
        QVERIFY(!open.ok);
    }
};

} // namespace resignworld

SA_TEST_MAIN(resignworld::TstResignWorld)
#include "tst_resign_world.moc"
