// The demo school's one register of lessons as the screens read it: a new day is made from the
// week's pattern, never from another day's state (a teacher's change, a check a publisher made),
// with ids of the seeded scheme and every academy's lessons; what the routes record is the
// register's; a lesson not begun is in no total; every plan reads the state its signs give; a
// ranking row is one teacher's course at one slot. (课程表 against the histories, one check at a
// time and evaluations from ten minutes after the end are tables of tst_demo_rules.)
#include "DemoCalls.h"

#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"
#include "devserver/EvaluationWorld.h"
#include "devserver/LessonRegister.h"

#include <QJsonArray>
#include <QMap>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <functional>

namespace demoworld {

namespace {
const qint64 kTerm = DemoSchool::kTermId;
const qint64 kMe = DemoAccounts::kStudent;
const qint64 kMyRecord = DemoAccounts::kStudentRecordId;
const qint64 kTeacher = DemoAccounts::kTeacher;
const qint64 kTch = DemoAccounts::kTeacherRecordId;
// A Wednesday in the first term, far from its holiday weeks.
const QDate kDemoDay(2026, 12, 16);
// Every id the seeded scheme gives (lessons, plans, checks) lies below this.
const qint64 kSeededIdsBelow = 2000000;

QString lessonKey(const QJsonObject& o)
{
    return o.value("courseId").toVariant().toString() + QLatin1Char('|') + o.value("beginTime").toString();
}

QJsonArray rowsOf(DevServer& demo, qint64 user, const QString& path, const QJsonObject& params, const char* key)
{
    return listOn(demo, user, path, params, key);
}

// The academy leader's 历史查询 of one day, for each grade its figures as one text
// ("should+signed+late+early+unsigned+leave").
QHash<qint64, QString> gradeFiguresOn(DevServer& demo, qint64 leader, const QDate& day)
{
    const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
    QHash<qint64, QString> figures;
    for (const QJsonValue& v : rowsOf(demo, leader, "rptCourseSignSchHisService/getGradeSum",
                                      {{"userId", leader}, {"termId", kTerm}, {"academyId", DemoAccounts::kAcademyId},
                                       {"signStatus", 9}, {"beginDate", date}, {"endDate", date}},
                                      "gradeSumList")) {
        const QJsonObject o = v.toObject();
        QStringList parts;
        for (const char* key : {"shouldSignCnt", "signCnt", "lateCnt", "earlyCnt", "unSignCnt", "leaveCnt"})
            parts << QString::number(o.value(key).toInteger());
        figures.insert(o.value("grade").toInteger(), parts.join(QLatin1Char('+')));
    }
    return figures;
}

// Every plan the teacher's history lists for the teacher's lessons held so far.
QList<QJsonObject> teacherPlans(DevServer& demo)
{
    QList<QJsonObject> out;
    for (const QJsonValue& rv : rowsOf(demo, kTeacher, "rptCourseSignTchHisService/getTchCourseRangeSum",
                                       {{"tchId", kTch}, {"termId", kTerm}}, "tchCourseRangeSumList")) {
        const QJsonObject range{{"tchId", kTch}, {"termId", kTerm}, {"courseId", rv.toObject().value("courseId")},
                                {"classRangeId", rv.toObject().value("classRangeId")}, {"signStatus", 9}};
        for (const QJsonValue& lv : rowsOf(demo, kTeacher, "rptCourseSignTchHisService/getTchCourseRangeTermNumSum", range,
                                           "tchCourseRangeTermNumSumList")) {
            QJsonObject one = range;
            one.insert("tchCourseNumId", lv.toObject().value("tchCourseNumId"));
            for (const QJsonValue& p : rowsOf(demo, kTeacher, "rptCourseSignTchHisService/getSignDetailByTchCourseNum", one,
                                              "signDetailByTchCourseNumList")) {
                out << p.toObject();
            }
        }
    }
    return out;
}

// The teacher's and the counselor's night checks as their lists give them.
QList<QJsonObject> staffChecks(DevServer& demo, qint64 user)
{
    const Got page = callOn(demo, user, kDorm + "getSignDormitoryList",
                            {{"userId", user}, {"pageNo", 1}, {"pageSize", 100}, {"queryPara", QJsonObject{{"userId", user}, {"myType", "1"}}}});
    QList<QJsonObject> out;
    for (const QJsonValue& v : page.data.value("signDorPageList").toObject().value("rows").toArray()) out << v.toObject();
    return out;
}

// The demo school started at `start`, then its clock set to `then` (invalid: left running).
std::unique_ptr<DevServer> schoolAt(const QDateTime& start, const QDateTime& then = {})
{
    auto demo = startedAt(start);
    if (then.isValid()) demo->clock().setNow(then);
    return demo;
}
} // namespace

class TstDemoRegister : public QObject {
    Q_OBJECT

    // The moments the walk reads the school at: the demo day at noon, and the days after it that
    // a server started late on the demo day runs into.
    static void moments()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("then");
        QTest::newRow("the demo day at noon") << QDateTime(kDemoDay, QTime(12, 0)) << QDateTime();
        QTest::newRow("the next day at noon") << QDateTime(kDemoDay, QTime(23, 52)) << QDateTime(kDemoDay.addDays(1), QTime(12, 0));
        QTest::newRow("a week on, in the evening")
            << QDateTime(kDemoDay, QTime(23, 52)) << QDateTime(kDemoDay.addDays(7), QTime(20, 50));
    }

private slots:
    // What people changed on one day stays on it: a new day brings none of it back, and its
    // records carry ids of the seeded scheme.
    void newDaysAreMadeFromTheWeek()
    {
        const auto demo = schoolAt(QDateTime(kDemoDay, QTime(10, 30)));
        // The teacher gives a classmate leave in today's 高等数学 and publishes a check at 23:58.
        QList<qint64> classmates;
        for (const QJsonValue& v : rowsOf(*demo, kTeacher, "rptCourseSignTchCurService/getTchCourseSum", {{"tchId", kTch}},
                                          "tchCourseSumList")) {
            if (v.toObject().value("courseId").toInteger() != 301) continue;
            for (const QJsonValue& p : rowsOf(*demo, kTeacher, "rptCourseSignTchCurService/getStdSignDetail",
                                              {{"tchId", kTch}, {"dayNumId", v.toObject().value("dayNumId")},
                                               {"classId", 301}, {"signStatus", 9}}, "stdSignDetailList")) {
                if (p.toObject().value("stdId").toInteger() != kMyRecord) classmates << p.toObject().value("stdPlanId").toInteger();
            }
        }
        QVERIFY(!classmates.isEmpty());
        const Got changed = callOn(*demo, kTeacher, kService + "stdCourseSignService/updateSignStatusBatch",
                                   {{"userId", kTeacher}, {"updList", QJsonArray{QJsonObject{{"stdPlanId", classmates.first()}, {"signStatus", 4}}}}});
        QVERIFY2(changed.ok, qPrintable(changed.message));
        demo->clock().setNow(QDateTime(kDemoDay, QTime(23, 58)));
        const QString day = kDemoDay.toString(Qt::ISODate);
        const Got published = callOn(*demo, kTeacher, kDorm + "publishSignDormitory",
                                     {{"userId", kTeacher}, {"signDate", day}, {"beginTime", day + " 23:58:30"},
                                      {"endTime", day + " 23:59:30"}, {"classList", QJsonArray{303}}, {"rangName", "计科2301"}});
        QVERIFY2(published.ok, qPrintable(published.message));

        // The next day, at 02:00 and at noon.
        for (const QTime& t : {QTime(2, 0), QTime(12, 0)}) {
            const QDateTime now(kDemoDay.addDays(1), t);
            demo->clock().setNow(now);
            int lessons = 0;
            for (const QJsonValue& v : rowsOf(*demo, kTeacher, "rptCourseSignTchCurService/getTchCourseSum", {{"tchId", kTch}},
                                              "tchCourseSumList")) {
                ++lessons;
                QVERIFY2(v.toObject().value("dayNumId").toInteger() < kSeededIdsBelow,
                         qPrintable(v.toObject().value("dayNumId").toVariant().toString()));
            }
            QVERIFY2(lessons > 0, "the teacher has lessons on the new day");
            for (const QJsonObject& p : teacherPlans(*demo)) {
                if (timeOf(p.value("beginTime")).date() != now.date()) continue;
                QVERIFY2(!p.contains("updUserName"), qPrintable(lessonKey(p) + " changed by " + p.value("updUserName").toString()));
                QVERIFY2(p.value("stdPlanId").toInteger() < kSeededIdsBelow, qPrintable(lessonKey(p)));
            }
            for (const QJsonObject& c : staffChecks(*demo, kTeacher)) {
                const QString what = c.value("rptSignDorId").toVariant().toString();
                QVERIFY2(timeOf(c.value("crtTime")) <= now, qPrintable(what + " made at " + c.value("crtTime").toString()));
                QVERIFY2(c.value("rptSignDorId").toInteger() < kSeededIdsBelow, qPrintable(what));
                if (timeOf(c.value("beginTime")).date() == now.date()) {
                    QVERIFY2(c.value("classRangId").toString() != QLatin1String("303"), qPrintable(what + " is the published check again"));
                }
            }
        }
    }

    // What the routes record (a teacher's change, a student's evaluation) is kept by the
    // register, not by the world that took it: worlds made again on the register show it, as
    // the histories and sums read it.
    void recordsAreTheRegisters()
    {
        const auto demo = schoolAt(QDateTime(kDemoDay, QTime(18, 0)));
        const auto classmatesOf = [&](qint64 courseId) {
            QList<QJsonObject> out;
            for (const QJsonValue& v : rowsOf(*demo, kTeacher, "rptCourseSignTchCurService/getTchCourseSum", {{"tchId", kTch}},
                                              "tchCourseSumList")) {
                if (v.toObject().value("courseId").toInteger() != courseId) continue;
                for (const QJsonValue& p : rowsOf(*demo, kTeacher, "rptCourseSignTchCurService/getStdSignDetail",
                                                  {{"tchId", kTch}, {"dayNumId", v.toObject().value("dayNumId")},
                                                   {"classId", 301}, {"signStatus", 9}}, "stdSignDetailList")) {
                    if (p.toObject().value("stdId").toInteger() != kMyRecord) out << p.toObject();
                }
            }
            return out;
        };
        // A classmate of today's 高等数学 not yet on leave gets it from the teacher (0: none left).
        const auto giveLeave = [&] {
            qint64 plan = 0;
            for (const QJsonObject& p : classmatesOf(301)) {
                if (p.value("signStatus").toInteger() != 4) plan = p.value("stdPlanId").toInteger();
            }
            const Got changed = callOn(*demo, kTeacher, kService + "stdCourseSignService/updateSignStatusBatch",
                                       {{"userId", kTeacher}, {"updList", QJsonArray{QJsonObject{{"stdPlanId", plan}, {"signStatus", 4}}}}});
            return changed.ok ? plan : 0;
        };
        const qint64 changedPlan = giveLeave();
        QVERIFY(changedPlan != 0);
        // The student evaluates this afternoon's 程序设计基础, signed at both ends.
        const Got saved = callOn(*demo, kMe, kService + "evaluateCurService/saveEvaluate",
                                 {{"stdPlanId", DemoSchool::kAfternoonPlan}, {"evaluateLevel", 2}, {"evaluateTagIds", "3,7"}});
        QVERIFY2(saved.ok, qPrintable(saved.message));

        const auto reg = LessonRegister::of(*demo);
        const std::optional<LessonRegister::Seat> seat = reg->seat(changedPlan);
        QVERIFY(seat.has_value());
        QCOMPARE(seat->setState, 4);
        QCOMPARE(seat->stateBy, kTeacher);
        const std::optional<LessonRegister::Seat> mine = reg->seat(DemoSchool::kAfternoonPlan);
        QVERIFY(mine && mine->evaluation);
        QCOMPARE(mine->evaluation->level, 2);

        // Both worlds made again, on the same register; the first course sign world (the re-sign
        // world still holds it) reads what the new one records.
        const auto first = demo->world<CourseSignWorld>();
        CourseSignWorld::install(*demo);
        const auto evaluations = EvaluationWorld::install(*demo);
        bool found = false;
        for (const QJsonObject& p : classmatesOf(301)) {
            if (p.value("stdPlanId").toInteger() != changedPlan) continue;
            found = true;
            QCOMPARE(p.value("signStatus").toInteger(), 4);
            QCOMPARE(p.value("updUserId").toInteger(), kTeacher);
        }
        QVERIFY(found);
        const qint64 laterPlan = giveLeave();
        QVERIFY(laterPlan != 0 && laterPlan != changedPlan);
        classmatesOf(301);   // a request: every world is told the time, and reads the changes
        QCOMPARE(first->plan(laterPlan).value("signStatus").toInteger(), 4);
        QCOMPARE(first->plan(changedPlan).value("updUserId").toInteger(), kTeacher);
        bool evaluated = false;
        for (const QJsonValue& v : rowsOf(*demo, kMe, "evaluateCurService/getEvaluateListForStd", {{"stdId", kMyRecord}},
                                          "evaluateList")) {
            if (v.toObject().value("stdPlanId").toInteger() == DemoSchool::kAfternoonPlan) {
                evaluated = v.toObject().value("isEvaluate").toInteger() == 1;
            }
        }
        QVERIFY2(evaluated, "the saved evaluation stands after the world is made again");
        const QList<EvaluationWorld::Evaluation> held = evaluations->evaluationsOf(DemoSchool::kAfternoonPlan);
        QVERIFY(std::any_of(held.cbegin(), held.cend(), [](const EvaluationWorld::Evaluation& e) {
            return e.stdId == kMyRecord && e.level == 2 && e.tagIds == QList<qint64>{3, 7};
        }));
    }

    // Every academy has its lessons on every school day: the school's sum of today lists the same
    // academies after midnight as on the demo day, on each weekday; a Saturday or Sunday holds no
    // lesson, and the sum lists none.
    void everyAcademyEveryDay()
    {
        const QJsonObject params{{"userId", DemoAccounts::kSchoolLeader}, {"schoolId", DemoAccounts::kSchoolId}, {"signStatus", 9}};
        const auto academies = [&](DevServer& demo) {
            QSet<QString> out;
            for (const QJsonValue& v : rowsOf(demo, DemoAccounts::kSchoolLeader, "rptCourseSignSchCurService/getAcademySum", params,
                                              "academySumList")) {
                out << v.toObject().value("academyName").toString();
            }
            return out;
        };
        const auto demoDay = schoolAt(QDateTime(kDemoDay, QTime(2, 0)));
        const QSet<QString> onTheDemoDay = academies(*demoDay);
        QCOMPARE(onTheDemoDay.size(), 4);
        const auto later = schoolAt(QDateTime(kDemoDay, QTime(23, 52)));
        for (int d = 1; d <= 7; ++d) {
            later->clock().setNow(QDateTime(kDemoDay.addDays(d), QTime(2, 0)));
            QCOMPARE(academies(*later), DemoSchool::weekend(kDemoDay.addDays(d)) ? QSet<QString>() : onTheDemoDay);
        }
    }

    // Every class has its whole past: the academy leader's 历史查询 of any past school day lists
    // every grade of the academy, as the demo day does; so does a day a clock that jumped far
    // passed over (more than two weeks, across the year's end), beside the days just before it.
    void everyGradeEveryPastDay_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("clockDay");   // where the clock is moved once started (invalid: not moved)
        QTest::addRow("the day before") << kDemoDay.addDays(-1) << QDate();
        QTest::addRow("Monday of the week") << kDemoDay.addDays(-2) << QDate();
        QTest::addRow("Friday before") << kDemoDay.addDays(-5) << QDate();
        QTest::addRow("a Thursday of November") << QDate(2026, 11, 19) << QDate();
        QTest::addRow("the term's second week") << QDate(2026, 9, 15) << QDate();
        const QDate far(2027, 1, 13);
        QTest::addRow("after a jump: its first day") << kDemoDay.addDays(1) << far;
        QTest::addRow("after a jump: three weeks before") << far.addDays(-22) << far;
        QTest::addRow("after a jump: the day before") << far.addDays(-1) << far;
    }
    void everyGradeEveryPastDay()
    {
        QFETCH(QDate, day);
        QFETCH(QDate, clockDay);
        const qint64 leader = DemoAccounts::kAcademyLeader;
        const auto grades = [&](DevServer& demo, const QDate& on) {
            const QString date = on.toString(QStringLiteral("yyyy-MM-dd"));
            QSet<qint64> out;
            for (const QJsonValue& v : rowsOf(demo, leader, "rptCourseSignSchHisService/getGradeSum",
                                              {{"userId", leader}, {"termId", kTerm}, {"academyId", DemoAccounts::kAcademyId},
                                               {"signStatus", 9}, {"beginDate", date}, {"endDate", date}},
                                              "gradeSumList")) {
                // A grade listed with no seat to sign would be a row of nothing.
                if (v.toObject().value("shouldSignCnt").toInteger() > 0) out << v.toObject().value("grade").toInteger();
            }
            return out;
        };
        const auto demo = schoolAt(QDateTime(kDemoDay, QTime(23, 50)));
        const QSet<qint64> onTheDemoDay = grades(*demo, kDemoDay);
        QCOMPARE(onTheDemoDay.size(), 4);
        QVERIFY(!DemoSchool::weekend(day) && !DemoSchool::schoolClosed(day));
        if (clockDay.isValid()) demo->clock().setNow(QDateTime(clockDay, QTime(12, 0)));
        QCOMPARE(grades(*demo, day), onTheDemoDay);
    }

    // Each grade's figures of a past school day are its own, from the one rule of who signs: a
    // leader comparing the same weekday of four weeks sees four days, not one copied (the other
    // grades' classes hold a lesson of each of their courses every school day, so a rule that
    // turned with the lesson's number alone came round every week).
    void eachGradeItsOwnFiguresEachDay()
    {
        const qint64 leader = DemoAccounts::kAcademyLeader;
        const auto demo = schoolAt(QDateTime(kDemoDay, QTime(23, 50)));
        QStringList faults;
        int compared = 0;
        for (int weekday = 0; weekday < 5; ++weekday) {
            QHash<qint64, QSet<QString>> figures;   // grade -> the figures of each week's day
            for (int week = 1; week <= 4; ++week) {
                const QDate day = kDemoDay.addDays(-7 * week - weekday);
                if (DemoSchool::weekend(day) || DemoSchool::schoolClosed(day)) continue;
                const QHash<qint64, QString> read = gradeFiguresOn(*demo, leader, day);
                for (auto g = read.cbegin(); g != read.cend(); ++g) figures[g.key()] << g.value();
            }
            for (auto it = figures.cbegin(); it != figures.cend(); ++it) {
                ++compared;
                if (it.value().size() < 2) {
                    faults << QStringLiteral("%1级 reads %2 on every %3")
                                  .arg(it.key()).arg(it.value().values().join(QLatin1Char(',')), kDemoDay.addDays(-weekday).toString(QStringLiteral("dddd")));
                }
            }
        }
        QVERIFY2(compared >= 10, qPrintable(QString::number(compared)));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Each grade's figures move with the day as every other grade's do: over the school days of
    // four weeks before the demo day, the academy leader's 历史查询 of one day reads, for each grade,
    // figures that two days share only now and then (2026级, whose few students each major holds
    // took the five ways of signing evenly whatever the day drew, read 24 = 10+0+4+5+5 on 12-08
    // and on 12-15, and on most days alike).
    void everyGradesFiguresMoveWithTheDay()
    {
        const qint64 leader = DemoAccounts::kAcademyLeader;
        const auto demo = schoolAt(QDateTime(kDemoDay, QTime(23, 50)));
        QHash<qint64, QStringList> figures;   // grade -> each day's figures
        for (QDate day = kDemoDay.addDays(-28); day < kDemoDay; day = day.addDays(1)) {
            if (DemoSchool::weekend(day) || DemoSchool::schoolClosed(day)) continue;
            const QHash<qint64, QString> read = gradeFiguresOn(*demo, leader, day);
            for (auto g = read.cbegin(); g != read.cend(); ++g) figures[g.key()] << g.value();
        }
        QCOMPARE(figures.size(), 4);
        QStringList faults;
        for (auto it = figures.cbegin(); it != figures.cend(); ++it) {
            const qsizetype days = it.value().size();
            const qsizetype distinct = QSet<QString>(it.value().cbegin(), it.value().cend()).size();
            if (distinct * 4 < days * 3)
                faults << QStringLiteral("%1级 reads %2 figures over %3 days: %4").arg(it.key()).arg(distinct).arg(days).arg(it.value().join(QLatin1Char(',')));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A lesson that has not begun is in no list a total opens: the teacher's lessons of a course,
    // her evaluation history, the leader's history of today.
    void notBegunInNoTotal()
    {
        const QDateTime now(kDemoDay, QTime(9, 0));   // 高等数学 begun, 大学英语 (10:00) not
        const auto demo = schoolAt(now);
        int rows = 0;
        for (const char* range : {"R301", "R302"}) {
            for (const QJsonValue& v : rowsOf(*demo, kTeacher, "rptCourseSignTchHisService/getTchCourseRangeTermNumSum",
                                              {{"tchId", kTch}, {"termId", kTerm}, {"courseId", QString(range).mid(1).toLongLong()},
                                               {"classRangeId", range}}, "tchCourseRangeTermNumSumList")) {
                ++rows;
                QVERIFY2(v.toObject().value("shouldSignCnt").toInteger() > 0,
                         qPrintable(v.toObject().value("tchCourseNumName").toString() + " of " + range));
            }
            for (const QJsonValue& v : rowsOf(*demo, kTeacher, "evaluateHisService/getCourseEvaluateSumForTch",
                                              {{"staffId", kTch}, {"termId", kTerm}, {"courseId", QString(range).mid(1).toLongLong()}},
                                              "courseEvaluateSum")) {
                ++rows;
                QVERIFY2(timeOf(v.toObject().value("beginTime")) <= now, qPrintable("评教历史: " + lessonKey(v.toObject())));
            }
        }
        const QString day = kDemoDay.toString(Qt::ISODate);
        for (const QJsonValue& v : rowsOf(*demo, DemoAccounts::kSchoolLeader, "rptCourseSignSchHisService/getStdCourseSum",
                                          {{"stdId", kMyRecord}, {"termId", kTerm}, {"signStatus", 9}, {"beginDate", day}, {"endDate", day}},
                                          "stdCourseSumList")) {
            ++rows;
            QVERIFY2(v.toObject().value("shouldSignCnt").toInteger() > 0, qPrintable("历史查询: " + v.toObject().value("courseName").toString()));
        }
        QVERIFY2(rows > 4, "the walk read the totals");
    }

    // A plan's state is the one its signs give by the school's one rule (DemoSchool::signState,
    // stated case by case in tst_demo_rules), unless a person set it: every plan of the teacher's
    // history and of the student's, on the demo day and the days after it.
    void plansReadTheirSigns_data() { moments(); }
    void plansReadTheirSigns()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, then);
        const auto demo = schoolAt(start, then);
        const QDateTime now = demo->clock().now();
        QList<QJsonObject> plans = teacherPlans(*demo);
        for (const QJsonValue& v : rowsOf(*demo, kMe, "rptCourseSignStdHisService/getStdSignDetailBefore", {{"userId", kMe}},
                                          "stdSignDetailBeforeList")) {
            plans << v.toObject();
        }
        int startOnly = 0;
        for (const QJsonObject& p : plans) {
            const qint64 state = p.value("signStatus").toInteger();
            if (p.contains("updUserName") || state == 4) continue;   // a person set it
            const QDateTime first = timeOf(p.value("firstSignTime"));
            const QDateTime last = timeOf(p.value("lastSignTime"));
            if (first.isValid() && !last.isValid()) ++startOnly;
            const int expected = DemoSchool::signState(first, last, timeOf(p.value("beginTime")), timeOf(p.value("endTime")), now);
            QVERIFY2(state == expected, qPrintable(QStringLiteral("%1 %2 (%3, signs %4 / %5) reads %6, its signs give %7")
                                                       .arg(p.value("stdName").toString(), lessonKey(p))
                                                       .arg(p.value("stdPlanId").toInteger())
                                                       .arg(p.value("firstSignTime").toString(), p.value("lastSignTime").toString())
                                                       .arg(state)
                                                       .arg(expected)));
        }
        QVERIFY2(startOnly > 0, "the walk saw plans with a start sign alone");
    }

    // A ranking row names a teacher's course at a slot of the week; it stands once, in one list.
    void rankingRowsAreOneEach()
    {
        const auto demo = schoolAt(QDateTime(kDemoDay, QTime(22, 0)));
        const Got ranks = callOn(*demo, DemoAccounts::kSchoolLeader, kService + "evaluateHisService/getEvaRank",
                                 {{"userId", DemoAccounts::kSchoolLeader}, {"termId", kTerm}});
        QVERIFY(ranks.ok);
        QMap<QString, QString> seen;   // row -> list
        for (const char* list : {"top10", "bottom10"}) {
            const QJsonArray rows = ranks.data.value("evaRank").toObject().value(QLatin1String(list)).toArray();
            QVERIFY(!rows.isEmpty());
            for (const QJsonValue& v : rows) {
                const QJsonObject r = v.toObject();
                const QDateTime begin = timeOf(r.value("beginTime"));
                const QString row = QStringLiteral("%1 %2 %3 %4")
                                        .arg(r.value("staffName").toString(), r.value("courseName").toString())
                                        .arg(begin.date().dayOfWeek())
                                        .arg(begin.time().toString(QStringLiteral("HH:mm")));
                QVERIFY2(!seen.contains(row), qPrintable(row + " in " + seen.value(row) + " and " + list));
                seen.insert(row, QLatin1String(list));
            }
        }
    }

};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoRegister)
#include "tst_demo_register.moc"
