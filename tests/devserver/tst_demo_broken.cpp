// Each of the demo school's rules (DemoRules.h) finds its own fault in a small walk broken on
// purpose, and none in the same walk whole; a walk that gathered nothing fails the school's
// verdict, naming every rule it gave nothing to check.
#include "DemoRules.h"

#include <QHash>
#include <QJsonArray>
#include <QTest>

#include <iterator>

namespace demoworld::schoolrules {

// A table-driven Qt test over schoolRules(). Two static builders feed it: wholeWalk() gives a walk
// without faults, and brokenWays() maps a rule's name to functions that each spoil such a walk.
// Both build their result anew on each call, so no test case leaves state behind for the next. The
// rule's name is the join key between schoolRules() and brokenWays(), and several of the spoiling
// functions reach into wholeWalk() by position, so the two builders must be changed together.
class TstDemoBroken : public QObject {
    Q_OBJECT

private slots:
    // Makes one row per pair of rule and way of breaking it. A row carries the rule's name and an
    // index, not the function itself, so plain QString and int columns are enough. A rule missing
    // from brokenWays() gives no row and no failure here; everyRuleHasItsBrokenWalk() is the test
    // that notices it.
    void eachRuleFindsItsFault_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("fault");
        for (const Rule& r : schoolRules()) {
            // Names hold Chinese text such as 请假, so they are decoded as UTF-8 to compare equal
            // with the keys of brokenWays().
            const QString name = QString::fromUtf8(r.name);
            const Breaking ways = brokenWays().value(name);
            for (int f = 0; f < int(ways.size()); ++f)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(name, ways.at(f).first))) << name << f;
        }
    }
    // The order of the checks gives the last one its meaning. The whole walk must show no fault
    // and must have fed the rule; only then does a fault in the broken copy prove that the rule
    // saw the damage. Without the first check a rule that complains about everything would pass,
    // and without the second a rule could pass on the whole walk by looking at nothing.
    void eachRuleFindsItsFault()
    {
        QFETCH(QString, rule);
        QFETCH(int, fault);
        const Rule* r = ruleNamed(rule);
        QVERIFY(r);
        const Walk whole = wholeWalk();
        // A rule may come without an applies function, which counts as applying to any walk, so
        // the pointer is tested before the call.
        QVERIFY2(!r->applies || r->applies(whole), "the rule applies to the small walk");
        // Filled by faults() while it works; its size tells whether the rule met something to
        // check. The second call below takes the same object, but its size is not read again.
        Checked checked;
        QCOMPARE(r->faults(whole, checked), QStringList());
        QVERIFY2(checked.size() > 0, "the small walk feeds the rule");
        // A copy, so the one change made next is the sole difference from a walk just shown to be
        // without fault.
        Walk broken = whole;
        // The index is within range because the data function counted the same list. The list is a
        // temporary, but it lives until the end of this statement and so outlasts the call.
        brokenWays().value(rule).at(fault).second(broken);
        QVERIFY(!r->faults(broken, checked).isEmpty());
    }

    // Every rule is broken at least once, and every way of breaking names a rule there is.
    void everyRuleHasItsBrokenWalk()
    {
        // The first loop catches a rule nobody breaks. The second catches a misspelt or outdated
        // key, which ways["..."] in brokenWays() would accept silently as a new entry.
        for (const Rule& r : schoolRules()) QVERIFY2(!brokenWays().value(QString::fromUtf8(r.name)).isEmpty(), r.name);
        for (const QString& name : brokenWays().keys()) QVERIFY2(ruleNamed(name), qPrintable(name));
    }

    // A walk that gathered nothing (a collector that read no route, a school that served no
    // lesson) is no walk of the school: the verdict fails it for reading too little and names
    // every rule, each given nothing to check or finding its fault (no lesson on a school day).
    void anEmptyWalkFails()
    {
        const Walk whole = wholeWalk();
        // Takes over the clock, the demo day and the staff changes, and leaves the rest empty. The
        // changes say what was done the evening before, while the after list, which would show it
        // read back, stays empty.
        Walk empty;
        empty.now = whole.now;
        empty.demoDay = whole.demoDay;
        empty.changes = whole.changes;
        const QStringList verdict = verdictOf(empty);
        QVERIFY2(!verdict.isEmpty(), "an empty walk holds");
        const QString told = verdict.join(QLatin1Char('\n'));
        QVERIFY2(told.contains(QStringLiteral("the walk read 0 replies")), qPrintable(told));
        for (const Rule& r : schoolRules()) {
            // A rule that says it does not apply to the empty walk may stay silent, so it is not
            // looked for in the verdict.
            if (!r.applies || r.applies(empty)) QVERIFY2(told.contains(QString::fromUtf8(r.name)), qPrintable(told));
        }
        // The small walk reads few replies too: only its count falls short.
        const QStringList small = verdictOf(whole);
        // Exactly one line also shows that no rule adds a complaint of its own about the whole
        // walk. A fault brought into wholeWalk() by an edit therefore shows up here as well as in
        // the rows of eachRuleFindsItsFault().
        QCOMPARE(small.size(), 1);
        // Only the start of the line is compared, so reads can be added to wholeWalk() without
        // touching this test, as long as their number still falls short.
        QVERIFY2(small.first().startsWith(QStringLiteral("the walk read ")), qPrintable(small.first()));
    }

    // An agreed leave over no lesson (a weekend, the closed days, lessons not begun) gives the
    // rule of 请假 in every route nothing to check and asks nothing of it; a leave over lessons
    // held asks for them, and a walk that lists none of them leaves the rule unfed and fails.
    void aLeaveOverNoLessonAsksNothing_data()
    {
        // In each row begin and end are the leave's span, now is the walk's clock, and asks says
        // whether the rule must demand lessons. In the first two rows the leave is already over,
        // so only the calendar can keep the rule silent; in the third the days are school days and
        // only the clock can.
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("asks");
        const auto at = [](int y, int m, int d, int h, int min, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, min, s)); };
        QTest::newRow("a weekend") << at(2026, 12, 19, 0, 0) << at(2026, 12, 20, 23, 59, 59) << at(2026, 12, 21, 7, 0) << false;
        QTest::newRow("the closed days of the new year") << at(2026, 12, 31, 0, 0) << at(2027, 1, 2, 23, 59, 59) << at(2027, 1, 3, 9, 0) << false;
        // 12-17 and 12-18 are a Thursday and a Friday, but the clock stands at 23:00 on 12-16,
        // before either day has begun.
        QTest::newRow("lessons not begun") << at(2026, 12, 17, 0, 0) << at(2026, 12, 18, 23, 59, 59) << at(2026, 12, 16, 23, 0) << false;
        // The clock stands at 23:00 and the leave ends at 23:59:59, so a leave need not be over
        // for its lessons to be asked for.
        QTest::newRow("the demo day's lessons held") << at(2026, 12, 16, 0, 0) << at(2026, 12, 16, 23, 59, 59) << at(2026, 12, 16, 23, 0) << true;
        // 12-12 is a Saturday. The weekend at the start must not hide the school days from 12-14
        // to 12-18 that follow it.
        QTest::newRow("a week over a weekend and lessons") << at(2026, 12, 12, 0, 0) << at(2026, 12, 18, 23, 59, 59) << at(2026, 12, 19, 9, 0) << true;
    }
    // The walk holds just a clock, the demo day and one leave, with no reply read. What applies()
    // answers can therefore come only from the leave's span, the clock and the school's calendar.
    // The second half then adds one listed lesson and asks again.
    void aLeaveOverNoLessonAsksNothing()
    {
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QFETCH(QDateTime, now);
        QFETCH(bool, asks);
        const QString name = QStringLiteral("an agreed request's lessons read 请假 in every route");
        const Rule* rule = ruleNamed(name);
        // This test calls applies directly, so here the function must be present, unlike in the
        // tests that accept a rule without one.
        QVERIFY(rule && rule->applies);
        Walk w;
        w.now = now;
        w.demoDay = QDate(2026, 12, 16);
        // Agreed a full day before it begins, so no sign can be older than the agreement. That
        // order matters to the rules, as wholeWalk() shows with a lesson signed before its leave
        // was agreed.
        w.agreedLeaves << AgreedLeave{"request 9201", 501, begin, end, begin.addDays(-1), 20002};
        QCOMPARE(rule->applies(w), asks);
        const QString told = verdictOf(w).join(QLatin1Char('\n'));
        // With nothing read, a rule that applies is unfed and must be named in the verdict, and
        // one that does not apply must be absent from it.
        QCOMPARE(told.contains(name), asks);
        // A route listing a lesson of the leave feeds the rule, whatever the timetable says.
        if (!asks) {
            // Picks a moment inside the leave and, if possible, in the past. For the weekend row
            // begin is 12-19 00:00 and a day before the clock is 12-20 07:00, so the later one
            // wins and the lesson runs 07:00 to 08:40 (6000 seconds).
            const QDateTime lesson = std::max(begin, now.addDays(-1));
            w.reads << Read{20002, "some/route",
                            {{"stdSignDetailList", QJsonArray{QJsonObject{{"stdId", 501}, {"stdPlanId", 9201}, {"courseName", "高等数学"},
                                                                          {"beginTime", lesson.toString(kTimeFormat)},
                                                                          {"endTime", lesson.addSecs(6000).toString(kTimeFormat)}, {"signStatus", 4}}}}}};
            // Skips a lesson still to come or one that runs past the leave. In the row of lessons
            // not begun the lesson falls on 12-17 00:00 with the clock at 12-16 23:00, so nothing
            // is asserted there; the weekend and new year rows do reach the check.
            if (lesson <= now && lesson.addSecs(6000) <= end) QVERIFY(rule->applies(w));
        }
    }

private:
    // A small walk that keeps every rule: two people read alike by two routes, a count and its
    // list, a notice of a known group, a lesson signed outside any leave, a check's leave with
    // its request.
    static Walk wholeWalk()
    {
        Walk w;
        // Noon on a Wednesday. The clock splits the demo day: the 08:00 lesson counts as held,
        // those at 14:00 and 19:00 as still to come. Moving it would turn several entries below
        // into faults.
        w.now = QDateTime(QDate(2026, 12, 16), QTime(12, 0));
        // The same object goes into two replies below, which gives the rule of one record per
        // person something to compare. The broken walks contradict it one field at a time.
        const QJsonObject student{{"userId", 10001}, {"userName", "李晓明"}, {"userPortrait", "static/portrait/10001.png"},
                                  {"userTel", "13871234567"}, {"userSex", 1}};
        // The crtTime of 11:00 lies an hour before the clock, so the rule about dates after the
        // clock has a date to check and accepts it.
        const QJsonObject plan{{"stdId", 501}, {"stdName", "李晓明"}, {"className", "软件2301"}, {"tchId", 601}, {"tchName", "王芳"},
                               {"crtTime", "2026-12-16 11:00:00"}};
        // The total of 2 matches the two rows. The teacher's id appears as the number 601 in the
        // plan and as the string "601" in staffInfo, so a rule comparing people must treat both
        // forms as one id. The 班长 in groupUserDesc marks the class monitor, whom a broken walk
        // later contradicts.
        w.reads << Read{10001, "imCommonService/getUserWholeInfo", {{"userWholeInfo", QJsonObject{{"userInfo", student}}}}}
                << Read{20001, "signCourseService/getTchCourseSignStdList",
                        {{"page", QJsonObject{{"total", 2}, {"rows", QJsonArray{plan, QJsonObject{{"stdId", 511}, {"stdName", "王雨桐"}}}}}},
                         {"friend", student},
                         {"staffInfo", QJsonObject{{"staffId", "601"}, {"photoUrl", "static/portrait/20001.png"}}},
                         {"card", QJsonObject{{"userId", 10002}, {"groupUserDesc", "班长张伟"}}}}};
        w.counts << Counted{"check 7001 leaveCnt", 2, 2};
        Noticed join{"QV:JoinGroupRequestResultMsg", 10001, {{"dealStatus", 2}}, {3010}, {{"member", true}}};
        Noticed cancel{"QV:DormCancelMsg", 10001, {}, {}, {{"listed", false}}};
        Noticed remind{"QV:ActivityCommonMsg", 10001, {}, {}, {{"beginTime", "2026-12-17 09:00:00"}}};
        Noticed revoked{"QV:ActivityCancelMsg", 10001, {}, {}, {{"actStatusId", 5}}};
        // Group 3009 has no entry in the walk's groups, and still the whole walk must show no
        // fault: a notice that a group was dismissed does not require the group to be known.
        Noticed gone{"QV:GroupDismissedMsg", 10001, {}, {3009}, {}};
        // The order is relied on: brokenWays() changes notices 0 to 3 by index, as join, cancel,
        // remind and revoked. Put new notices after these.
        w.notices << join << cancel << remind << revoked << gone;
        // Known on both sides: present on the server, and with members at the relay, among them
        // user 10001 who got the notice. Each side is broken separately later.
        w.groups.insert(3010, GroupKnown{true, {20001, 10001}});
        // The first lesson is signed (1) at 07:50 and outside a leave; the second is on leave (4)
        // and has no start sign. brokenWays() reaches the second as lessons[1].
        w.lessons << SignedLesson{"高等数学", 1, QDateTime(QDate(2026, 12, 16), QTime(7, 50)), {}, false}
                  << SignedLesson{"程序设计基础", 4, {}, {}, true};
        w.dormLeave << DormLeave{"check 7011 张伟", true};
        // One lesson of two classes of one major, and another teacher's lesson at the same hour.
        const auto lesson = [](const char* teacher, const char* course, const char* room, qint64 classId, qint64 majorId) {
            return QJsonObject{{"tchName", teacher}, {"courseName", course}, {"classroomName", room},
                               {"beginTime", "2026-12-16 14:00:00"}, {"classId", classId}, {"majorId", majorId}};
        };
        w.reads << Read{20004, "rptCourseSignSchCurService/getStdSignDetail",
                        {{"stdSignDetailList", QJsonArray{lesson("刘洋", "大学物理", "1-108", 301, 1112023),
                                                          lesson("刘洋", "大学物理", "1-108", 302, 1112023),
                                                          lesson("吴敏", "概率论", "3-310", 303, 1122023)}}}};
        // The teacher's lesson of the morning counted as its list holds it.
        const QDate day(2026, 12, 16);
        // The two numbers of each count agree, and the listed lesson began at 08:00, before the
        // clock. The broken walks make the numbers differ or list a lesson of 19:00.
        w.signCounts << Counted{"teacher's 高等数学 today 应签到", 2, 2} << Counted{"teacher's 高等数学 today 请假", 1, 1};
        w.signListed << Listed{"teacher's 高等数学 today: 高等数学 08:00", QDateTime(day, QTime(8, 0))};
        // 课程表 and the histories: the morning held, the evening to come, and a lesson on every
        // school day (Monday to Friday) of the term before, but for the National Day week.
        w.demoDay = day;
        // An entry is one string of course, begin and room, compared as a whole, so the timetable
        // and the histories must spell it alike down to the seconds.
        w.timetable << "高等数学|2026-12-16 08:00:00|1-101";
        w.histories << "高等数学|2026-12-16 08:00:00|1-101";
        // Kept apart from the timetable of lessons held: this one begins after the clock, and the
        // same string in the histories is a fault.
        w.timetableToCome << "数据结构|2026-12-16 19:00:00|2-204";
        // Runs from Monday 09-07 up to 12-15; the demo day itself is covered by the 08:00 lesson
        // above. Each day gets a single lesson, so removing one string is enough to leave a school
        // day bare.
        for (QDate d(2026, 9, 7); d < day; d = d.addDays(1)) {
            // dayOfWeek() counts from Monday as 1, so 6 and 7 are Saturday and Sunday. A lesson on
            // such a day, or from 10-01 to 10-07, would itself be a fault.
            if ((d >= QDate(2026, 10, 1) && d <= QDate(2026, 10, 7)) || d.dayOfWeek() >= 6) continue;
            const QString held = QStringLiteral("大学物理|%1 14:00:00|1-108").arg(d.toString(Qt::ISODate));
            w.timetable << held;
            w.histories << held;
        }
        // The teacher's two checks one after the other, the counselor's at the same hour.
        w.checks << NightCheck{7003, 601, "301", QDateTime(day, QTime(21, 0)), QDateTime(day, QTime(21, 30))}
                 << NightCheck{7002, 601, "301", QDateTime(day, QTime(22, 35)), QDateTime(day, QTime(23, 0))}
                 << NightCheck{7001, 602, "301", QDateTime(day, QTime(21, 30)), QDateTime(day, QTime(22, 30))};
        // The teacher's change and check of the evening before, kept there and not brought back.
        const QDate eve = day.addDays(-1);
        // One record holds both acts of that evening: the changed seat (student 511, plan 9301)
        // and the check of class 303 published at 23:56. The first and third entries of the after
        // list show them again on their own day.
        w.changes << LateChange{eve, 20001, 511, 9301, 601, "303", QTime(23, 56)};
        // Positions count here too: brokenWays() changes entry 0 and removes entry 2. The entries
        // dated on the demo day differ from the evening's acts in status, class or time, so they
        // do not read as a repetition.
        w.after << ReadAfter{"王雨桐 高等数学 12-15", eve, 9301, 4, 20001, {}, {}}
                << ReadAfter{"王雨桐 大学英语 12-16", day, 9402, 1, 0, {}, {}}
                << ReadAfter{"check 7100", eve, 0, 0, 0, "303", QTime(23, 56)}
                << ReadAfter{"check 7002", day, 0, 0, 0, "301", QTime(22, 35)};
        // A student and a teacher, and the counselor who changed a record.
        w.roles[10001] << "student";
        // Roles and names are gathered per person, and one value each is the healthy state. The
        // broken walks add a second value to the same entry.
        w.roles[20001] << "staff";
        w.actors[20002] << "陈建国";
        // The student's morning of 12-15 away on a request the counselor agreed, its lesson read
        // 请假; a lesson of 12-14 signed and evaluated; an activity signed that afternoon.
        w.agreedLeaves << AgreedLeave{"request 9101", 501, QDateTime(QDate(2026, 12, 15), QTime(8, 0)),
                                      QDateTime(QDate(2026, 12, 15), QTime(11, 59, 59)), QDateTime(QDate(2026, 12, 14), QTime(18, 0)), 20002};
        // Plan ids link the replies. Lesson 9101 lies within the leave of 08:00 to 11:59:59 and
        // reads 请假 (4), set by the approver 20002. Lesson 9102 was signed at 09:55 for 10:00,
        // which is what allows the evaluation of plan 9102 in the second reply.
        w.reads << Read{20004, "rptCourseSignSchHisService/getStdSignDetail",
                        {{"stdSignDetailList", QJsonArray{lessonRow(9101, "高等数学", "2026-12-15 08:00:00", "2026-12-15 09:40:00", 4, 20002),
                                                          lessonRow(9102, "大学英语", "2026-12-14 10:00:00", "2026-12-14 11:40:00", 1, 0,
                                                                    "2026-12-14 09:55:00")}}}}
                << Read{10001, "evaluateHisService/getEvaluateListForStd",
                        {{"rows", QJsonArray{QJsonObject{{"stdPlanId", 9102}, {"isEvaluate", 1}, {"courseName", "大学英语"},
                                                         {"beginTime", "2026-12-14 10:00:00"}}}}}};
        // From 14:00 to 16:00, clear of the lesson signed that morning, which ended at 11:40. The
        // broken walks add presences that overlap one or the other.
        w.presences << Presence{501, "心理健康讲座", QDateTime(QDate(2026, 12, 14), QTime(14, 0)), QDateTime(QDate(2026, 12, 14), QTime(16, 0))};
        // The morning's lesson signed by its route; 补签申请 offering 12-14's evening not attended;
        // a classmate away for the afternoon and evening of 12-15 by the form's times, her check
        // entry of that night on leave, the demo student's of tonight not signed yet.
        w.signsTaken << SignTaken{501, "高等数学 12-16 08:00", QDateTime(day, QTime(8, 0)), QDateTime(day, QTime(9, 40)), QDateTime(day, QTime(7, 50))};
        // Plan 9103 reads 0, not attended, and the same plan is offered for 补签. The offer is right
        // only as long as no reply gives that seat another state.
        w.reads << Read{20004, "rptCourseSignSchHisService/getStdSignDetail",
                        {{"stdSignDetailList", QJsonArray{lessonRow(9103, "数据结构", "2026-12-14 19:00:00", "2026-12-14 20:40:00", 0, 0)}}}}
                << Read{10001, "signCourseReqService/getCourseSignReqList",
                        {{"courseSignReqList", QJsonArray{offer(9103, "数据结构", "2026-12-14 19:00:00")}}}};
        // The leave was agreed at 09:00, before it starts at 12:30, and lasts to the end of the
        // day, so the night check from 21:30 to 22:30 falls entirely inside it.
        w.agreedLeaves << AgreedLeave{"request 9102", 511, QDateTime(QDate(2026, 12, 15), QTime(12, 30)),
                                      QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59)), QDateTime(QDate(2026, 12, 15), QTime(9, 0)), 20002};
        // A check entry numbers its states differently from a lesson: here 2 is 请假, while in a
        // lesson row 4 is 请假 and 2 is 迟到. The first entry is on leave under request 9102, the
        // second is unsigned with no request. Both are changed by index in brokenWays().
        w.dormEntries << DormEntry{"check 7011 entry 8101 of 王雨桐", 8101, 511, 2, QDateTime(QDate(2026, 12, 15), QTime(21, 30)),
                                   QDateTime(QDate(2026, 12, 15), QTime(22, 30))}
                      << DormEntry{"check 7001 entry 8001 of 李晓明", 8001, 501, 0, QDateTime(day, QTime(21, 30)), QDateTime(day, QTime(22, 30))};
        // Records keep their order: 刘思琪 signed 12-14's afternoon lesson and night check before her
        // leave of that afternoon and evening was agreed; both still read signed.
        const QDate mon(2026, 12, 14);
        // Agreed only at 22:00, although the leave begins at 12:30. Signs made at 13:55 and 21:33
        // are older than the agreement and must stand, so covering a lesson's time is not enough
        // to demand 请假.
        w.agreedLeaves << AgreedLeave{"request 9104", 513, QDateTime(mon, QTime(12, 30)), QDateTime(mon, QTime(23, 59, 59)),
                                      QDateTime(mon, QTime(22, 0)), 20002};
        // The lesson's sign at 13:55 comes before its begin at 14:00, so a sign may precede the
        // window given with it. The last field names the thing signed, which ties the sign to the
        // lesson row and the check entry below.
        w.signsTaken << SignTaken{513, "大学物理 12-14 14:00", QDateTime(mon, QTime(14, 0)), QDateTime(mon, QTime(15, 40)), QDateTime(mon, QTime(13, 55)),
                                  "lesson 9110"}
                     << SignTaken{513, "check 7012", QDateTime(mon, QTime(21, 30)), QDateTime(mon, QTime(21, 50)), QDateTime(mon, QTime(21, 33)), "check 7012"};
        // Written out by hand because lessonRow() puts in student 501, and this lesson belongs to
        // 513. It reads 1, signed, in spite of the leave.
        w.reads << Read{20004, "rptCourseSignSchHisService/getStdSignDetail",
                        {{"stdSignDetailList", QJsonArray{QJsonObject{{"stdId", 513}, {"stdPlanId", 9110}, {"courseName", "大学物理"},
                                                                      {"beginTime", "2026-12-14 14:00:00"}, {"endTime", "2026-12-14 15:40:00"},
                                                                      {"signStatus", 1}}}}}};
        // Must stay the last entry: brokenWays() finds it with last(). Its sign time, 21:33, is
        // the same as in signsTaken.
        w.dormEntries << DormEntry{"check 7012 entry 8201 of 刘思琪", 8201, 513, 1, QDateTime(mon, QTime(21, 30)), QDateTime(mon, QTime(22, 30)),
                                   QDateTime(mon, QTime(21, 33)), 7012};
        // The counselor marked 张浩然 已签到 after 7012 ended: his entry shows no sign time; the
        // teacher's move of check 7012 after its signs was refused for them; the questions served
        // before any leave.
        w.marks << Marked{8202, 7012, 301, 1, QDateTime(mon, QTime(22, 10)), QDateTime(mon, QTime(21, 50))};
        // The row reads signed but has no signDorTime, and that absence is the point: the state
        // came from the mark made at 22:10, not from a sign.
        w.reads << Read{20002, "SignDormitoryService/getSignDormitoryStdList",
                        {{"rows", QJsonArray{QJsonObject{{"signDorId", 8202}, {"stdId", 512}, {"signStatus", 1}}}}}};
        // Refused at 21:40, when the check had begun at 21:30 and a sign had been made at 21:33.
        // Both conditions hold, so the refusal is justified.
        w.checkRefusals << CheckRefusal{7012, "the teacher moves check 7012 to 12-15", QDateTime(mon, QTime(21, 40)), QDateTime(mon, QTime(21, 30)),
                                        "已有学生签到，查寝时间须包含其签到时间"};
        // Served at 21:32, while the leave covering that evening was agreed at 22:00. At the
        // moment of serving there was no leave to refuse for.
        w.served << Served{513, "check 7012", QDateTime(mon, QTime(21, 30)), QDateTime(mon, QTime(21, 50)), QDateTime(mon, QTime(21, 32))};
        return w;
    }
    // A lesson as 补签申请 offers it.
    static QJsonObject offer(qint64 plan, const char* course, const char* begin)
    {
        // The plan id ties the offer to the lesson rows elsewhere in the walk; the offer itself
        // says nothing about the seat's state.
        return QJsonObject{{"stdPlanId", plan}, {"courseName", course}, {"beginTime", begin}};
    }
    // A lesson of the demo student as a list shows it: its plan, course, times, state, who set it
    // and its start sign.
    static QJsonObject lessonRow(qint64 plan, const char* course, const char* begin, const char* end, qint64 state, qint64 setBy,
                                 const char* firstSign = nullptr)
    {
        // The student is fixed as 501, so rows made here meet the leaves, signs and presences of
        // that student alone.
        QJsonObject o{{"stdId", 501}, {"stdPlanId", plan}, {"courseName", course}, {"beginTime", begin}, {"endTime", end}, {"signStatus", state}};
        // With 0 the key is left out instead of being written as 0, so a row nobody set has no
        // updUserId at all. The start sign below is treated the same way when it is null.
        if (setBy) o.insert("updUserId", setBy);
        if (firstSign) o.insert("firstSignTime", firstSign);
        return o;
    }
    using Breaking = QList<QPair<QString, std::function<void(Walk&)>>>;
    // The ways each rule is broken, by the rule's name.
    static QHash<QString, Breaking> brokenWays()
    {
        // Each function is run alone on a fresh copy of wholeWalk(), so it must cause its rule's
        // fault without help from another. The keys must equal the rules' names letter for letter.
        QHash<QString, Breaking> ways;
        // Adds a reply under an invented route, so a rule broken this way must find its fault by
        // the fields of the data, not by the route's name. The lambdas capture it by value because
        // they are called after this function has returned.
        const auto readOf = [](Walk& w, const QJsonObject& data) { w.reads << Read{20004, "some/route", data}; };
        // The clock stands at 12:00 on 12-16. The first date is two hours and a minute later and
        // sits inside a nested object; the second is on the next day at the top level, so the rule
        // must search at both depths.
        ways["nothing dated after the clock"] = Breaking{{"a sign after the clock", [readOf](Walk& w) { readOf(w, {{"row", QJsonObject{{"firstSignTime", "2026-12-16 14:01:00"}}}}); }},
                    {"a request made tomorrow", [readOf](Walk& w) { readOf(w, {{"crtTime", "2026-12-17 08:00:00"}}); }}};
        // The second way writes the total as the string "3" over a single row, so the rule must
        // read totals given as text too.
        ways["every count equal to the list it opens"] = Breaking{{"a count above its list", [](Walk& w) { w.counts << Counted{"check 7001 unSignCnt", 1, 3}; }},
                    {"a page short of its total",
                     [readOf](Walk& w) { readOf(w, {{"page", QJsonObject{{"total", "3"}, {"rows", QJsonArray{QJsonObject{}}}}}}); }}};
        // Each way repeats a person known from wholeWalk() with one field changed, giving the id
        // now as a number, now as a string. The last one goes the other way round: a new student
        // id, 60009, under the name that student 511 already has.
        ways["one record per person"] = Breaking{{"another name for a user",
                     [readOf](Walk& w) { readOf(w, {{"userId", 10001}, {"userName", "李小明"}}); }},
                    {"another portrait for a user",
                     [readOf](Walk& w) { readOf(w, {{"userId", "10001"}, {"userPortrait", "static/photo/501.jpg"}}); }},
                    {"another phone for a user", [readOf](Walk& w) { readOf(w, {{"userId", 10001}, {"userTel", "13800000000"}}); }},
                    {"another class for a student", [readOf](Walk& w) { readOf(w, {{"stdId", 501}, {"className", "软件2302"}}); }},
                    {"another name for a teacher", [readOf](Walk& w) { readOf(w, {{"staffId", "601"}, {"staffName", "王老师"}}); }},
                    {"another photo for a teacher",
                     [readOf](Walk& w) { readOf(w, {{"staffInfo", QJsonObject{{"staffId", "601"}, {"photoUrl", "static/photo/t601.jpg"}}}}); }},
                    {"two monitors of one class",
                     [readOf](Walk& w) {
                         // wholeWalk() marks user 10002 as monitor through groupUserDesc; this
                         // marks user 10015 through friendsDesc. The clash appears only if the
                         // rule reads both fields.
                         readOf(w, {{"userFriendsList", QJsonArray{QJsonObject{{"userId", 10015}, {"friendsDesc", "班长"}}}}});
                     }},
                    {"two students of one name",
                     [readOf](Walk& w) { readOf(w, {{"rows", QJsonArray{QJsonObject{{"stdId", 60009}, {"stdName", "王雨桐"}}}}}); }}};
        // Each way spoils one side and leaves the other intact, so a rule looking at the server or
        // the relay alone would miss one of them.
        ways["every group a notice names known"] = Breaking{{"a group the server lacks", [](Walk& w) { w.groups[3010].onServer = false; }},
                    {"a group the relay lacks", [](Walk& w) { w.groups[3010].relayMembers.clear(); }}};
        // The indexes follow the order in wholeWalk(): 0 join, 1 cancel, 2 remind, 3 revoked. The
        // reminder fails because its activity now begins at 20:00 on 12-15, before the clock.
        ways["every notice's record in the state it says"] = Breaking{{"a cancelled check still listed", [](Walk& w) { w.notices[1].record.insert("listed", true); }},
                    {"a reminder of an activity under way",
                     [](Walk& w) { w.notices[2].record.insert("beginTime", "2026-12-15 20:00:00"); }},
                    {"a cancelled activity not revoked", [](Walk& w) { w.notices[3].record.insert("actStatusId", 2); }},
                    {"a group joined without the member", [](Walk& w) { w.notices[0].record.insert("member", false); }}};
        // lessons[1] is the lesson on leave. Giving it a sign, and adding a signed lesson that
        // lies within a leave, approach the same conflict from both ends; the third way is a
        // check's leave with no request behind it.
        ways["leave never under a sign"] = Breaking{{"请假 over a start sign", [](Walk& w) { w.lessons[1].firstSign = QDateTime(QDate(2026, 12, 16), QTime(9, 50)); }},
                    {"a sign within an agreed leave",
                     [](Walk& w) { w.lessons << SignedLesson{"大学英语", 1, QDateTime(QDate(2026, 12, 16), QTime(9, 52)), {}, true}; }},
                    {"a check's 请假 without a request", [](Walk& w) { w.dormLeave << DormLeave{"check 7001 吴昊", false}; }}};
        {   // one teacher, one room, one lesson at a time
            // Returns a function that adds one lesson at 14:00, the hour already used in
            // wholeWalk(). The captured pointers refer to string literals, so they are still valid
            // when the function runs later.
            const auto lesson = [readOf](const char* teacher, const char* course, const char* room, qint64 classId) {
                return [=](Walk& w) {
                    readOf(w, {{"row", QJsonObject{{"tchName", teacher}, {"courseName", course}, {"classroomName", room},
                                                   {"beginTime", "2026-12-16 14:00:00"}, {"classId", classId}}}});
                };
            };
            // Classes 301 and 302 share teacher, course, room and major in wholeWalk() and count
            // as one lesson. The first way repeats teacher, course and room for class 305 but
            // gives no major. The next two change the room, or the teacher and course; the last
            // has an empty teacher.
            ways["one teacher, one room, one lesson at a time"] = Breaking{{"a teacher's second lesson at once", lesson("刘洋", "大学物理", "1-108", 305)},
                    {"a teacher in two rooms at once", lesson("刘洋", "大学物理", "3-310", 302)},
                    {"a room holding two lessons at once", lesson("王芳", "高等数学", "1-108", 301)},
                    {"a lesson taught by nobody", lesson("", "大学物理", "1-108", 301)}};
        }
        // One way sets the two numbers apart, 2 against 1. The other leaves the numbers alone and
        // lists a lesson of 19:00, which has not begun at noon.
        ways["course sign counts equal to the lessons they open"] = Breaking{{"a row counting more than its list", [](Walk& w) { w.signCounts << Counted{"teacher's 高等数学 today 迟到", 2, 1}; }},
                    {"a lesson not begun in a total's list",
                     [](Walk& w) { w.signListed << Listed{"the student's 数据结构 19:00", QDateTime(QDate(2026, 12, 16), QTime(19, 0))}; }}};
        // The comparison must run both ways: one lesson is in the timetable alone, one in a
        // history alone. The third copies the evening lesson still to come into the histories.
        ways["课程表 is the histories"] = Breaking{{"a lesson held missing from the histories", [](Walk& w) { w.timetable << "大学英语|2026-12-16 10:00:00|1-203"; }},
                    {"a lesson in a history only", [](Walk& w) { w.histories << "线性代数|2026-12-15 16:00:00|1-105"; }},
                    {"a lesson to come in a history", [](Walk& w) { w.histories << "数据结构|2026-12-16 19:00:00|2-204"; }}};
        {   // one night check per person and per class at a time
            const QDate day(2026, 12, 16);
            // In wholeWalk() check 7003 ends at 21:30, just when 7001 begins for the same class,
            // and that is no fault: touching ends do not overlap. The ways below really overlap,
            // by class or by publisher.
            ways["one night check per person and per class at a time"] = Breaking{{"two people's checks of one class at once",
                     [day](Walk& w) {
                         // The class list is text parted by commas, and only 301 clashes: 22:00 to
                         // 22:20 lies within check 7001. Publisher 603 has no other check, so the
                         // class alone makes the fault.
                         w.checks << NightCheck{7006, 603, "305,301", QDateTime(day, QTime(22, 0)), QDateTime(day, QTime(22, 20))};
                     }},
                    {"a publisher's checks overlapping",
                     [day](Walk& w) {
                         // Class 302 has no other check, so the fault rests on publisher 601,
                         // whose check 7003 runs until 21:30 while this one starts at 21:20.
                         w.checks << NightCheck{7004, 601, "302", QDateTime(day, QTime(21, 20)), QDateTime(day, QTime(21, 50))};
                     }},
                    {"a publisher's check within another",
                     [day](Walk& w) {
                         w.checks << NightCheck{7005, 601, "303", QDateTime(day, QTime(22, 40)), QDateTime(day, QTime(22, 50))};
                     }}};
        }
        {   // what staff changed before midnight stays on its day
            const QDate day(2026, 12, 16);
            // Two ways repeat the evening's acts on the demo day: the same status 4 by the same
            // person under a new plan id, and the same class and time under a new check number. So
            // a repetition must be recognised without its id. The other two take the acts away
            // from 12-15 through entries 0 and 2 of the after list.
            ways["what staff changed before midnight stays on its day"] = Breaking{{"the change again the next day",
                     [day](Walk& w) { w.after << ReadAfter{"王雨桐 高等数学 12-16", day, 9501, 4, 20001, {}, {}}; }},
                    {"the check again the next day",
                     [day](Walk& w) { w.after << ReadAfter{"check 7101", day, 0, 0, 0, "303", QTime(23, 56)}; }},
                    {"the change gone from its day", [](Walk& w) { w.after[0].signStatus = 1; }},
                    {"the check gone from its day", [](Walk& w) { w.after.removeAt(2); }}};
        }
        // Adding to the existing sets leaves two values for one person: two roles for 10001, two
        // names for 20002.
        ways["one role per person"] = Breaking{{"a student read as staff", [](Walk& w) { w.roles[10001] << "staff"; }},
                    {"one actor under two names", [](Walk& w) { w.actors[20002] << "王芳"; }}};
        {   // a lesson on every day of the term the school was open
            // The text must match what the loop in wholeWalk() builds; otherwise the removals do
            // nothing and the row fails for want of a fault. Timetable and histories change
            // together, so the two still agree and just the missing day is wrong.
            const auto drop = [](const QString& day) {
                return [day](Walk& w) {
                    const QString held = QStringLiteral("大学物理|%1 14:00:00|1-108").arg(day);
                    w.timetable.remove(held);
                    w.histories.remove(held);
                };
            };
            const auto add = [](const QString& day) {
                return [day](Walk& w) {
                    const QString held = QStringLiteral("大学物理|%1 14:00:00|1-108").arg(day);
                    w.timetable << held;
                    w.histories << held;
                };
            };
            // 09-07 tests the first day of the range. 10-07 is a Wednesday and the last closed
            // day, so a lesson there is wrong for the holiday and not for a weekend. 11-14 and
            // 11-15 are an ordinary Saturday and Sunday.
            ways["a lesson on every day of the term the school was open"] = Breaking{{"a school day without a lesson", drop("2026-11-11")},
                    {"the term's first day without a lesson", drop("2026-09-07")},
                    {"a lesson on the National Day", add("2026-10-03")},
                    {"a lesson in the National Day week", add("2026-10-07")},
                    {"a lesson on a Saturday", add("2026-11-14")},
                    {"a lesson on a Sunday", add("2026-11-15")}};
        }
        {   // one source for each fact: the agreed requests by their half days, the checks by the week's lessons
            // Wraps one lesson row in a reply under stdSignDetailList, the key the real lists in
            // wholeWalk() use. The row is captured by value, so the returned function owns it.
            const auto rowRead = [readOf](QJsonObject row) { return [=](Walk& w) { readOf(w, {{"stdSignDetailList", QJsonArray{row}}}); }; };
            const QDate day(2026, 12, 16);
            // Request 9101 covers 08:00 to 11:59:59 on 12-15. The lesson at 14:00 reads 请假 and
            // even names the approver 20002, yet lies outside: who set the state does not make up
            // for the missing hours.
            ways["no 请假 outside an agreed request's half days"] = Breaking{
                {"the afternoon of a morning's request read 请假 by its approver",
                 rowRead(lessonRow(9106, "大学物理", "2026-12-15 14:00:00", "2026-12-15 15:40:00", 4, 20002))},
                {"a request ended at 12:30 (上午) read 请假 over the afternoon",
                 [](Walk& w) {
                     // An end at 12:30 still counts as the morning, so this leave does not reach
                     // the lesson at 14:00 the same day.
                     w.agreedLeaves << AgreedLeave{"request 9103", 501, QDateTime(QDate(2026, 12, 14), QTime(0, 0)), QDateTime(QDate(2026, 12, 14), QTime(12, 30)),
                                                   QDateTime(QDate(2026, 12, 13), QTime(18, 0)), 20002};
                     w.reads << Read{20002, "some/route",
                                     {{"stdSignDetailList", QJsonArray{lessonRow(9107, "大学物理", "2026-12-14 14:00:00", "2026-12-14 15:40:00", 4, 20002)}}}};
                 }},
                {"请假 with nobody named and no request",
                 rowRead(lessonRow(9108, "大学英语", "2026-12-16 10:00:00", "2026-12-16 11:40:00", 4, 0))}};
            ways["no sign taken under an agreed leave"] = Breaking{
                {"a lesson signed in a morning on leave",
                 [](Walk& w) {
                     // The sign at 07:55 is five minutes before the leave begins at 08:00, but the
                     // lesson it is for, 08:00 to 09:40, lies within it. The rule must therefore
                     // judge by the lesson's time, not just the moment of signing. The leave had
                     // been agreed the evening before.
                     w.signsTaken << SignTaken{501, "高等数学 12-15 08:00", QDateTime(QDate(2026, 12, 15), QTime(8, 0)),
                                               QDateTime(QDate(2026, 12, 15), QTime(9, 40)), QDateTime(QDate(2026, 12, 15), QTime(7, 55))};
                 }},
                {"a check signed on an evening on leave",
                 [](Walk& w) {
                     // Student 511 is on leave until 23:59:59, agreed at 09:00 that morning, so a
                     // sign at 21:40 comes after the agreement and inside the leave.
                     w.signsTaken << SignTaken{511, "check 7011", QDateTime(QDate(2026, 12, 15), QTime(21, 30)),
                                               QDateTime(QDate(2026, 12, 15), QTime(22, 30)), QDateTime(QDate(2026, 12, 15), QTime(21, 40))};
                 }}};
            ways["no sign while signed at another place"] = Breaking{
                {"an activity over days signed a minute after a check",
                 [day](Walk& w) {
                     // Both signs are added here, at 21:34 and 21:35. The activity runs over a
                     // week, so its long window overlaps the check; that the windows differ in
                     // length must not excuse the second sign.
                     w.signsTaken << SignTaken{501, "check 7001 at 21:34", QDateTime(day, QTime(21, 30)), QDateTime(day, QTime(22, 30)), QDateTime(day, QTime(21, 34))}
                                  << SignTaken{501, "数学建模培训 at 21:35", QDateTime(day.addDays(-2), QTime(9, 0)), QDateTime(day.addDays(5), QTime(21, 0)),
                                               QDateTime(day, QTime(21, 35))};
                 }},
                {"a check signed during the morning's lesson",
                 [day](Walk& w) {
                     // One sign is enough, because wholeWalk() already has the same student
                     // signing the lesson of 08:00 to 09:40.
                     w.signsTaken << SignTaken{501, "check 7104 at 08:30", QDateTime(day, QTime(8, 20)), QDateTime(day, QTime(8, 50)), QDateTime(day, QTime(8, 30))};
                 }}};
            // The three checks lie on the next day, across midnight and on the demo day itself.
            // The second names class 301 after 303 and starts on one day but clashes on the next,
            // so both the full class list and the day of the end must be looked at. The third runs
            // into the lesson of 19:00.
            ways["no check over a lesson of its classes"] = Breaking{
                {"a check tomorrow over the day's lessons",
                 [day](Walk& w) { w.checks << NightCheck{7104, 601, "301", QDateTime(day.addDays(1), QTime(8, 0)), QDateTime(day.addDays(1), QTime(17, 0))}; }},
                {"a check over midnight into the next morning's lesson",
                 [day](Walk& w) { w.checks << NightCheck{7105, 601, "303,301", QDateTime(day, QTime(23, 40)), QDateTime(day.addDays(1), QTime(8, 10))}; }},
                {"a check of today over the evening's lesson",
                 [day](Walk& w) { w.checks << NightCheck{7106, 602, "301", QDateTime(day, QTime(19, 30)), QDateTime(day, QTime(20, 0))}; }}};
            // The first two ways offer seats that wholeWalk() reads as signed (9102) and on leave
            // (9101). The third leaves the offer of 9103 as it is and adds a reply giving that
            // seat state 2, so one reading as attended is enough to make the offer wrong.
            ways["补签 offers only seats not attended"] = Breaking{
                {"a seat signed offered",
                 [](Walk& w) { w.reads << Read{10001, "signCourseReqService/getCourseSignReqList", {{"courseSignReqList", QJsonArray{offer(9102, "大学英语", "2026-12-14 10:00:00")}}}}; }},
                {"a seat on leave offered",
                 [](Walk& w) { w.reads << Read{10001, "signCourseReqService/getCourseSignReqList", {{"courseSignReqList", QJsonArray{offer(9101, "高等数学", "2026-12-15 08:00:00")}}}}; }},
                {"a seat the teacher set to 迟到 offered",
                 rowRead(lessonRow(9103, "数据结构", "2026-12-14 19:00:00", "2026-12-14 20:40:00", 2, 20001))}};
            // Entry 0 is under request 9102 and entry 1 under none. The rule is thus broken in
            // both directions: a leave not shown, as unsigned or as signed, and a leave shown
            // without a request.
            ways["a check entry's 请假 is the agreed requests"] = Breaking{
                {"an entry under an agreed request not on leave", [](Walk& w) { w.dormEntries[0].signStatus = 0; }},
                {"an entry under an agreed request signed", [](Walk& w) { w.dormEntries[0].signStatus = 1; }},
                {"an entry on leave without a request", [](Walk& w) { w.dormEntries[1].signStatus = 2; }}};
        }
        {   // the new rules: a lesson row, an evaluation row and a held item as a route lists them
            const auto rowRead = [readOf](QJsonObject row) { return [=](Walk& w) { readOf(w, {{"stdSignDetailList", QJsonArray{row}}}); }; };
            // Puts an item under rows, a list not tied to lessons, so that activities and lessons
            // can be fed the same way.
            const auto held = [readOf](QJsonObject item) { return [=](Walk& w) { readOf(w, {{"rows", QJsonArray{item}}}); }; };
            // The first two ways contradict the reply in wholeWalk() that reads 9101 as 请假. The
            // third uses plan 9105, unknown so far, from 10:00 to 11:40 within the same leave, so
            // lessons must be matched to a leave by time and not by a known plan.
            ways["an agreed request's lessons read 请假 in every route"] = Breaking{
                {"a route reads the lesson 未签到", rowRead(lessonRow(9101, "高等数学", "2026-12-15 08:00:00", "2026-12-15 09:40:00", 0, 0))},
                {"a route reads it 已签到 set by the approver",
                 rowRead(lessonRow(9101, "高等数学", "2026-12-15 08:00:00", "2026-12-15 09:40:00", 1, 20002))},
                {"a second lesson of the leave read 未签到",
                 rowRead(lessonRow(9105, "大学英语", "2026-12-15 10:00:00", "2026-12-15 11:40:00", 0, 0))}};
            ways["no evaluation from a seat not attended"] = Breaking{
                {"an evaluation of a lesson read 未签到",
                 [readOf](Walk& w) {
                     // Seat and evaluation arrive in one reply here. In the two ways that follow,
                     // one half is already in wholeWalk(), so the rule must join plan ids across
                     // replies.
                     readOf(w, {{"stdSignDetailList", QJsonArray{lessonRow(9103, "数据结构", "2026-12-14 19:00:00", "2026-12-14 20:40:00", 0, 0)}},
                                {"evaluateList", QJsonArray{QJsonObject{{"stdPlanId", 9103}, {"isEvaluate", 1}}}}});
                 }},
                {"an evaluation of a lesson on leave",
                 [readOf](Walk& w) { readOf(w, {{"evaluateList", QJsonArray{QJsonObject{{"stdPlanId", 9101}, {"isEvaluate", 1}}}}}); }},
                {"another route reads the evaluated lesson 未签到",
                 rowRead(lessonRow(9102, "大学英语", "2026-12-14 10:00:00", "2026-12-14 11:40:00", 0, 20001))}};
            // Closed days can be broken through several sources: a check, a listed activity, a
            // listed lesson and a timetable string. 10-05 is a Monday, so the lesson there is
            // wrong because of the closed week alone.
            ways["nothing on a day the school is closed"] = Breaking{
                {"a night check on 12-31",
                 [](Walk& w) {
                     w.checks << NightCheck{7103, 601, "301", QDateTime(QDate(2026, 12, 31), QTime(21, 30)), QDateTime(QDate(2026, 12, 31), QTime(22, 30))};
                 }},
                {"an activity on New Year's Day", held({{"activityId", 88}, {"activityName", "读书分享会"}, {"beginTime", "2027-01-01 14:00:00"}})},
                {"a lesson in the National Day week", held({{"courseName", "高等数学"}, {"beginTime", "2026-10-05 08:00:00"}})},
                {"a lesson of 课程表 on 01-02", [](Walk& w) { w.timetableToCome << "大学英语|2027-01-02 10:00:00|1-203"; }}};
            // 12-19 is a Saturday, 12-20 and 12-13 are Sundays. The three go through a reply, the
            // timetable to come and a history, since a lesson can be recorded in each.
            ways["no lesson on a weekend"] = Breaking{
                {"a lesson on a Saturday", held({{"courseName", "高等数学"}, {"beginTime", "2026-12-19 08:00:00"}})},
                {"a Sunday in 课程表 to come", [](Walk& w) { w.timetableToCome << "大学物理|2026-12-20 14:00:00|1-108"; }},
                {"a Sunday in a history", [](Walk& w) { w.histories << "大学英语|2026-12-13 10:00:00|1-203"; }}};
            ways["nobody in two places at once"] = Breaking{
                {"an activity signed over a lesson signed",
                 [](Walk& w) {
                     // From 9:00 to 11:30, over the signed lesson of 10:00 to 11:40 that is known
                     // from a reply. Presences and signed lesson rows must be compared with each
                     // other, not just among themselves.
                     w.presences << Presence{501, "人工智能讲座", QDateTime(QDate(2026, 12, 14), QTime(9, 0)), QDateTime(QDate(2026, 12, 14), QTime(11, 30))};
                 }},
                {"two lessons signed at once",
                 rowRead(lessonRow(9104, "数据结构", "2026-12-14 11:00:00", "2026-12-14 12:40:00", 1, 0, "2026-12-14 10:50:00"))},
                {"a night check signed during an activity",
                 [](Walk& w) {
                     // Starts at 15:30, half an hour before the activity of that afternoon ends at
                     // 16:00.
                     w.presences << Presence{501, "check 7001", QDateTime(QDate(2026, 12, 14), QTime(15, 30)), QDateTime(QDate(2026, 12, 14), QTime(16, 30))};
                 }}};
        }
        {   // records keep their order
            const QDate mon(2026, 12, 14);
            ways["a staff mark is no sign"] = Breaking{
                {"a mark shown as a sign at its moment",
                 [](Walk& w) {
                     // 22:10 is exactly the moment of the mark on entry 8202 in wholeWalk(), shown
                     // here as though it were a sign.
                     w.reads << Read{20002, "SignDormitoryService/getSignDormitoryStdList",
                                     {{"rows", QJsonArray{QJsonObject{{"signDorId", 8202}, {"signDorTime", "2026-12-14 22:10:00"}}}}}};
                 }},
                {"a sign time after the check ended",
                 [](Walk& w) {
                     // 21:58 is not the moment of the mark but lies after the check's end at
                     // 21:50, so comparing with the mark alone would miss it.
                     w.reads << Read{10012, "SignDormitoryService/getStdSignDormitoryList",
                                     {{"rows", QJsonArray{QJsonObject{{"signDorId", 8202}, {"signDorTime", "2026-12-14 21:58:00"}}}}}};
                 }}};
            ways["only a sign made keeps a check where it is"] = Breaking{
                {"a check not begun kept for signs still to come",
                 [mon](Walk& w) {
                     // Refused at 14:00 for a check that begins at 21:00, so no sign can have been
                     // made yet.
                     w.checkRefusals << CheckRefusal{7013, "the teacher moves check 7013", QDateTime(mon, QTime(14, 0)), QDateTime(mon, QTime(21, 0)),
                                                     "已有学生签到"};
                 }},
                {"a begun check kept with no sign made",
                 [mon](Walk& w) {
                     // Refused at 21:31, a minute after the begin, but signsTaken holds no sign
                     // for check 7001. Having begun is not reason enough to refuse.
                     w.checkRefusals << CheckRefusal{7001, "the teacher moves check 7001", QDateTime(mon, QTime(21, 31)), QDateTime(mon, QTime(21, 30)),
                                                     "已有学生签到"};
                 }}};
            // The first case is served at 22:31 to student 513, whose leave was agreed at 22:00.
            // It differs from the accepted case in wholeWalk(), served at 21:32, in falling after
            // the agreement.
            ways["a sign under a leave is refused at its questions"] = Breaking{
                {"a night check's questions served under a leave",
                 [mon](Walk& w) { w.served << Served{513, "check 7014", QDateTime(mon, QTime(22, 30)), QDateTime(mon, QTime(22, 50)), QDateTime(mon, QTime(22, 31))}; }},
                {"an activity's of several days",
                 [mon](Walk& w) {
                     // The activity lasts from 12-12 to 12-19, far beyond the leave of 12-15. What
                     // counts is the moment of serving, 15:00 on 12-15, which lies within the
                     // leave from 12:30 on.
                     w.served << Served{511, "数学建模培训", QDateTime(mon.addDays(-2), QTime(9, 0)), QDateTime(mon.addDays(5), QTime(21, 0)),
                                        QDateTime(mon.addDays(1), QTime(15, 0))};
                 }}};
            // Appends to the list assigned under the same key above, so it must come after that
            // assignment, which would otherwise overwrite it. The explicit std::function is needed
            // because qMakePair would deduce the lambda's own type, which does not fit the list.
            ways["an agreed request's lessons read 请假 in every route"] << qMakePair(
                QStringLiteral("a lesson signed before its leave was agreed read 请假"), std::function<void(Walk&)>([](Walk& w) {
                    // Lesson 9110 was signed at 13:55 and its leave agreed at 22:00, so state 4
                    // wipes out a sign that should stand.
                    w.reads << Read{20002, "rptCourseSignSchHisService/getStdSignDetail",
                                    {{"stdSignDetailList", QJsonArray{QJsonObject{{"stdId", 513}, {"stdPlanId", 9110}, {"courseName", "大学物理"},
                                                                                  {"beginTime", "2026-12-14 14:00:00"}, {"endTime", "2026-12-14 15:40:00"},
                                                                                  {"signStatus", 4}}}}}};
                }));
            ways["a check entry's 请假 is the agreed requests"] << qMakePair(
                QStringLiteral("an entry signed before its leave was agreed read 请假"), std::function<void(Walk&)>([](Walk& w) {
                    // Both the state and the sign time are overwritten, so the entry alone looks
                    // like a plain leave. The sign of 21:33 for check 7012 remains in signsTaken,
                    // where it can still be found.
                    w.dormEntries.last().signStatus = 2;
                    w.dormEntries.last().signTime = {};
                }));
            ways["no sign while signed at another place"] << qMakePair(
                QStringLiteral("an activity signed in a lesson's window before its begin"), std::function<void(Walk&)>([](Walk& w) {
                    const QDate day(2026, 12, 16);
                    // The lesson begins at 10:00 but is signed at 09:52, and the activity a minute
                    // later. Neither sign falls within the lesson's hours, so the rule must count
                    // the student as taken from the moment of the sign.
                    w.signsTaken << SignTaken{501, "大学英语 at 09:52", QDateTime(day, QTime(10, 0)), QDateTime(day, QTime(11, 40)), QDateTime(day, QTime(9, 52)),
                                              "lesson 9401"}
                                 << SignTaken{501, "数学建模培训 at 09:53", QDateTime(day.addDays(-2), QTime(9, 0)), QDateTime(day.addDays(5), QTime(21, 0)),
                                              QDateTime(day, QTime(9, 53)), "activity 77"};
                }));
        }
        return ways;
    }
};

} // namespace demoworld::schoolrules

// The class is named in full because its namespace is closed above. The .moc file included next is
// needed because a class with Q_OBJECT is defined in this source file and not in a header.
SA_TEST_MAIN(demoworld::schoolrules::TstDemoBroken)
#include "tst_demo_broken.moc"
