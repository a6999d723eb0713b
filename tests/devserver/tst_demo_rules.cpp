// The demo school's rules that no one screen shows whole, each stated once as a table of
// situations, each row a concrete case with what it must read: the state a plan's signs give;
// nobody, and no class, holding two night checks at once (the seeded checks, those of the days the
// clock reaches, and a check published into another's time); evaluations only from ten minutes
// after a lesson's end (the seeded ones of the term, and a save before then); 课程表 against the
// histories, on demo days of every kind of weekday and hour. The walk of every route applies the
// same rules (DemoRules.h); tst_demo_broken shows each failing on a walk broken on purpose.
#include "DemoRules.h"

#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DormCheckWorld.h"

#include <QJsonArray>
#include <QTest>

namespace demoworld::schoolrules {

namespace {
// A Wednesday of the first term, far from its holidays.
const QDate kRulesDay(2026, 12, 16);

QDateTime onRulesDay(int h, int m) { return QDateTime(kRulesDay, QTime(h, m)); }

// A night check as a staff list gives it, with its publisher `staffUserId`.
NightCheck checkOfList(const QJsonObject& c, qint64 staffUserId)
{
    return {idOf(c, "rptSignDorId"), staffUserId, c.value("classRangId").toVariant().toString(), timeOf(c.value("beginTime")),
            timeOf(c.value("endTime"))};
}
} // namespace

class TstDemoRules : public QObject {
    Q_OBJECT

private slots:
    // The state a plan's signs give by the clock, for 高等数学 08:00-09:40 (its end-of-class window
    // closes at 09:55): 0 未签到, 1 已签到, 2 迟到, 3 早退.
    void signState_data()
    {
        QTest::addColumn<QDateTime>("first");   // invalid: no start sign
        QTest::addColumn<QDateTime>("last");    // invalid: no end sign
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("state");
        const QDateTime none;
        QTest::newRow("no sign") << none << none << onRulesDay(12, 0) << 0;
        QTest::newRow("no sign yet, during the lesson") << none << none << onRulesDay(8, 30) << 0;
        QTest::newRow("both signs, the start at 07:50") << onRulesDay(7, 50) << onRulesDay(9, 35) << onRulesDay(12, 0) << 1;
        QTest::newRow("both signs, the start at the begin") << onRulesDay(8, 0) << onRulesDay(9, 35) << onRulesDay(12, 0) << 1;
        QTest::newRow("both signs, the start at 08:05") << onRulesDay(8, 5) << onRulesDay(9, 35) << onRulesDay(12, 0) << 2;
        QTest::newRow("both signs, the end after the end") << onRulesDay(7, 50) << onRulesDay(9, 50) << onRulesDay(12, 0) << 1;
        QTest::newRow("the start sign alone, at 09:00") << onRulesDay(7, 50) << none << onRulesDay(9, 0) << 1;
        QTest::newRow("a late start sign alone, at 09:00") << onRulesDay(8, 5) << none << onRulesDay(9, 0) << 2;
        QTest::newRow("the start sign alone, the end window open") << onRulesDay(7, 50) << none << onRulesDay(9, 50) << 1;
        QTest::newRow("the start sign alone, as the end window closes") << onRulesDay(7, 50) << none << onRulesDay(9, 55) << 1;
        QTest::newRow("the start sign alone, the end window closed") << onRulesDay(7, 50) << none << onRulesDay(9, 56) << 3;
        QTest::newRow("a late start sign alone, the end window closed") << onRulesDay(8, 5) << none << onRulesDay(12, 0) << 3;
        QTest::newRow("the start sign alone, the next day") << onRulesDay(7, 50) << none << onRulesDay(12, 0).addDays(1) << 3;
        QTest::newRow("the end sign alone") << none << onRulesDay(9, 35) << onRulesDay(12, 0) << 2;
        QTest::newRow("both signs still to come") << onRulesDay(7, 50) << onRulesDay(9, 35) << onRulesDay(7, 45) << 0;
        QTest::newRow("the end sign still to come") << onRulesDay(7, 50) << onRulesDay(9, 35) << onRulesDay(9, 0) << 1;
        QTest::newRow("a late start, the end sign still to come") << onRulesDay(8, 5) << onRulesDay(9, 35) << onRulesDay(8, 30) << 2;
        QTest::newRow("the start sign still to come, the end sign made") << onRulesDay(9, 50) << onRulesDay(9, 35) << onRulesDay(9, 40) << 2;
    }
    void signState()
    {
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, last);
        QFETCH(QDateTime, now);
        QFETCH(int, state);
        QCOMPARE(DemoSchool::signState(first, last, onRulesDay(8, 0), onRulesDay(9, 40), now), state);
    }

    // Nobody and no class holds two night checks at once: not in the seeded checks, not in those
    // of the days the clock reaches (the world's checks and the staff's lists), and publishing a
    // check that overlaps one of the same publisher, or of one of its classes, is refused with a
    // message naming the other check, the world holding no new check then.
    void oneCheckAtATime_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("then");       // invalid: the clock left running
        QTest::addColumn<qint64>("publisher");     // 0: nothing published
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QTime>("begin");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<QList<qint64>>("classes");
        QTest::addColumn<QString>("refusal");      // empty: published
        const qint64 teacher = DemoAccounts::kTeacher;
        const qint64 counselor = DemoAccounts::kCounselor;
        const qint64 leader = DemoAccounts::kAcademyLeader;
        const QDateTime running;
        QTest::newRow("the demo day at noon") << onRulesDay(12, 0) << running << qint64(0) << QDate() << QTime() << QTime()
                                              << QList<qint64>{} << QString();
        QTest::newRow("the next day at noon") << onRulesDay(23, 52) << onRulesDay(12, 0).addDays(1) << qint64(0) << QDate() << QTime()
                                              << QTime() << QList<qint64>{} << QString();
        QTest::newRow("five days on") << onRulesDay(12, 0) << onRulesDay(12, 0).addDays(5) << qint64(0) << QDate() << QTime() << QTime()
                                      << QList<qint64>{} << QString();
        QTest::newRow("a week on, in the evening") << onRulesDay(23, 52) << onRulesDay(20, 50).addDays(7) << qint64(0) << QDate()
                                                   << QTime() << QTime() << QList<qint64>{} << QString();
        // 王芳 holds 7022 (计科2301 and another class) at 21:30-22:30 and her short check before it.
        const QString mine = QStringLiteral("同一时间只能发起一个查寝");
        QTest::newRow("the teacher inside her own check") << onRulesDay(20, 0) << running << teacher << kRulesDay << QTime(21, 40)
                                                          << QTime(22, 0) << QList<qint64>{305} << mine;
        QTest::newRow("the teacher across her short check") << onRulesDay(20, 0) << running << teacher << kRulesDay << QTime(20, 50)
                                                            << QTime(21, 10) << QList<qint64>{305} << mine;
        QTest::newRow("the counselor beside his night check") << onRulesDay(20, 0) << running << counselor << kRulesDay << QTime(22, 0)
                                                              << QTime(22, 40) << QList<qint64>{301} << mine;
        QTest::newRow("another person, a class already checked") << onRulesDay(20, 0) << running << leader << kRulesDay << QTime(22, 0)
                                                                 << QTime(22, 20) << QList<qint64>{303}
                                                                 << QStringLiteral("同一班级同一时间只能有一个查寝");
        QTest::newRow("the teacher on a free evening") << onRulesDay(20, 0) << running << teacher << kRulesDay.addDays(4) << QTime(20, 0)
                                                       << QTime(20, 30) << QList<qint64>{305} << QString();
        QTest::newRow("another person, a free class") << onRulesDay(20, 0) << running << leader << kRulesDay << QTime(22, 0)
                                                      << QTime(22, 20) << QList<qint64>{305} << QString();
    }
    void oneCheckAtATime()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, then);
        QFETCH(qint64, publisher);
        QFETCH(QDate, day);
        QFETCH(QTime, begin);
        QFETCH(QTime, end);
        QFETCH(QList<qint64>, classes);
        QFETCH(QString, refusal);
        const auto demo = startedAt(start);
        if (then.isValid()) demo->clock().setNow(then);
        const auto world = demo->world<DormCheckWorld>();
        QVERIFY(world);
        if (publisher != 0) {
            const int before = int(world->checkIds().size());
            QJsonArray classList;
            for (qint64 id : classes) classList.append(QString::number(id));
            const Got got = callOn(*demo, publisher, kDorm + "publishSignDormitory",
                                   {{"userId", publisher},
                                    {"signDate", day.toString(Qt::ISODate)},
                                    {"beginTime", QDateTime(day, begin).toString(kTimeFormat)},
                                    {"endTime", QDateTime(day, end).toString(kTimeFormat)},
                                    {"classList", classList},
                                    {"rangName", QStringLiteral("范围")}});
            if (refusal.isEmpty()) {
                QVERIFY2(got.ok, qPrintable(got.message));
                QCOMPARE(int(world->checkIds().size()), before + 1);
            } else {
                QVERIFY(!got.ok);
                QVERIFY2(got.message.contains(refusal), qPrintable(got.message));
                QVERIFY2(got.message.contains(QStringLiteral("已有查寝")), qPrintable(got.message));
                QCOMPARE(int(world->checkIds().size()), before);
            }
        }
        QList<NightCheck> held;
        for (qint64 id : world->checkIds()) {
            const DormCheckWorld::Check c = world->check(id);
            QStringList range;
            for (qint64 classId : c.classIds) range << QString::number(classId);
            held << NightCheck{id, c.staffUserId, range.join(QLatin1Char(',')), c.begin, c.end};
        }
        QVERIFY2(held.size() > 4, "the world holds the checks");
        const QStringList clashing = checksClashing(held);
        QVERIFY2(clashing.isEmpty(), qPrintable(clashing.join(QLatin1Char('\n'))));
        int listed = 0;
        for (qint64 staff : {DemoAccounts::kTeacher, DemoAccounts::kCounselor}) {
            const Got page = callOn(*demo, staff, kDorm + "getSignDormitoryList",
                                    {{"userId", staff}, {"pageNo", 1}, {"pageSize", 100},
                                     {"queryPara", QJsonObject{{"userId", staff}, {"myType", "1"}}}});
            QVERIFY2(page.ok, qPrintable(page.message));
            QList<NightCheck> checks;
            for (const QJsonValue& v : page.data.value("signDorPageList").toObject().value("rows").toArray())
                checks << checkOfList(v.toObject(), staff);
            listed += int(checks.size());
            const QStringList faults = checksClashing(checks);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        }
        QVERIFY2(listed > 4, "the staff's lists hold the checks");
    }

    // A lesson's evaluations come from ten minutes after its end: the seeded ones of the term, the
    // demo student's own too, and a save before then is refused with the hour they open.
    void evaluationsOpenTenMinutesAfterTheEnd_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("saveAt");   // invalid: nothing saved
        QTest::addColumn<bool>("saved");
        // 大学英语 10:00-11:40, its start signed at 09:52: its evaluations open at 11:50.
        QTest::newRow("a save during the lesson") << onRulesDay(7, 0) << onRulesDay(11, 0) << false;
        QTest::newRow("a save just after its end") << onRulesDay(7, 0) << onRulesDay(11, 45) << false;
        QTest::newRow("a save once open") << onRulesDay(7, 0) << onRulesDay(11, 50) << true;
        QTest::newRow("the term's evaluations, late on the demo day") << onRulesDay(23, 0) << QDateTime() << false;
    }
    void evaluationsOpenTenMinutesAfterTheEnd()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, saveAt);
        QFETCH(bool, saved);
        const auto demo = startedAt(start);
        const qint64 me = DemoAccounts::kStudent;
        if (saveAt.isValid()) {
            demo->clock().hold(saveAt);
            const Got got = callOn(*demo, me, kService + "evaluateCurService/saveEvaluate",
                                   {{"stdPlanId", DemoSchool::kEndSignPlan}, {"evaluateLevel", 4}, {"evaluateTagIds", "1"}});
            QCOMPARE(got.ok, saved);
            if (!saved) QVERIFY2(got.message.contains(QStringLiteral("11:50")), qPrintable(got.message));
        }
        // Every evaluation of the student's lessons of the term, the pages read to their end.
        int seen = 0;
        int lessons = 0;
        for (qint64 pageNo = 1;; ++pageNo) {
            const Got page = callOn(*demo, me, kService + "evaluateHisService/getEvaluateListForStd",
                                    {{"stdId", DemoAccounts::kStudentRecordId}, {"termId", DemoSchool::kTermId}, {"pageNo", pageNo},
                                     {"pageSize", 100}});
            QVERIFY2(page.ok, qPrintable(page.message));
            const QJsonObject p = page.data.value("evaluatePage").toObject();
            const QJsonArray rows = p.value("rows").toArray();
            for (const QJsonValue& v : rows) {
                const QJsonObject lesson = v.toObject();
                ++lessons;
                // The demo student's lessons last 100 minutes.
                const QDateTime opens = timeOf(lesson.value("beginTime")).addSecs((100 + 10) * 60);
                for (const QJsonValue& e : listOn(*demo, me, "evaluateHisService/getCourseEvaluateDetail",
                                                  {{"tchPlanId", lesson.value("tchPlanId")}}, "evaluateDetailList")) {
                    ++seen;
                    QVERIFY2(timeOf(e.toObject().value("evaluateTime")) >= opens,
                             qPrintable(lessonKeyOf(lesson) + " evaluated at " + e.toObject().value("evaluateTime").toString()));
                }
            }
            if (rows.isEmpty() || lessons >= idOf(p, "total")) break;
        }
        // The term behind the demo day: more than its first weeks.
        QVERIFY2(lessons > 100, qPrintable(QStringLiteral("the history holds %1 lessons").arg(lessons)));
        QVERIFY2(seen > 10, "the walk read evaluations");
    }

    // 课程表 holds every lesson the histories hold, at the same hours (the student's sign-in of
    // earlier days, of today, and each course's lessons), no lesson to come in a history, and
    // today's sign-in is 课程表's day; on demo days of every kind of weekday, in both terms, and on
    // days the clock reached after the demo day, at night, noon and late evening.
    void timetableAgainstTheHistories_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("then");   // invalid: the clock left running
        QTest::newRow("the demo day at noon") << onRulesDay(12, 0) << QDateTime();
        QTest::newRow("the next day at noon") << onRulesDay(23, 52) << onRulesDay(12, 0).addDays(1);
        QTest::newRow("a week on, in the evening") << onRulesDay(23, 52) << onRulesDay(20, 50).addDays(7);
        for (const auto& [name, start] : demoStartsOfEveryKind()) QTest::newRow(qPrintable(name)) << start << QDateTime();
    }
    void timetableAgainstTheHistories()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, then);
        const auto demo = startedAt(start);
        if (then.isValid()) demo->clock().setNow(then);
        const QDateTime now = demo->clock().now();
        const qint64 me = DemoAccounts::kStudent;
        const qint64 stdId = DemoAccounts::kStudentRecordId;
        // A lesson with its end: every list gives it the same hours.
        const auto keyOf = [](const QJsonObject& o) { return lessonKeyOf(o) + QLatin1Char('|') + o.value("endTime").toString(); };
        QSet<QString> begun, toCome, histories, timetableToday, signInToday;
        for (const QJsonValue& v : listOn(*demo, me, "stdCourseSignService/getStdCourseTerm", {{"stdId", me}, {"termId", DemoSchool::kTermId}},
                                          "stdCourseList")) {
            const QJsonObject o = v.toObject();
            const QDateTime begin = timeOf(o.value("beginTime"));
            (begin <= now ? begun : toCome) << keyOf(o);
            if (begin.date() == now.date()) timetableToday << keyOf(o);
        }
        for (const QJsonValue& v : listOn(*demo, me, "rptCourseSignStdHisService/getStdSignDetailBefore", {{"userId", me}},
                                          "stdSignDetailBeforeList")) {
            histories << keyOf(v.toObject());
        }
        for (const QJsonValue& v : listOn(*demo, me, "rptCourseSignStdCurService/getStdSignDetail", {{"userId", me}, {"stdId", stdId}},
                                          "stdSignDetailList")) {
            signInToday << keyOf(v.toObject());
            if (timeOf(v.toObject().value("beginTime")) <= now) histories << keyOf(v.toObject());
        }
        for (const QJsonValue& c : listOn(*demo, me, "rptCourseSignStdHisService/getStdCourseSum",
                                          {{"userId", me}, {"stdId", stdId}, {"termId", DemoSchool::kTermId}}, "stdCourseSumList")) {
            for (const QJsonValue& v : listOn(*demo, me, "rptCourseSignStdHisService/getStdCourseDetail",
                                              {{"stdId", stdId}, {"termId", DemoSchool::kTermId}, {"courseId", c.toObject().value("courseId")}},
                                              "stdCourseDetailList")) {
                histories << keyOf(v.toObject());
            }
        }
        QVERIFY2(histories.size() > 2, "the walk read the histories");
        QVERIFY2(!signInToday.isEmpty(), "today holds lessons");
        const QStringList faults = timetableAgainstHistories(begun, toCome, histories);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY2(timetableToday == signInToday,
                 qPrintable(QStringLiteral("课程表 today: ") + QStringList(timetableToday.values()).join(',')
                            + QStringLiteral(" / sign-in: ") + QStringList(signInToday.values()).join(',')));
    }
};

} // namespace demoworld::schoolrules

SA_TEST_MAIN(demoworld::schoolrules::TstDemoRules)
#include "tst_demo_rules.moc"
