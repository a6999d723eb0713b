// The school's calendar as every route tells it: a day the school is closed holds nothing (no
// lesson, no night check, no activity), the school week runs Monday to Friday (a weekend holds no
// lesson, the demo day excepted), and nobody is due in two places at once (no activity meets a
// lesson of a student signed up for it, no night check meets an activity its students are due at,
// and nobody signs an activity and a night check that meet).
#include "DemoCalls.h"

#include "devserver/ActivityWorld.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/LessonRegister.h"
#include "devserver/Whereabouts.h"

#include <QJsonArray>
#include <QSet>
#include <QTest>

namespace demoworld {

namespace {
const qint64 kCalendarTerm = 31;

// The lessons of a student's class on `day`: the register's for a day it holds, else the week's.
QList<QPair<QDateTime, QDateTime>> lessonHours(const LessonRegister& reg, qint64 classId, const QDate& day)
{
    QList<QPair<QDateTime, QDateTime>> out;
    if (day <= reg.reached()) {
        for (const LessonRegister::TermLesson& l : reg.lessonsOf(classId, day)) out.append({l.beginAt(), l.endAt()});
        return out;
    }
    for (const DemoSchool::ClassLesson& l : DemoSchool::weekLessons(day, reg.demoDay(), reg.fixtureDir())) {
        if (l.classIds.contains(classId)) out.append({QDateTime(day, l.begin), QDateTime(day, l.end)});
    }
    return out;
}
// The demo student's entry in a check.
qint64 ownEntry(const DormCheckWorld& dorm, qint64 rpt)
{
    for (const DormCheckWorld::Entry& e : dorm.entriesOf(rpt)) {
        if (e.userId == DemoAccounts::kStudent) return e.signDorId;
    }
    return 0;
}
} // namespace

class TstDemoCalendar : public QObject {
    Q_OBJECT

private slots:
    // Started on 12-30 at 23:50 and run on across midnight into the closed days 12-31 .. 01-02:
    // 查寝 holds no check on them, for the student, the teacher and the counselor alike (none
    // seeded, none made for the new evenings, none published); no activity stands on them; the
    // first school day after them has its checks again.
    void closedDaysHoldNothing()
    {
        const auto demo = startedAt(QDateTime(QDate(2026, 12, 30), QTime(23, 50)));
        const QList<QDate> closed{QDate(2026, 12, 31), QDate(2027, 1, 1), QDate(2027, 1, 2)};
        for (const QDate& d : closed) QVERIFY(DemoSchool::schoolClosed(d));
        const auto checkDay = [&](const QJsonObject& row) {
            const QString day = row.value(QStringLiteral("signDorDate")).toString();
            return QDate::fromString(day.left(10), Qt::ISODate);
        };
        for (const QDate& d : closed) {
            for (const QTime& t : {QTime(0, 10), QTime(21, 35), QTime(23, 55)}) {
                demo->clock().setNow(QDateTime(d, t));
                const QString at = QDateTime(d, t).toString(QStringLiteral("MM-dd HH:mm"));
                const QJsonArray today = listOn(*demo, DemoAccounts::kStudent, "SignDormitoryService/getStdSignDormitoryList",
                                                {{"userId", DemoAccounts::kStudent}}, "stdSignDorList");
                QVERIFY2(today.isEmpty(), qPrintable(at + ": the student's checks of the day hold " + QString::number(today.size())));
                for (const QJsonValue& v : listOn(*demo, DemoAccounts::kStudent, "SignDormitoryService/getStdSignDormitoryHisList",
                                                  {{"userId", DemoAccounts::kStudent}}, "stdSignDorHisList")) {
                    QVERIFY2(!closed.contains(checkDay(v.toObject())),
                             qPrintable(at + ": the student's history holds check " + v.toObject().value("rptSignDorId").toVariant().toString()));
                }
                for (qint64 staff : {DemoAccounts::kTeacher, DemoAccounts::kCounselor}) {
                    const Got got = callOn(*demo, staff, kDorm + "getSignDormitoryList",
                                           {{"pageNo", 1}, {"pageSize", 100}, {"queryPara", QJsonObject{{"userId", staff}}}});
                    QVERIFY2(got.ok, qPrintable(got.message));
                    for (const QJsonValue& v : got.data.value("signDorPageList").toObject().value("rows").toArray()) {
                        QVERIFY2(!closed.contains(checkDay(v.toObject())),
                                 qPrintable(QStringLiteral("%1: staff %2 lists check %3").arg(at).arg(staff).arg(
                                     v.toObject().value("rptSignDorId").toVariant().toString())));
                    }
                }
            }
        }
        // Publishing a check onto a closed day is refused, and nothing stands there after it.
        const QString day = QStringLiteral("2027-01-02");
        const Got published = callOn(*demo, DemoAccounts::kTeacher, kDorm + "publishSignDormitory",
                                     {{"userId", DemoAccounts::kTeacher}, {"signDate", day}, {"beginTime", day + " 23:57:00"},
                                      {"endTime", day + " 23:59:00"}, {"classList", QJsonArray{303}}, {"rangName", "计科2301"}});
        QVERIFY(!published.ok);
        QCOMPARE(published.message, QStringLiteral("放假期间不安排查寝"));
        // No activity begins, ends or runs on a closed day.
        const auto activities = demo->world<ActivityWorld>();
        QVERIFY(activities);
        for (const ActivityWorld::Activity& a : activities->activities()) {
            for (QDate d = a.begin.date(); d <= a.end.date(); d = d.addDays(1)) {
                QVERIFY2(!DemoSchool::schoolClosed(d), qPrintable(a.name + " on " + d.toString(Qt::ISODate)));
            }
        }
        // The first school day after them holds its evening again.
        demo->clock().setNow(QDateTime(QDate(2027, 1, 4), QTime(21, 35)));
        QVERIFY(!listOn(*demo, DemoAccounts::kStudent, "SignDormitoryService/getStdSignDormitoryList",
                        {{"userId", DemoAccounts::kStudent}}, "stdSignDorList")
                     .isEmpty());
    }

    // The school week is Monday to Friday: across the whole term, the register's days and those
    // 课程表 plans hold no lesson on a Saturday or a Sunday, whatever weekday the demo started on,
    // except the demo day itself, which holds its five lessons on every date (so a demo started
    // on a weekend has a school day to show, and the school day before it its 线性代数). A weekend
    // the clock runs into holds none either.
    void noLessonOnAWeekend_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("later");
        QTest::newRow("a Wednesday, on into the weekend") << QDateTime(QDate(2026, 12, 16), QTime(12, 0))
                                                           << QDateTime(QDate(2026, 12, 20), QTime(21, 35));
        QTest::newRow("a Monday") << QDateTime(QDate(2026, 12, 14), QTime(9, 0)) << QDateTime(QDate(2026, 12, 14), QTime(9, 0));
        QTest::newRow("a Friday night, on into Saturday") << QDateTime(QDate(2026, 12, 18), QTime(23, 50))
                                                          << QDateTime(QDate(2026, 12, 19), QTime(12, 0));
        QTest::newRow("a Saturday") << QDateTime(QDate(2026, 12, 19), QTime(12, 0)) << QDateTime(QDate(2026, 12, 21), QTime(9, 0));
        QTest::newRow("a Sunday") << QDateTime(QDate(2026, 12, 20), QTime(2, 0)) << QDateTime(QDate(2026, 12, 20), QTime(2, 0));
    }
    void noLessonOnAWeekend()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, later);
        const auto demo = startedAt(start);
        demo->clock().setNow(later);
        const auto reg = LessonRegister::of(*demo);
        reg->reach(later.date());
        const QDate demoDay = reg->demoDay();
        int weekdays = 0;
        for (const LessonRegister::TermLesson& l : reg->lessons()) {
            if (l.day == demoDay) continue;
            QVERIFY2(!DemoSchool::weekend(l.day), qPrintable(QStringLiteral("lesson %1 on %2").arg(l.id).arg(l.day.toString(Qt::ISODate))));
            ++weekdays;
        }
        QVERIFY(weekdays > 0);
        int weekendOfDemoDay = 0;
        for (const QJsonValue& v : listOn(*demo, DemoAccounts::kStudent, "stdCourseSignService/getStdCourseTerm",
                                          {{"stdId", DemoAccounts::kStudent}, {"termId", kCalendarTerm}}, "stdCourseList")) {
            const QDate day = timeOf(v.toObject().value("beginTime")).date();
            if (day == demoDay) {
                weekendOfDemoDay += DemoSchool::weekend(day);
                continue;
            }
            QVERIFY2(!DemoSchool::weekend(day), qPrintable(QStringLiteral("课程表: %1 %2").arg(v.toObject().value("courseName").toString(),
                                                                                            v.toObject().value("beginTime").toString())));
        }
        // The demo day keeps its five lessons on a weekend too, and the school day before it 线性代数.
        QCOMPARE(reg->lessonsOf(DemoAccounts::kClassId, demoDay).size(), 5);
        QCOMPARE(weekendOfDemoDay, DemoSchool::weekend(demoDay) ? 5 : 0);
        const QList<LessonRegister::TermLesson> before = reg->lessonsOf(DemoAccounts::kClassId, DemoSchool::schoolDayBefore(demoDay));
        QCOMPARE(before.size(), 1);
        QCOMPARE(before.first().courseId, qint64(303));
        QVERIFY(!DemoSchool::weekend(before.first().day));
    }

    // A clock that jumps far (here five weeks, over the New Year's days) leaves no week empty: the
    // register makes every day it passes, so each school day in between holds the demo student's
    // lessons in the register, in his sign history and in 课程表, and a day the register says it
    // holds has its lessons.
    void aJumpLeavesNoEmptyWeek()
    {
        const QDateTime start(QDate(2026, 12, 16), QTime(12, 0));
        const auto demo = startedAt(start);
        const QDateTime later(QDate(2027, 1, 22), QTime(12, 0));
        demo->clock().setNow(later);
        const auto reg = LessonRegister::of(*demo);
        QSet<QDate> timetabled;
        for (const QJsonValue& v : listOn(*demo, DemoAccounts::kStudent, "stdCourseSignService/getStdCourseTerm",
                                          {{"stdId", DemoAccounts::kStudent}, {"termId", kCalendarTerm}}, "stdCourseList")) {
            timetabled << timeOf(v.toObject().value("beginTime")).date();
        }
        for (QDate d = start.date().addDays(1); d <= later.date(); d = d.addDays(1)) {
            const bool schoolDay = !DemoSchool::weekend(d) && !DemoSchool::schoolClosed(d);
            QVERIFY2(reg->holds(d), qPrintable(d.toString(Qt::ISODate)));
            QCOMPARE(reg->lessonsOf(DemoAccounts::kClassId, d).isEmpty(), !schoolDay);
            QVERIFY2(timetabled.contains(d) == schoolDay, qPrintable(QStringLiteral("课程表 on %1").arg(d.toString(Qt::ISODate))));
        }
    }

    // One place at a time: whatever weekday the demo starts on, no activity meets a lesson of a
    // student signed up for it: one held within a day meets none from its begin to its end, one
    // that runs over days (attended at its start and its end) neither begins nor ends inside one;
    // and no two activities held within a day that share a signer meet each other.
    void noActivityMeetsItsSignersLessons_data()
    {
        QTest::addColumn<QDateTime>("start");
        for (const QDate& d : {QDate(2026, 12, 14), QDate(2026, 12, 16), QDate(2026, 12, 18), QDate(2026, 12, 19), QDate(2026, 12, 20),
                               QDate(2026, 11, 4), QDate(2026, 12, 30)}) {
            QTest::newRow(qPrintable(d.toString(QStringLiteral("yyyy-MM-dd ddd")))) << QDateTime(d, QTime(12, 0));
        }
    }
    void noActivityMeetsItsSignersLessons()
    {
        QFETCH(QDateTime, start);
        const auto demo = startedAt(start);
        const auto reg = LessonRegister::of(*demo);
        const auto world = demo->world<ActivityWorld>();
        QVERIFY(world);
        QHash<qint64, QSet<qint64>> signersOf;   // activity -> students signed up
        QHash<qint64, ActivityWorld::Activity> byId;
        for (const ActivityWorld::Activity& a : world->activities()) {
            byId.insert(a.activityId, a);
            for (const ActivityWorld::Role& r : a.roles) {
                for (auto it = r.signUps.cbegin(); it != r.signUps.cend(); ++it) signersOf[a.activityId] << it.key();
            }
        }
        QVERIFY(!signersOf.isEmpty());
        int checked = 0;
        for (auto it = signersOf.cbegin(); it != signersOf.cend(); ++it) {
            const ActivityWorld::Activity& a = byId.value(it.key());
            const bool withinDay = a.begin.date() == a.end.date();
            for (qint64 stdId : it.value()) {
                const std::optional<DemoSchool::Student> st = DemoSchool::studentOfRecord(stdId, demo->fixtureDir());
                QVERIFY(st);
                for (QDate d = a.begin.date(); d <= a.end.date(); d = d.addDays(1)) {
                    for (const auto& [b, e] : lessonHours(*reg, st->classId, d)) {
                        const auto inside = [&](const QDateTime& t) { return b <= t && t <= e; };
                        const bool meets = withinDay ? (b < a.end && a.begin < e) : (inside(a.begin) || inside(a.end));
                        QVERIFY2(!meets, qPrintable(QStringLiteral("%1 %2 - %3 meets a lesson of %4 at %5 - %6")
                                                        .arg(a.name, a.begin.toString(kTimeFormat), a.end.toString(kTimeFormat), st->name,
                                                             b.toString(kTimeFormat), e.time().toString())));
                        ++checked;
                    }
                }
            }
            if (!withinDay) continue;
            for (auto other = signersOf.cbegin(); other != signersOf.cend(); ++other) {
                const ActivityWorld::Activity& o = byId.value(other.key());
                if (o.activityId == a.activityId || o.begin.date() != o.end.date() || !it.value().intersects(other.value())) continue;
                QVERIFY2(!(o.begin < a.end && a.begin < o.end), qPrintable(a.name + " meets " + o.name));
            }
        }
        Q_UNUSED(checked);
    }

    // One place at a time, for a night check and an activity held within a day: a check published
    // over the activity before the student signs up for it stands, but once he is signed up no
    // check (new or changed) is published over it; and of the two he signs only the first, in
    // either order, the other route refusing with the place he signed, its sign left unrecorded.
    void oneSignAtATime_data()
    {
        QTest::addColumn<bool>("activityFirst");
        QTest::newRow("the activity signed first") << true;
        QTest::newRow("the check signed first") << false;
    }
    void oneSignAtATime()
    {
        QFETCH(bool, activityFirst);
        const QDateTime start(QDate(2026, 12, 14), QTime(12, 0));
        const auto demo = startedAt(start);
        const auto activities = demo->world<ActivityWorld>();
        const auto dorm = demo->world<DormCheckWorld>();
        QVERIFY(activities && dorm);
        const qint64 me = DemoAccounts::kStudent;
        const qint64 mine = DemoAccounts::kStudentRecordId;

        // An activity of one day, days ahead, that nobody of the student's class has joined and he
        // may: the evening ones open for sign-up two days after the demo day.
        const QDateTime now(start.date().addDays(2), QTime(12, 0));
        demo->clock().setNow(now);
        const auto ofTheClass = [&](const ActivityWorld::Role& r) {
            for (auto it = r.signUps.cbegin(); it != r.signUps.cend(); ++it) {
                const auto st = DemoSchool::studentOfRecord(it.key(), demo->fixtureDir());
                if (!st || st->classId == DemoAccounts::kClassId) return true;
            }
            return false;
        };
        std::optional<ActivityWorld::Activity> chosen;
        for (const ActivityWorld::Activity& a : activities->activities()) {
            if (a.begin.date() != a.end.date() || a.begin < now.addDays(1) || a.revoked || a.isMust != 0 || a.roles.isEmpty()) continue;
            const ActivityWorld::Role& everyone = a.roles.first();
            if (std::none_of(a.roles.cbegin(), a.roles.cend(), ofTheClass) && everyone.classRangeId == 0
                && everyone.enrollBegin < now && now < everyone.enrollEnd) {
                chosen = a;
                break;
            }
        }
        QVERIFY(chosen);
        const ActivityWorld::Activity a = *chosen;
        const qint64 role = a.roles.first().actRoleId;
        const QDate day = a.begin.date();
        const auto window = [](const QDateTime& b, const QDateTime& e) {
            return b.toString(QStringLiteral("MM-dd HH:mm")) + QLatin1Char('-') + e.toString(QStringLiteral("HH:mm"));
        };
        const auto publish = [&](qint64 by, int fromMinute, int toMinute) {
            return callOn(*demo, by, kDorm + "publishSignDormitory",
                          {{"userId", by}, {"signDate", day.toString(Qt::ISODate)},
                           {"beginTime", a.begin.addSecs(60 * fromMinute).toString(kTimeFormat)},
                           {"endTime", a.begin.addSecs(60 * toMinute).toString(kTimeFormat)},
                           {"classList", QJsonArray{DemoAccounts::kClassId}}, {"rangName", "软件2301"}});
        };

        // Published while nobody of the class is due at the activity: it stands.
        const Got first = publish(DemoAccounts::kTeacher, 40, 70);
        QVERIFY2(first.ok, qPrintable(first.message));
        const qint64 rpt = dorm->checkIds().last();
        const DormCheckWorld::Check check = dorm->check(rpt);
        const Got joined = callOn(*demo, me, kService + "activityService/stdEnrollAct",
                                  {{"stdId", mine}, {"userId", me}, {"actRoleId", role}, {"stdResume", ""}});
        QVERIFY2(joined.ok, qPrintable(joined.message));

        // Now the student is due there: no check over its hours, published or changed.
        const QString overActivity = QStringLiteral("查寝时间与活动“%1”时间冲突").arg(a.name);
        const int checks = int(dorm->checkIds().size());
        const Got second = publish(DemoAccounts::kCounselor, 80, 100);
        QVERIFY(!second.ok);
        QCOMPARE(second.message, overActivity);
        QCOMPARE(int(dorm->checkIds().size()), checks);
        const Got moved = callOn(*demo, DemoAccounts::kTeacher, kDorm + "updateSignDormitory",
                                 {{"userId", DemoAccounts::kTeacher}, {"rptSignDorId", rpt}, {"signDate", day.toString(Qt::ISODate)},
                                  {"beginTime", a.begin.addSecs(60 * 50).toString(kTimeFormat)},
                                  {"endTime", a.begin.addSecs(60 * 80).toString(kTimeFormat)},
                                  {"classList", QJsonArray{DemoAccounts::kClassId}}, {"rangName", "软件2301"}});
        QVERIFY(!moved.ok);
        QCOMPARE(moved.message, overActivity);
        QCOMPARE(dorm->check(rpt).begin, check.begin);

        // The student's entry in the check.
        qint64 entry = 0;
        for (const DormCheckWorld::Entry& e : dorm->entriesOf(rpt)) {
            if (e.userId == me) entry = e.signDorId;
        }
        QVERIFY(entry != 0);
        const auto signCheck = [&]() -> Got {
            const Got served = callOn(*demo, me, kDorm + "getRandomQuestion", {{"userId", me}, {"signDorId", entry}});
            if (!served.ok) return served;
            QJsonArray answers;
            for (const QJsonValue& v : served.data.value("questionList").toArray()) {
                const qint64 id = v.toObject().value("questionId").toInteger();
                // The question held by name: a loop over a member of the returned optional would
                // read it after the optional is gone.
                const std::optional<DormCheckWorld::Question> q = dorm->question(id);
                if (!q) return Got{false, 0, QStringLiteral("no question %1").arg(id), {}};
                QStringList right;
                for (qint64 option : q->right) right << QString::number(option);
                answers.append(QJsonObject{{"questionId", id}, {"answer", right.join(QLatin1Char(','))}});
            }
            return callOn(*demo, me, kDorm + "answerQuestion", {{"userId", me}, {"signDorId", entry}, {"answerList", answers}});
        };
        const auto signActivity = [&](qint64 type) -> Got {
            const QJsonObject params{{"stdId", mine}, {"userId", me}, {"actRoleId", role}, {"signType", type}};
            const Got served = callOn(*demo, me, kService + "activityService/getRandomQuestion", params);
            if (!served.ok) return served;
            QJsonArray answers;
            for (const QJsonValue& v : served.data.value("questionList").toArray()) {
                const qint64 id = v.toObject().value("questionId").toInteger();
                const std::optional<ActivityWorld::Question> q = ActivityWorld::question(id);
                if (!q) return Got{false, 0, QStringLiteral("no question %1").arg(id), {}};
                QStringList right;
                for (qint64 option : q->right) right << QString::number(option);
                answers.append(QJsonObject{{"questionId", id}, {"answer", right.join(QLatin1Char(','))}});
            }
            QJsonObject answer = params;
            answer.insert("answerList", answers);
            return callOn(*demo, me, kService + "activityService/answerQuestion", answer);
        };
        const auto activitySigns = [&] {
            const QList<ActivityWorld::Sign> all = activities->signs();
            return std::count_if(all.cbegin(), all.cend(), [&](const ActivityWorld::Sign& s) { return s.stdId == mine && s.actRoleId == role; });
        };

        if (activityFirst) {
            demo->clock().setNow(a.begin.addSecs(300));
            const Got signedIn = signActivity(1);
            QVERIFY2(signedIn.ok && signedIn.data.value("isCorrect").toString() == "1", qPrintable(signedIn.message));
            demo->clock().setNow(check.begin.addSecs(300));
            const Got refused = signCheck();
            QVERIFY(!refused.ok);
            QCOMPARE(refused.message, QStringLiteral("您已在活动“%1”（%2）签到，同一时间只能在一处签到").arg(a.name, window(a.begin, a.end)));
            const Got answered = callOn(*demo, me, kDorm + "answerQuestion", {{"userId", me}, {"signDorId", entry}, {"answerList", QJsonArray{}}});
            QCOMPARE(answered.message, refused.message);
            QCOMPARE(dorm->entry(entry).signs.size(), 0);
        } else {
            demo->clock().setNow(check.begin.addSecs(300));
            const Got signedIn = signCheck();
            QVERIFY2(signedIn.ok && signedIn.data.value("isCorrect").toInteger() == 1, qPrintable(signedIn.message));
            demo->clock().setNow(a.end.addSecs(-600));
            const Got refused = signActivity(2);
            QVERIFY(!refused.ok);
            QCOMPARE(refused.message, QStringLiteral("您已在查寝（%1）签到，同一时间只能在一处签到").arg(window(check.begin, check.end)));
            QCOMPARE(activitySigns(), 0);
        }
    }

    // A rule about a day holds for any day of the term, not only the days the register has made:
    // no check is published or moved over a lesson of its classes on a day still to come (the
    // lessons the week's pattern will make), and a window across midnight is held to both of its
    // days (their lessons, and a closed day after midnight). Refused, nothing stands or moves; an
    // edit refused at 23:50 leaves no check over the new day's lessons after midnight.
    void noCheckOverALessonOfAnyDay_data()
    {
        QTest::addColumn<QDateTime>("clock");
        QTest::addColumn<qint64>("by");
        QTest::addColumn<qint64>("edited");   // 0: published
        QTest::addColumn<qint64>("classId");
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("refusal");
        const QString overLesson = QStringLiteral("查寝时间与上课时间冲突");
        const QDate wed(2026, 12, 16), thu(2026, 12, 17);
        const QDateTime noon(wed, QTime(12, 0));
        const qint64 teacher = DemoAccounts::kTeacher;
        // Thursday holds 高等数学 at 08:00 and 大学物理 at 14:00 for 软件2301 and 软件2302.
        QTest::newRow("tomorrow over 大学物理, published") << noon << teacher << qint64(0) << qint64(302) << QDateTime(thu, QTime(14, 0))
                                                       << QDateTime(thu, QTime(15, 0)) << overLesson;
        QTest::newRow("tonight's check moved onto tomorrow's day") << noon << teacher << DormCheckWorld::kLaterCheck << DemoAccounts::kClassId
                                                                   << QDateTime(thu, QTime(8, 0)) << QDateTime(thu, QTime(17, 0)) << overLesson;
        // -1: the publisher's check of the next evening, published at 18:00.
        QTest::newRow("moved at 23:50 onto the next morning") << QDateTime(wed, QTime(23, 50)) << DemoAccounts::kCounselor
                                                              << qint64(-1) << DemoAccounts::kClassId
                                                              << QDateTime(thu, QTime(7, 50)) << QDateTime(thu, QTime(8, 30)) << overLesson;
        QTest::newRow("overnight into tomorrow's first lesson") << noon << teacher << qint64(0) << DemoAccounts::kClassId
                                                                << QDateTime(wed, QTime(23, 40)) << QDateTime(thu, QTime(8, 10)) << overLesson;
        QTest::newRow("across midnight into a closed day") << QDateTime(QDate(2026, 12, 30), QTime(12, 0)) << teacher << qint64(0) << qint64(303)
                                                           << QDateTime(QDate(2026, 12, 30), QTime(23, 40))
                                                           << QDateTime(QDate(2026, 12, 31), QTime(0, 20)) << QStringLiteral("放假期间不安排查寝");
    }
    void noCheckOverALessonOfAnyDay()
    {
        QFETCH(QDateTime, clock);
        QFETCH(qint64, by);
        QFETCH(qint64, edited);
        QFETCH(qint64, classId);
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QFETCH(QString, refusal);
        const auto demo = startedAt(clock);
        const auto dorm = demo->world<DormCheckWorld>();
        QVERIFY(dorm);
        const QList<qint64> before = dorm->checkIds();
        for (qint64 rpt : before) {
            const DormCheckWorld::Check c = dorm->check(rpt);
            if (edited < 0 && c.staffUserId == by && c.begin.date() == begin.date()) edited = rpt;
        }
        QVERIFY(edited >= 0);
        const std::optional<DormCheckWorld::Check> old = edited ? std::optional(dorm->check(edited)) : std::nullopt;
        QJsonObject params{{"userId", by}, {"signDate", begin.date().toString(Qt::ISODate)}, {"beginTime", begin.toString(kTimeFormat)},
                           {"endTime", end.toString(kTimeFormat)}, {"classList", QJsonArray{classId}},
                           {"rangName", DemoSchool::className(classId)}};
        if (edited) params.insert("rptSignDorId", edited);
        const Got got = callOn(*demo, by, kDorm + (edited ? "updateSignDormitory" : "publishSignDormitory"), params);
        QVERIFY2(!got.ok, "accepted");
        QCOMPARE(got.message, refusal);
        QCOMPARE(dorm->checkIds(), before);
        if (old) {
            QCOMPARE(dorm->check(edited).begin, old->begin);
            QCOMPARE(dorm->check(edited).end, old->end);
        }
        // Run on past the window: no check of the class stands over a lesson of its days.
        demo->clock().setNow(end.addSecs(3600));
        const auto reg = LessonRegister::of(*demo);
        for (qint64 rpt : dorm->checkIds()) {
            const DormCheckWorld::Check c = dorm->check(rpt);
            for (QDate d = c.begin.date(); d <= c.end.date(); d = d.addDays(1)) {
                for (qint64 id : c.classIds) {
                    for (const LessonRegister::TermLesson& l : reg->lessonsOf(id, d)) {
                        QVERIFY2(!Whereabouts::meets(c.begin, c.end, l.beginAt(), l.endAt()),
                                 qPrintable(QStringLiteral("check %1 over lesson %2").arg(rpt).arg(l.id)));
                    }
                }
            }
        }
    }

    // Every evening's checks are published the evening before, the counselor's at 18:00 and the
    // teacher's at 18:05: the seeded evenings (tonight's three, the four before) as the evenings
    // the clock makes later.
    void theEveningsChecksArePublishedTheEveningBefore()
    {
        const auto demo = startedAt(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
        const auto dorm = demo->world<DormCheckWorld>();
        QVERIFY(dorm);
        demo->clock().setNow(QDateTime(QDate(2026, 12, 17), QTime(19, 0)));   // tomorrow's evening published
        int evenings = 0;
        for (qint64 rpt : dorm->checkIds()) {
            const DormCheckWorld::Check c = dorm->check(rpt);
            const bool seeded = rpt < DormCheckWorld::kStaffChecks;
            const bool made = rpt >= DormCheckWorld::kFirstPublished;
            if (!seeded && !made) continue;   // the staff's other checks, published when they chose
            ++evenings;
            const QTime published = c.staffUserId == DemoAccounts::kCounselor ? QTime(18, 0) : QTime(18, 5);
            QCOMPARE(c.crtTime, QDateTime(c.begin.date().addDays(-1), published));
        }
        QVERIFY2(evenings >= 10, qPrintable(QString::number(evenings)));
    }

    // The register answers for any day of the term: a day to come reads the lessons the week's
    // pattern will make, and the same once the clock has made it.
    void theRegisterAnswersForDaysToCome()
    {
        const auto demo = startedAt(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
        const auto reg = LessonRegister::of(*demo);
        const auto hours = [&](qint64 classId, const QDate& d) {
            QList<std::tuple<qint64, QDateTime, QDateTime>> out;
            for (const LessonRegister::TermLesson& l : reg->lessonsOf(classId, d)) out.append({l.courseId, l.beginAt(), l.endAt()});
            return out;
        };
        QMap<QPair<qint64, QDate>, QList<std::tuple<qint64, QDateTime, QDateTime>>> toCome;
        for (qint64 classId : {DemoAccounts::kClassId, qint64(303)}) {
            for (int i = 1; i <= 7; ++i) {
                const QDate d = reg->demoDay().addDays(i);
                toCome.insert({classId, d}, hours(classId, d));
                QCOMPARE(toCome.value({classId, d}).isEmpty(), DemoSchool::weekend(d) || DemoSchool::schoolClosed(d));
            }
        }
        demo->clock().setNow(QDateTime(reg->demoDay().addDays(7), QTime(12, 0)));
        for (auto it = toCome.cbegin(); it != toCome.cend(); ++it) QCOMPARE(hours(it.key().first, it.key().second), it.value());
    }

    // A student's sign was made inside the check's hours: the check's publisher may still move
    // them, but not so that a sign falls outside (the sign would be recorded at a time the check
    // did not run, and the student's place at that moment would be lost: a run once moved a
    // signed check to another day, and the activity signed at the sign's moment was accepted).
    void aSignedCheckKeepsItsSignsWithinItsHours_data()
    {
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("accepted");
        const QDate day(2026, 12, 16);
        QTest::newRow("to another day") << QDateTime(day.addDays(2), QTime(21, 30)) << QDateTime(day.addDays(2), QTime(22, 30)) << false;
        QTest::newRow("begun after the sign") << QDateTime(day, QTime(22, 0)) << QDateTime(day, QTime(22, 30)) << false;
        QTest::newRow("the end later") << QDateTime(day, QTime(21, 30)) << QDateTime(day, QTime(22, 34)) << true;
    }
    void aSignedCheckKeepsItsSignsWithinItsHours()
    {
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QFETCH(bool, accepted);
        const QDate day(2026, 12, 16);
        const auto demo = startedAt(QDateTime(day, QTime(21, 34)));
        const auto dorm = demo->world<DormCheckWorld>();
        QVERIFY(dorm);
        const qint64 rpt = DormCheckWorld::kOpenCheck;
        const qint64 entry = ownEntry(*dorm, rpt);
        const Got signedIt = signCheckEntry(*demo, entry);
        QVERIFY2(signedIt.ok, qPrintable(signedIt.message));
        demo->clock().setNow(QDateTime(day, QTime(21, 40)));
        const DormCheckWorld::Check before = dorm->check(rpt);
        const qint64 by = before.staffUserId;
        const Got moved = callOn(*demo, by, kDorm + "updateSignDormitory",
                                 {{"userId", by}, {"rptSignDorId", rpt}, {"signDate", begin.date().toString(Qt::ISODate)},
                                  {"beginTime", begin.toString(kTimeFormat)}, {"endTime", end.toString(kTimeFormat)},
                                  {"classList", QJsonArray{DemoAccounts::kClassId}}, {"rangName", "软件2301"}});
        QVERIFY2(moved.ok == accepted, qPrintable(moved.message));
        const DormCheckWorld::Check after = dorm->check(rpt);
        QCOMPARE(after.begin, accepted ? begin : before.begin);
        QCOMPARE(after.end, accepted ? end : before.end);
        if (!accepted) QCOMPARE(moved.message, QStringLiteral("已有学生签到，查寝时间须包含其签到时间"));
        QCOMPARE(dorm->entry(entry).signs.size(), 1);
        // Wherever the check stands, the student signed it at 21:34: no other sign then.
        const Got elsewhere = signActivityRole(*demo, ActivityWorld::kSignRole, 1);
        QVERIFY2(!elsewhere.ok, "the activity was signed at the check's sign moment");
    }

    // Nobody signs two places a minute apart: every sign (a lesson's, a check's, an activity's of
    // any length) asks the one record of places, and every sign holds the student at its place at
    // the moment it is made. A sign of an activity over days holds him there at that moment (that
    // day's session), so it is refused inside a check or lesson he signed, and a check or lesson
    // over that moment is refused after it; a lesson's sign in a window before its begin or after
    // its end holds him at the lesson from then (大学英语 signed at 09:52, the seeded start sign:
    // the activity at 09:53 is refused), and a lesson's sign asks about its own moment too.
    // The refusal names the place signed, and nothing is recorded. A leave agreed after the first
    // sign excuses the student from then on (the second sign is refused as under a leave), but he
    // was there when he signed: the sign still holds him at that place, a lesson's as a check's.
    void signsTwoPlacesAMinuteApart_data()
    {
        QTest::addColumn<QString>("first");    // "check", "activity", "lesson" or "seeded" (the demo's own sign)
        QTest::addColumn<QTime>("firstAt");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QTime>("secondAt");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("leaveBetween");   // a leave over the whole day agreed between the two
        const QString check = QStringLiteral("您已在查寝（12-16 21:30-22:30）签到，同一时间只能在一处签到");
        const QString lesson = QStringLiteral("您已在课程“数据结构”（12-16 18:50-20:40）签到，同一时间只能在一处签到");
        QTest::newRow("check, then the activity over days") << "check" << QTime(21, 34) << "activity" << QTime(21, 35) << check << false;
        QTest::newRow("the activity over days, then the check") << "activity" << QTime(21, 34) << "check" << QTime(21, 35)
                                                                << QStringLiteral("您已在活动“数学建模培训”（12-16 21:34）签到，同一时间只能在一处签到") << false;
        QTest::newRow("the activity over days, then 数据结构's end") << "activity" << QTime(19, 10) << "lesson" << QTime(20, 35)
                                                                     << QStringLiteral("您已在活动“数学建模培训”（12-16 19:10）签到，同一时间只能在一处签到") << false;
        QTest::newRow("数据结构's start, then the activity over days") << "lesson" << QTime(18, 50) << "activity" << QTime(19, 30) << lesson << false;
        QTest::newRow("大学英语's start at 09:52, then the activity over days at 09:53")
            << "seeded" << QTime(9, 52) << "activity" << QTime(9, 53)
            << QStringLiteral("您已在课程“大学英语”（12-16 09:52-11:40）签到，同一时间只能在一处签到") << false;
        QTest::newRow("数据结构's end at 20:50, then the activity over days in the same second")
            << "lesson" << QTime(20, 50) << "activity" << QTime(20, 50)
            << QStringLiteral("您已在课程“数据结构”（12-16 19:00-20:50）签到，同一时间只能在一处签到") << false;
        QTest::newRow("the activity over days, then 数据结构's start in the same second")
            << "activity" << QTime(18, 50) << "lesson" << QTime(18, 50)
            << QStringLiteral("您已在活动“数学建模培训”（12-16 18:50）签到，同一时间只能在一处签到") << false;
        QTest::newRow("check, a leave agreed, then the activity") << "check" << QTime(21, 34) << "activity" << QTime(21, 40) << check << true;
        QTest::newRow("数据结构's start, a leave agreed, then the activity") << "lesson" << QTime(18, 50) << "activity" << QTime(19, 30) << lesson << true;
    }
    void signsTwoPlacesAMinuteApart()
    {
        QFETCH(QString, first);
        QFETCH(QTime, firstAt);
        QFETCH(QString, second);
        QFETCH(QTime, secondAt);
        QFETCH(QString, refusal);
        QFETCH(bool, leaveBetween);
        const QDate day(2026, 12, 16);
        const auto demo = startedAt(QDateTime(day, QTime(9, 0)));
        const auto dorm = demo->world<DormCheckWorld>();
        const auto activities = demo->world<ActivityWorld>();
        const auto courses = demo->world<CourseSignWorld>();
        QVERIFY(dorm && activities && courses);
        const qint64 entry = ownEntry(*dorm, DormCheckWorld::kOpenCheck);
        QVERIFY(entry != 0);
        const qint64 role = ActivityWorld::kSignRole;   // 数学建模培训's 参与者: the student's
        // 大学英语 (10:00-11:40, its start signed at 09:52) in the morning, 数据结构 (19:00-20:40) in the evening.
        const bool morning = first == "seeded" || firstAt < QTime(12, 0);
        const qint64 plan = morning ? DemoSchool::kEndSignPlan : DemoSchool::kLaterPlan;
        const QTime lessonBegin = morning ? QTime(10, 0) : QTime(19, 0);
        const auto sign = [&](const QString& what, const QTime& at) {
            demo->clock().setNow(QDateTime(day, at));
            if (what == "seeded") return Got{true, 0, {}, {}};
            if (what == "check") return signCheckEntry(*demo, entry);
            if (what == "activity") return signActivityRole(*demo, role, 1);
            return signLessonPlan(*demo, plan, at < lessonBegin.addSecs(30 * 60) ? 1 : 2);
        };
        const auto recorded = [&] {
            const QList<ActivityWorld::Sign> all = activities->signs();
            return std::make_tuple(dorm->entry(entry).signs.size(),
                                   std::count_if(all.cbegin(), all.cend(), [&](const ActivityWorld::Sign& s) { return s.actRoleId == role; }),
                                   courses->plan(plan, CourseSignWorld::View::Recorded).value("firstSignTime").toString()
                                       + courses->plan(plan, CourseSignWorld::View::Recorded).value("lastSignTime").toString());
        };
        const Got signedFirst = sign(first, firstAt);
        QVERIFY2(signedFirst.ok, qPrintable(signedFirst.message));
        if (leaveBetween) {
            demo->clock().setNow(QDateTime(day, firstAt.addSecs(60)));
            const Got agreed = askLeave(*demo, QStringLiteral("2026-12-16 00:00:00"), QStringLiteral("2026-12-16 23:59:59"), 2);
            QVERIFY2(agreed.ok, qPrintable(agreed.message));
        }
        const auto before = recorded();
        const Got refused = sign(second, secondAt);
        QVERIFY2(!refused.ok, qPrintable(second + " accepted"));
        QCOMPARE(refused.message, leaveBetween ? QStringLiteral("您已请假，无需签到") : refusal);
        QVERIFY(recorded() == before);
        if (leaveBetween) {
            const auto there = Whereabouts::of(*demo)->meeting(Whereabouts::Kind::Activity, DemoAccounts::kStudentRecordId,
                                                               QDateTime(day, secondAt), QDateTime(day, secondAt), true);
            QVERIFY2(there, "the first sign no longer holds the student at its place");
            QCOMPARE(there->signedThereText(), refusal);
        }
    }
};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoCalendar)
#include "tst_demo_calendar.moc"
