// The figures docs/walkthrough.md states, read back from the demo school as the screens read
// them: a count the page names is the count the server answers at that hour.
#include "DemoCalls.h"

#include "devserver/ActivityWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/LessonRegister.h"
#include "devserver/ReSignWorld.h"

#include <QSet>
#include <QTest>

namespace demoworld {

namespace {
const QDate kWalkDay(2026, 12, 14);
}

class TstDemoWalkthrough : public QObject {
    Q_OBJECT

private slots:
    // "The devserver seeds eight of them" (the student's 请假条).
    void theStudentsLeaveRequests()
    {
        const auto demo = startedAt(QDateTime(kWalkDay, QTime(12, 0)));
        const QJsonArray rows = listOn(*demo, DemoAccounts::kStudent, "stdLeaveService/getStdLeaveApplicationList",
                                       {{"stdId", DemoAccounts::kStudentRecordId}, {"termId", 31}}, "stdLeaveApplicationList");
        QCOMPARE(rows.size(), 8);
    }

    // The teacher's 我的课程 at noon: 高等数学 "4人已经评价" and 3.5, 大学英语 "3人已经评价".
    void theTeachersLessonsAtNoon()
    {
        const auto demo = startedAt(QDateTime(kWalkDay, QTime(12, 0)));
        const QJsonArray rows = listOn(*demo, DemoAccounts::kTeacher, "evaluateCurService/getCourseEvaluateSumForTch",
                                       {{"tchId", DemoAccounts::kTeacherRecordId}}, "courseEvaluateSum");
        QMap<QString, QPair<qint64, double>> byCourse;
        for (const QJsonValue& v : rows) {
            const QJsonObject o = v.toObject();
            byCourse.insert(o.value("courseName").toString(), {o.value("evaluateNum").toInteger(), o.value("evaluateLevel").toDouble()});
        }
        QCOMPARE(byCourse.size(), 2);
        QCOMPARE(byCourse.value(QStringLiteral("高等数学")).first, qint64(4));
        QCOMPARE(byCourse.value(QStringLiteral("高等数学")).second, 3.5);
        QCOMPARE(byCourse.value(QStringLiteral("大学英语")).first, qint64(3));
    }

    // The leaders' 评教详情 at noon: 王芳's 高等数学 has 300 evaluations over the term (a request still waiting
    // keeps nobody away); the student's
    // 评价历史 holds every lesson of the term begun by the evening, page after page of ten.
    void theEvaluationsOfTheTerm()
    {
        const auto demo = startedAt(QDateTime(kWalkDay, QTime(12, 0)));
        const Got detail = callOn(*demo, DemoAccounts::kSchoolLeader, kService + "evaluateHisService/getStdEvaluateDetail",
                                  {{"staffId", DemoAccounts::kTeacherRecordId}, {"courseId", 301}, {"termId", 31},
                                   {"pageNo", 1}, {"pageSize", 10}});
        QVERIFY2(detail.ok, qPrintable(detail.message));
        QCOMPARE(detail.data.value("evaluateDetail").toObject().value("total").toInteger(), qint64(300));
        // Once the evening's lesson has begun, the history holds all of them.
        demo->clock().setNow(QDateTime(kWalkDay, QTime(19, 30)));
        int lessons = 0;
        for (int page = 1; page <= 100; ++page) {
            const Got got = callOn(*demo, DemoAccounts::kStudent, kService + "evaluateHisService/getEvaluateListForStd",
                                   {{"stdId", DemoAccounts::kStudentRecordId}, {"termId", 31}, {"pageNo", page}, {"pageSize", 10}});
            QVERIFY2(got.ok, qPrintable(got.message));
            const int rows = int(got.data.value("evaluatePage").toObject().value("rows").toArray().size());
            if (rows == 0) break;
            lessons += rows;
        }
        int begun = 0;
        for (const LessonRegister::TermLesson& l : LessonRegister::of(*demo)->lessons()) {
            if (l.classIds.contains(DemoAccounts::kClassId) && l.beginAt() <= demo->clock().now()) ++begun;
        }
        QVERIFY(begun > 150);
        QCOMPARE(lessons, begun);
    }

    // "45 on 2026-12-14": the campus notices of the board that day.
    void theCampusNotices()
    {
        const auto demo = startedAt(QDateTime(kWalkDay, QTime(12, 0)));
        int count = 0;
        for (int page = 1; page < 10; ++page) {
            const Got got = callOn(*demo, DemoAccounts::kTeacher, kService + "csNoticeService/getNoticePage",
                                   {{"pageNo", page}, {"pageSize", 20}});
            QVERIFY2(got.ok, qPrintable(got.message));
            const int rows = int(got.data.value("getNoticePage").toObject().value("rows").toArray().size());
            count += rows;
            if (rows < 20) break;
        }
        QCOMPARE(count, 45);
    }

    // The night checks: thirteen, T0001's eight, C0001's three (all of 软件2301) and 周婷's two.
    void theNightChecks()
    {
        const auto demo = startedAt(QDateTime(kWalkDay, QTime(12, 0)));
        const auto world = demo->world<DormCheckWorld>();
        QMap<qint64, int> byPublisher;
        const QList<qint64> ids = world->checkIds();
        for (qint64 id : ids) {
            const DormCheckWorld::Check c = world->check(id);
            ++byPublisher[c.staffUserId];
            if (c.staffUserId == DemoAccounts::kCounselor) QCOMPARE(c.classIds, QList<qint64>{DemoAccounts::kClassId});
        }
        QCOMPARE(ids.size(), 13);
        QCOMPARE(byPublisher.value(DemoAccounts::kTeacher), 8);
        QCOMPARE(byPublisher.value(DemoAccounts::kCounselor), 3);
        QCOMPARE(byPublisher.size(), 3);
    }

    // 13 pending course requests to the teacher at 12:40 (the classmate signed today's 大学英语,
    // so no request of his stands on it), 11 pending dormitory requests to the counselor before
    // tonight's checks end.
    void theReSignRequests()
    {
        const auto demo = startedAt(QDateTime(kWalkDay, QTime(12, 40)));
        const auto world = demo->world<ReSignWorld>();
        int course = 0;
        for (const ReSignWorld::CourseRequest& r : world->courseRequests())
            course += r.dealStatus == 1 && r.dealUserId == DemoAccounts::kTeacher && r.crtTime <= demo->clock().now();
        int dorm = 0;
        for (const ReSignWorld::DormRequest& r : world->dormRequests())
            dorm += r.dealStatus == 1 && r.dealUserId == DemoAccounts::kCounselor && r.crtTime <= demo->clock().now();
        QCOMPARE(course, 13);
        QCOMPARE(dorm, 11);
    }

    // 36 activities, thirteen of them the teacher's, and 人工智能讲座 with three sign-ups.
    void theActivities()
    {
        const auto demo = startedAt(QDateTime(kWalkDay, QTime(12, 0)));
        const auto world = demo->world<ActivityWorld>();
        const QList<ActivityWorld::Activity> all = world->activities();
        QCOMPARE(all.size(), 36);
        QCOMPARE(world->createdBy(DemoAccounts::kTeacher).size(), 13);
        int lecture = -1;
        for (const ActivityWorld::Activity& a : all) {
            if (a.name != QStringLiteral("人工智能讲座")) continue;
            lecture = 0;
            for (const ActivityWorld::Role& r : a.roles) lecture += int(r.signUps.size());
        }
        QCOMPARE(lecture, 3);
    }

    // "高等数学 now reads 已签到 when you signed by 08:00, 迟到 when you signed after its begin".
    void theStartSignsState_data()
    {
        QTest::addColumn<QTime>("signed_");
        QTest::addColumn<int>("state");
        QTest::newRow("07:55") << QTime(7, 55) << 1;
        QTest::newRow("08:00") << QTime(8, 0) << 1;
        QTest::newRow("08:05") << QTime(8, 5) << 2;
    }
    void theStartSignsState()
    {
        QFETCH(QTime, signed_);
        QFETCH(int, state);
        const QDate day = kWalkDay;
        QCOMPARE(DemoSchool::signState(QDateTime(day, signed_), {}, QDateTime(day, QTime(8, 0)), QDateTime(day, QTime(9, 40)),
                                       QDateTime(day, QTime(8, 20))),
                 state);
    }

    // "好评前十 and 差评前十: ten and ten", no row in both, of more than twenty rated slots.
    void theRankings()
    {
        const auto demo = startedAt(QDateTime(kWalkDay, QTime(12, 0)));
        for (qint64 leader : {DemoAccounts::kSchoolLeader, DemoAccounts::kAcademyLeader}) {
            const Got got = callOn(*demo, leader, kService + "evaluateHisService/getEvaRank", {{"userId", leader}, {"termId", 31}});
            QVERIFY2(got.ok, qPrintable(got.message));
            const QJsonObject rank = got.data.value("evaRank").toObject();
            const QJsonArray top = rank.value("top10").toArray();
            const QJsonArray bottom = rank.value("bottom10").toArray();
            QCOMPARE(top.size(), 10);
            QCOMPARE(bottom.size(), 10);
            QSet<QString> rows;
            for (const QJsonArray& list : {top, bottom}) {
                for (const QJsonValue& v : list) {
                    const QJsonObject o = v.toObject();
                    rows << QStringLiteral("%1/%2/%3").arg(o.value("staffId").toInteger()).arg(o.value("courseId").toInteger())
                                .arg(o.value("tchPlanId").toInteger());
                }
            }
            QCOMPARE(rows.size(), 20);
        }
    }

    // "From ten minutes after its end the evaluations come in, one every five minutes": no two of
    // a lesson at one moment, the student's own among them.
    void oneEvaluationEveryFiveMinutes()
    {
        const auto demo = startedAt(QDateTime(kWalkDay, QTime(22, 0)));
        QStringList faults;
        for (const LessonRegister::TermLesson& l : LessonRegister::of(*demo)->lessons()) {
            QList<QDateTime> times;
            for (const LessonRegister::Seat& s : l.seats) {
                if (s.evaluation) times << s.evaluation->time;
            }
            std::sort(times.begin(), times.end());
            for (int i = 0; i < times.size(); ++i) {
                const QDateTime due = DemoSchool::evaluationOpens(l.endAt()).addSecs(300 * i);
                if (times.at(i) != due) {
                    faults << QStringLiteral("lesson %1 (%2): evaluation %3 at %4, not %5").arg(l.id).arg(l.day.toString(Qt::ISODate))
                                  .arg(i + 1).arg(times.at(i).toString(QStringLiteral("HH:mm")), due.toString(QStringLiteral("HH:mm")));
                    break;
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join(QLatin1Char('\n'))));
    }
};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoWalkthrough)
#include "tst_demo_walkthrough.moc"
