// The demo's whole term: every school day from the term's first week to the demo day is made from
// the week the days to come follow, so 课程表 shows every past week by the same pattern; the
// school is closed on the holiday notices' days, before the demo day and after it; the server owns
// one register; an evaluation rests on a seat nobody marked away, and a save the register refuses
// is refused.
#include "DemoCalls.h"

#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"
#include "devserver/EvaluationWorld.h"
#include "devserver/LeaveWorld.h"
#include "devserver/LessonRegister.h"

#include <QElapsedTimer>

#include <ctime>
#include <QJsonArray>
#include <QMap>
#include <QTest>

namespace demoterm {
using namespace demoworld;

namespace {
const qint64 kMe = DemoAccounts::kStudent;
const qint64 kTerm = DemoSchool::kTermId;
// A Wednesday in the first term, after the National Day week.
const QDate kDemoDay(2026, 12, 16);

// The student's 课程表 of the term, by day: course ids in the order of the day.
QMap<QDate, QList<qint64>> timetable(DevServer& demo)
{
    QMap<QDate, QList<qint64>> out;
    for (const QJsonValue& v :
         listOn(demo, kMe, "stdCourseSignService/getStdCourseTerm", {{"stdId", kMe}, {"termId", kTerm}}, "stdCourseList")) {
        out[timeOf(v.toObject().value("beginTime")).date()] << v.toObject().value("courseId").toInteger();
    }
    return out;
}
} // namespace

class TstDemoTerm : public QObject {
    Q_OBJECT

private slots:
    // Every day of the term up to the demo day holds the lessons its weekday holds in the week to
    // come: the same courses as the same weekday a week later, or none when the school is closed
    // or on a weekend.
    void pastWeeksFollowTheWeek()
    {
        const auto demo = startedAt(QDateTime(kDemoDay, QTime(12, 0)));
        const QMap<QDate, QList<qint64>> days = timetable(*demo);
        const DemoSchool::Term term = DemoSchool::currentTerm(kDemoDay);
        int schoolDays = 0;
        for (QDate d = term.begin; d < kDemoDay; d = d.addDays(1)) {
            const QString what = d.toString(Qt::ISODate);
            if (DemoSchool::schoolClosed(d) || DemoSchool::weekend(d)) {
                QVERIFY2(days.value(d).isEmpty(), qPrintable(what + " is a closed day or a weekend with lessons"));
                continue;
            }
            ++schoolDays;
            QList<qint64> pattern;
            for (const DemoSchool::WeeklyLesson& w : DemoSchool::studentWeekOn(d, kDemoDay)) pattern << w.courseId;
            QVERIFY2(!pattern.isEmpty(), qPrintable(what));
            QCOMPARE(days.value(d), pattern);
            // The week to come shows the same weekday alike.
            const QDate ahead = kDemoDay.addDays(((d.dayOfWeek() - kDemoDay.dayOfWeek()) + 7) % 7 + 7);
            if (!DemoSchool::schoolClosed(ahead)) QCOMPARE(days.value(ahead), pattern);
        }
        QVERIFY2(schoolDays > 55, qPrintable(QString::number(schoolDays)));
        // The first week of the term has lessons, and so does week 12.
        QVERIFY(!days.value(term.begin).isEmpty());
        QVERIFY(!days.value(term.begin.addDays(7 * 11 + 1)).isEmpty());
    }

    // The school is closed on the holiday notices' days, the National Day week and 12-31 to 01-02:
    // no lesson in the register or 课程表, and a server started on 12-30 at 23:50 makes none on
    // 12-31 when its clock passes midnight, nor on 01-01 and 01-02.
    void closedDaysHoldNoLesson()
    {
        const QDateTime start(QDate(2026, 12, 30), QTime(23, 50));
        const auto demo = startedAt(start);
        const auto reg = LessonRegister::of(*demo);
        for (QDate d(2026, 10, 1); d <= QDate(2026, 10, 7); d = d.addDays(1)) {
            QVERIFY2(reg->lessonsOf(DemoAccounts::kClassId, d).isEmpty(), qPrintable(d.toString(Qt::ISODate)));
        }
        QVERIFY(!reg->lessonsOf(DemoAccounts::kClassId, QDate(2026, 9, 30)).isEmpty());
        QVERIFY(!reg->lessonsOf(DemoAccounts::kClassId, QDate(2026, 10, 8)).isEmpty());
        // 01-03 is a Sunday, which holds no lesson either: 01-04, a Monday, is the first school day.
        for (const QDate& d : {QDate(2026, 12, 31), QDate(2027, 1, 1), QDate(2027, 1, 2), QDate(2027, 1, 4)}) {
            demo->clock().setNow(QDateTime(d, QTime(9, 0)));
            const QMap<QDate, QList<qint64>> days = timetable(*demo);
            reg->reach(d);
            const bool closed = d < QDate(2027, 1, 4);
            QCOMPARE(reg->lessons().last().day == d, !closed);
            for (qint64 classId : {DemoAccounts::kClassId, qint64(303)}) {
                QCOMPARE(reg->lessonsOf(classId, d).isEmpty(), closed);
            }
            QCOMPARE(days.value(d).isEmpty(), closed);
        }
        // The student's sign list of a closed day is empty.
        demo->clock().setNow(QDateTime(QDate(2027, 1, 1), QTime(9, 0)));
        QVERIFY(listOn(*demo, kMe, "rptCourseSignStdCurService/getStdSignDetail",
                       {{"userId", kMe}, {"stdId", DemoAccounts::kStudentRecordId}}, "stdSignDetailList")
                    .isEmpty());
    }

    // The server owns one register, made once: the worlds and the leave world read the one the
    // server holds, and a fresh one takes its place for the worlds installed after it.
    void oneRegister()
    {
        DevServer demo;
        QVERIFY(seedAt(demo, QDateTime(kDemoDay, QTime(12, 0))));
        const auto held = LessonRegister::of(demo);
        QCOMPARE(LessonRegister::of(demo).get(), held.get());
        LeaveWorld::install(demo);
        QCOMPARE(LessonRegister::of(demo).get(), held.get());
        const std::shared_ptr<LessonRegister> fresh = LessonRegister::fresh(demo);
        QVERIFY(fresh.get() != held.get());
        QCOMPARE(LessonRegister::of(demo).get(), fresh.get());
    }

    // An evaluation rests on a seat nobody marked away: a save on a lesson a teacher marked the
    // student 请假 or 未签到 is refused with a clear text and records nothing, and an evaluation
    // made before such a mark no longer counts.
    void evaluationsOnlyOfThoseThere_data()
    {
        QTest::addColumn<qint64>("state");
        QTest::newRow("leave") << qint64(4);
        QTest::newRow("not signed") << qint64(0);
    }
    void evaluationsOnlyOfThoseThere()
    {
        QFETCH(qint64, state);
        DevServer demo;
        QVERIFY(seedAt(demo, QDateTime(kDemoDay, QTime(12, 0))));
        QVERIFY(demo.listen() != 0);
        const auto reg = LessonRegister::of(demo);
        const auto evaluations = demo.world<EvaluationWorld>();
        QVERIFY(evaluations);
        const qint64 plan = DemoSchool::kStartSignPlan;   // 高等数学 08:00, over and open to evaluate
        QVERIFY(reg->change(plan, [&](LessonRegister::Seat& s) {
            s.setState = state;
            s.stateBy = DemoAccounts::kTeacher;
        }));
        const Got saved = callOn(demo, kMe, kService + "evaluateCurService/saveEvaluate",
                                 {{"stdPlanId", plan}, {"evaluateLevel", 5}, {"evaluateTagIds", "1,2"}});
        QVERIFY(!saved.ok);
        QCOMPARE(saved.message, QStringLiteral("未出勤的课程不能评教"));
        QVERIFY(!reg->seat(plan)->evaluation);

        // A classmate's evaluation of a lesson, then the classmate marked away: it counts no more.
        const auto lessonId = reg->lessonOfPlan(DemoSchool::kEndSignPlan);
        QVERIFY(lessonId);
        const LessonRegister::TermLesson english = *reg->lesson(*lessonId);
        qint64 rated = 0;   // the first to evaluate it, at 11:50
        QDateTime first;
        for (const LessonRegister::Seat& s : english.seats) {
            if (s.evaluation && (!first.isValid() || s.evaluation->time < first)) {
                first = s.evaluation->time;
                rated = s.planId;
            }
        }
        QVERIFY(rated);
        const int before = int(evaluations->lesson(english.id)->evaluations.size());
        QVERIFY(reg->change(rated, [&](LessonRegister::Seat& s) { s.setState = state; }));
        demo.clock().setNow(demo.clock().now().addSecs(1));
        callOn(demo, kMe, kService + "evaluateCurService/getCourseEvaluateSum", {{"tchPlanId", english.id}});
        QCOMPARE(int(evaluations->lesson(english.id)->evaluations.size()), before - 1);
    }

    // The history and report routes answer the whole term in a few ms: each handler timed on its
    // own (mean of 20 reads after one to warm up), the figures docs/benchmarks.md gives.
    void reportsAnswerQuickly_data()
    {
        QTest::addColumn<qint64>("user");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("params");
        QTest::addColumn<QString>("list");   // the reply's list, which must hold rows
        const qint64 tch = DemoAccounts::kTeacherRecordId;
        QTest::newRow("student's history") << kMe << "rptCourseSignStdHisService/getStdSignDetailBefore"
                                           << QJsonObject{{"userId", kMe}} << "stdSignDetailBeforeList";
        QTest::newRow("teacher's ranges") << DemoAccounts::kTeacher << "rptCourseSignTchHisService/getTchCourseRangeSum"
                                          << QJsonObject{{"tchId", tch}, {"termId", kTerm}} << "tchCourseRangeSumList";
        QTest::newRow("teacher's lessons of 高等数学")
            << DemoAccounts::kTeacher << "rptCourseSignTchHisService/getTchCourseRangeTermNumSum"
            << QJsonObject{{"tchId", tch}, {"termId", kTerm}, {"courseId", 301}, {"classRangeId", "R301"}, {"signStatus", 9}}
            << "tchCourseRangeTermNumSumList";
    }
    void reportsAnswerQuickly()
    {
        QFETCH(qint64, user);
        QFETCH(QString, path);
        QFETCH(QJsonObject, params);
        QFETCH(QString, list);
        DevServer demo;
        QVERIFY(seedAt(demo, QDateTime(kDemoDay, QTime(21, 0))));
        const DevServer::Handler h = demo.handler(kService + path);
        QVERIFY2(h, qPrintable(path));
        DevRequest r;
        r.path = kService + path;
        r.userId = user;
        r.params = params;
        // What is timed is the answer itself: the term's rows, the same at every read (a refusal is
        // fast and would say nothing).
        const DevReply first = h(r);
        QVERIFY2(first.code == 200 && first.data && first.data->isObject(), qPrintable(first.message));
        QVERIFY2(!first.data->toObject().value(list).toArray().isEmpty(), qPrintable(path + QStringLiteral(": no rows")));
        QList<DevReply> replies;
        replies.reserve(20);
        // The thread's own processor time, not the wall's: beside a load on every core (the
        // suites run so) this thread waits for a core as long as the others please, and that
        // wait says nothing of the answer's cost.
        const auto threadNs = [] {
            timespec ts{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
            return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
        };
        const qint64 started = threadNs();
        for (int i = 0; i < 20; ++i) replies << h(r);
        const double ms = (threadNs() - started) / 20.0 / 1e6;
        for (const DevReply& reply : std::as_const(replies)) {
            QCOMPARE(reply.code, first.code);
            QVERIFY(reply.data && *reply.data == *first.data);
        }
        qInfo().noquote() << path << QString::number(ms, 'f', 2) << "ms";
        QVERIFY2(ms < 50, qPrintable(QString::number(ms)));
    }
};

} // namespace demoterm

SA_TEST_MAIN(demoterm::TstDemoTerm)
#include "tst_demo_term.moc"
