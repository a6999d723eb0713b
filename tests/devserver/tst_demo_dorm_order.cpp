// A night check's records keep their order when later records come, read through the routes every
// role takes: a sign made before a leave was agreed stands (the leave covers only what was not
// signed) and a staff member's change of one entry is the last word; a check is moved by the
// signs made, not by classmates' answers still to come; an entry is read from its records when it
// is read, so a check moved onto a leave reads 请假 and refuses the sign, and moved off it signs;
// a sign stays where the student was when its check is deleted or its class dropped; a night
// check under a leave refuses at the questions; 查寝补签 never offers an entry on leave; a staff
// mark is a decision and carries no sign time; a check's half days are read by one function.
#include "DemoCalls.h"
#include "DemoRules.h"

#include "devserver/ActivityWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckWorld.h"

#include <QJsonArray>
#include <QTest>

#include <memory>

// Named, not anonymous: the suites of this folder are built together and name their helpers alike.
namespace demoworld::dormorder {

const QDate kDay(2026, 12, 16);   // a Wednesday
const qint64 kMe = DemoAccounts::kStudent;
const qint64 kMine = DemoAccounts::kStudentRecordId;
const qint64 kTeacher = DemoAccounts::kTeacher;
const qint64 kCounselor = DemoAccounts::kCounselor;

QDateTime at(const QTime& t, int days = 0) { return QDateTime(kDay.addDays(days), t); }

// The demo student signs a night check's entry by right answers, through the routes; the
// refusal of the first route that refuses.
Got signEntry(DevServer& demo, qint64 signDorId)
{
    const Got served = callOn(demo, kMe, kDorm + "getRandomQuestion", {{"userId", kMe}, {"signDorId", signDorId}});
    if (!served.ok) return served;
    const auto dorm = demo.world<DormCheckWorld>();
    return callOn(demo, kMe, kDorm + "answerQuestion",
                  {{"userId", kMe}, {"signDorId", signDorId}, {"answerList", rightAnswers(served.data, [&](qint64 id) { return dorm->question(id); })}});
}

// Publishes or moves a check of 软件2301 as `by` (0: publish).
Got putCheck(DevServer& demo, qint64 by, qint64 rpt, const QDateTime& begin, const QDateTime& end,
             const QJsonArray& classes = QJsonArray{DemoAccounts::kClassId})
{
    QJsonObject params{{"userId", by}, {"signDate", begin.date().toString(Qt::ISODate)}, {"beginTime", begin.toString(kTimeFormat)},
                       {"endTime", end.toString(kTimeFormat)}, {"classList", classes}, {"rangName", "软件2301"}};
    if (rpt != 0) params.insert("rptSignDorId", rpt);
    return callOn(demo, by, kDorm + (rpt != 0 ? "updateSignDormitory" : "publishSignDormitory"), params);
}

// The check of `by` that begins at `begin`; 0 when none.
qint64 checkAt(const DormCheckWorld& dorm, qint64 by, const QDateTime& begin)
{
    for (qint64 id : dorm.checkIds()) {
        const DormCheckWorld::Check c = dorm.check(id);
        if (c.staffUserId == by && c.begin == begin) return id;
    }
    return 0;
}

qint64 ownEntry(const DormCheckWorld& dorm, qint64 rpt)
{
    for (const DormCheckWorld::Entry& e : dorm.entriesOf(rpt)) {
        if (e.userId == kMe) return e.signDorId;
    }
    return 0;
}

QJsonObject rowOf(const QJsonArray& rows, const char* key, qint64 id)
{
    for (const QJsonValue& v : rows) {
        if (v.toObject().value(QLatin1String(key)).toVariant().toLongLong() == id) return v.toObject();
    }
    return {};
}

// What every role reads of the demo student's entry in check `rpt`: one state, one sign time
// ("" for none), and the counts of every sum agreeing with the lists. Fails the test on any
// disagreement; the state and time as read.
struct Read {
    qint64 state = -1;
    QString signTime;
};
Read readEverywhere(DevServer& demo, qint64 rpt, qint64 entry)
{
    Read read;
    QStringList faults;
    const auto agree = [&](const QString& where, qint64 state, const QString& time) {
        if (read.state == -1) read = {state, time};
        else if (state != read.state || time != read.signTime)
            faults << QStringLiteral("%1 reads %2 %3, not %4 %5").arg(where).arg(state).arg(time).arg(read.state).arg(read.signTime);
    };
    const DormCheckWorld::Check c = demo.world<DormCheckWorld>()->check(rpt);
    // The student's day and history (the history once the check has begun).
    const QJsonObject today = rowOf(listOn(demo, kMe, "SignDormitoryService/getStdSignDormitoryList", {{"userId", kMe}}, "stdSignDorList"),
                                    "signDorId", entry);
    if (c.signDate == demo.clock().now().date()) agree("the student's day", today.value("signStatus").toVariant().toLongLong(), today.value("signDorTime").toString());
    if (c.begin <= demo.clock().now()) {
        const QJsonObject his = rowOf(listOn(demo, kMe, "SignDormitoryService/getStdSignDormitoryHisList", {{"userId", kMe}}, "stdSignDorHisList"),
                                      "signDorId", entry);
        agree("the student's history", his.value("signStatus").toVariant().toLongLong(), his.value("signDorTime").toString());
    }
    // The check's publisher and the class's counselor: the list of the class, its sums, the row.
    for (const qint64 staff : {c.staffUserId, kCounselor}) {
        const QString who = staff == kTeacher ? QStringLiteral("T0001") : QStringLiteral("C0001");
        const QJsonArray students = listOn(demo, staff, "SignDormitoryService/getSignDormitoryStdList",
                                           {{"userId", staff}, {"rptSignDorId", rpt}, {"classId", DemoAccounts::kClassId}, {"signStatus", -1}},
                                           "signDorStdList");
        const QJsonObject mine = rowOf(students, "stdId", kMine);
        agree(who + QStringLiteral("'s list"), mine.value("signStatus").toInteger(), mine.value("signDorTime").toString());
        qint64 counts[3] = {0, 0, 0};
        for (const QJsonValue& v : students) {
            const qint64 s = v.toObject().value("signStatus").toInteger();
            if (s >= 0 && s <= 2) ++counts[s];
        }
        const QJsonObject sum = listOn(demo, staff, "SignDormitoryService/getSignDormitoryClassSum",
                                       {{"userId", staff}, {"rptSignDorId", rpt}, {"orgId", DemoAccounts::kAcademyId}}, "signDorClassSum")
                                    .first()
                                    .toObject();
        const QJsonObject row = rowOf(callOn(demo, staff, kDorm + "getSignDormitoryList",
                                             {{"userId", staff}, {"pageNo", 1}, {"pageSize", 100}, {"queryPara", QJsonObject{{"userId", staff}}}})
                                          .data.value("signDorPageList").toObject().value("rows").toArray(),
                                      "rptSignDorId", rpt);
        for (const QJsonObject& o : {sum, row}) {
            const qint64 got[3] = {o.value("unSignCnt").toInteger(), o.value("signCnt").toInteger(), o.value("leaveCnt").toInteger()};
            for (int s = 0; s < 3; ++s) {
                if (got[s] != counts[s]) faults << QStringLiteral("%1's sums: %2 of state %3, the list %4").arg(who).arg(got[s]).arg(s).arg(counts[s]);
            }
        }
    }
    if (!faults.isEmpty()) {
        qWarning().noquote() << faults.join(QLatin1Char('\n'));
        return {};
    }
    return read;
}

class TstDemoDormOrder : public QObject {
    Q_OBJECT

private slots:
    // T0001's check 12-16 12:15-13:30 of 软件2301, the student's leave 12/16下午-12/17上午 and the
    // staff's marks, in the order of each row, a minute apart from 12:16: what every role reads
    // then (state, and the sign time: "s" the student's sign's, "" none). A sign made stands over
    // a leave agreed later; a leave covers what was not signed by its agreement; a staff member's
    // change is the last word until a later sign or leave, and is a decision, not a sign.
    void recordsReadInTheirOrder_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<qint64>("state");
        QTest::addColumn<bool>("signTimeShown");
        const auto row = [](const char* name, const QString& steps, qint64 state, bool shown) {
            QTest::newRow(name) << steps.split(QLatin1Char(' ')) << state << shown;
        };
        row("a sign, then the leave", "sign leave", 1, true);
        row("the leave alone", "leave", 2, false);
        row("the leave, then a sign tried", "leave sign", 2, false);
        row("a sign, 未签到 by staff, then the leave", "sign mark0 leave", 2, false);
        row("a sign, the leave, then 未签到 by staff", "sign leave mark0", 0, false);
        row("the leave, then 已签到 by staff", "leave mark1", 1, false);
        row("已签到 by staff alone", "mark1", 1, false);
        row("a sign, then 已签到 by staff", "sign mark1", 1, true);
        row("a sign, then 请假 by staff", "sign mark2", 2, false);
        row("请假 by staff, then back to 未签到, then a sign", "mark2 mark0 sign", 1, true);
    }
    void recordsReadInTheirOrder()
    {
        QFETCH(QStringList, steps);
        QFETCH(qint64, state);
        QFETCH(bool, signTimeShown);
        const auto demo = startedAt(at(QTime(12, 0)));
        demo->clock().hold(at(QTime(12, 0)));
        const auto dorm = demo->world<DormCheckWorld>();
        const Got published = putCheck(*demo, kTeacher, 0, at(QTime(12, 15)), at(QTime(13, 30)));
        QVERIFY2(published.ok, qPrintable(published.message));
        const qint64 rpt = checkAt(*dorm, kTeacher, at(QTime(12, 15)));
        const qint64 entry = ownEntry(*dorm, rpt);
        QVERIFY(entry != 0);
        QTime t(12, 16);
        QDateTime signedAt;
        for (const QString& step : std::as_const(steps)) {
            demo->clock().hold(at(t));
            if (step == "sign") {
                const Got got = signEntry(*demo, entry);
                if (got.ok) signedAt = at(t);
                else QCOMPARE(got.message, QStringLiteral("您已请假，无需签到"));
            } else if (step == "leave") {
                const Got agreed = askLeave(*demo, "2026-12-16 12:30:00", "2026-12-17 12:30:00", 2);
                QVERIFY2(agreed.ok, qPrintable(agreed.message));
            } else {
                const Got marked = callOn(*demo, kTeacher, kDorm + "updateStdSignDormitory",
                                          {{"userId", kTeacher}, {"signDorId", entry}, {"signStatus", step.mid(4).toInt()}});
                QVERIFY2(marked.ok, qPrintable(marked.message));
            }
            t = t.addSecs(60);
        }
        demo->clock().hold(at(t));
        const Read read = readEverywhere(*demo, rpt, entry);
        QCOMPARE(read.state, state);
        QCOMPARE(read.signTime, signTimeShown ? signedAt.toString(kTimeFormat) : QString());
        QCOMPARE(dorm->entry(entry).signStatus, state);
    }

    // A check that has not begun is moved freely: classmates' answers still to come are no signs
    // (they move with it); once a sign is made, the check's hours must hold it.
    void aCheckIsMovedByTheSignsMade_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QTime>("begin");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<bool>("accepted");
        // Tonight's 21:00-21:30 of T0001: the classmates answer from 21:05.
        QTest::newRow("at 14:00, ten minutes earlier") << QTime(14, 0) << QTime(20, 50) << QTime(21, 20) << true;
        QTest::newRow("at 14:00, ending before the classmates' answers") << QTime(14, 0) << QTime(21, 0) << QTime(21, 4) << true;
        QTest::newRow("at 21:06, keeping the signs made") << QTime(21, 6) << QTime(21, 0) << QTime(21, 25) << true;
        QTest::newRow("at 21:06, leaving a sign made out") << QTime(21, 6) << QTime(21, 6) << QTime(21, 25) << false;
    }
    void aCheckIsMovedByTheSignsMade()
    {
        QFETCH(QTime, now);
        QFETCH(QTime, begin);
        QFETCH(QTime, end);
        QFETCH(bool, accepted);
        const auto demo = startedAt(at(QTime(12, 0)));
        demo->clock().hold(at(now));
        const auto dorm = demo->world<DormCheckWorld>();
        const qint64 rpt = DormCheckWorld::kEndedCheck;
        const Got moved = putCheck(*demo, kTeacher, rpt, at(begin), at(end));
        QVERIFY2(moved.ok == accepted, qPrintable(moved.message));
        if (!accepted) {
            QCOMPARE(moved.message, QStringLiteral("已有学生签到，查寝时间须包含其签到时间"));
            return;
        }
        QCOMPARE(dorm->check(rpt).begin, at(begin));
        // Every sign the check reads lies within its hours, by the end of the check as before it.
        for (const QTime& later : {now, end}) {
            demo->clock().hold(at(later));
            for (const DormCheckWorld::Entry& e : dorm->entriesOf(rpt)) {
                if (e.signTime.isValid()) QVERIFY2(at(begin) <= e.signTime && e.signTime <= at(end), qPrintable(e.stdName));
            }
        }
    }

    // An entry is read when it is read: a check moved onto the half days of the student's agreed
    // leave reads 请假 everywhere and refuses the sign at the questions; moved off it, it reads
    // 未签到 and takes the sign.
    void aCheckMovedOntoAndOffALeave()
    {
        const auto demo = startedAt(at(QTime(23, 0)));
        demo->clock().hold(at(QTime(23, 0)));
        const auto dorm = demo->world<DormCheckWorld>();
        QVERIFY(askLeave(*demo, "2026-12-16 12:30:00", "2026-12-16 23:59:59", 2).ok);
        const Got published = putCheck(*demo, kTeacher, 0, at(QTime(0, 5), 1), at(QTime(0, 40), 1));
        QVERIFY2(published.ok, qPrintable(published.message));
        const qint64 rpt = checkAt(*dorm, kTeacher, at(QTime(0, 5), 1));
        const qint64 entry = ownEntry(*dorm, rpt);
        QCOMPARE(dorm->entry(entry).signStatus, 0);

        demo->clock().hold(at(QTime(23, 1)));
        QVERIFY(putCheck(*demo, kTeacher, rpt, at(QTime(23, 5)), at(QTime(23, 40))).ok);
        demo->clock().hold(at(QTime(23, 10)));
        QCOMPARE(readEverywhere(*demo, rpt, entry).state, 2);
        const Got refused = signEntry(*demo, entry);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, QStringLiteral("您已请假，无需签到"));
        QCOMPARE(readEverywhere(*demo, rpt, entry).state, 2);

        demo->clock().hold(at(QTime(23, 15)));
        QVERIFY(putCheck(*demo, kTeacher, rpt, at(QTime(0, 5), 1), at(QTime(0, 40), 1)).ok);
        demo->clock().hold(at(QTime(0, 10), 1));
        QCOMPARE(readEverywhere(*demo, rpt, entry).state, 0);
        const Got signedIt = signEntry(*demo, entry);
        QVERIFY2(signedIt.ok && signedIt.data.value("isCorrect").toInt() == 1, qPrintable(signedIt.message));
        QCOMPARE(readEverywhere(*demo, rpt, entry).state, 1);
    }

    // A sign stays where the student was: the check deleted, or his class dropped from it, an
    // activity signed at the moment of his sign is refused as before.
    void aSignOutlivesItsCheck_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("the check deleted") << true;
        QTest::newRow("the class dropped") << false;
    }
    void aSignOutlivesItsCheck()
    {
        QFETCH(bool, deleted);
        const QDateTime moment = at(QTime(21, 34));
        const auto demo = startedAt(moment);
        demo->clock().hold(moment);
        const auto dorm = demo->world<DormCheckWorld>();
        const qint64 rpt = DormCheckWorld::kOpenCheck;   // C0001's 21:30-22:30
        const Got signedIt = signEntry(*demo, ownEntry(*dorm, rpt));
        QVERIFY2(signedIt.ok, qPrintable(signedIt.message));
        const Got taken = deleted ? callOn(*demo, kCounselor, kDorm + "deleteSignDormitory", {{"userId", kCounselor}, {"rptSignDorId", rpt}})
                                  : putCheck(*demo, kCounselor, rpt, at(QTime(21, 30)), at(QTime(22, 30)), QJsonArray{302});
        QVERIFY2(taken.ok, qPrintable(taken.message));
        QCOMPARE(ownEntry(*dorm, rpt), 0);
        QJsonObject params{{"stdId", kMine}, {"userId", kMe}, {"actRoleId", ActivityWorld::kSignRole}, {"signType", 1}};
        const Got served = callOn(*demo, kMe, kService + "activityService/getRandomQuestion", params);
        params.insert("answerList", rightAnswers(served.data, [](qint64 id) { return ActivityWorld::question(id); }));
        const Got elsewhere = served.ok ? callOn(*demo, kMe, kService + "activityService/answerQuestion", params) : served;
        QVERIFY2(!elsewhere.ok, "the activity was signed at the moment of the check's sign");
        QCOMPARE(elsewhere.message, QStringLiteral("您已在查寝（12-16 21:34）签到，同一时间只能在一处签到"));
    }

    // A mark of a member of staff after the check ended is a decision, not a sign: T0001 marks
    // the student 已签到 on tonight's 22:35-23:00 at 23:51; every role reads 已签到 with no sign
    // time (the classmates keep theirs).
    void aLateMarkCarriesNoSignTime()
    {
        const auto demo = startedAt(at(QTime(23, 51)));
        demo->clock().hold(at(QTime(23, 51, 32)));
        const auto dorm = demo->world<DormCheckWorld>();
        const qint64 rpt = DormCheckWorld::kLaterCheck;
        const QList<DormCheckWorld::Entry> before = dorm->entriesOf(rpt);
        const Got marked = callOn(*demo, kTeacher, kDorm + "updateStdSignDormitory",
                                  {{"userId", kTeacher}, {"signDorId", DormCheckWorld::kLaterEntry}, {"signStatus", 1}});
        QVERIFY2(marked.ok, qPrintable(marked.message));
        const Read read = readEverywhere(*demo, rpt, DormCheckWorld::kLaterEntry);
        QCOMPARE(read.state, 1);
        QCOMPARE(read.signTime, QString());
        for (const DormCheckWorld::Entry& e : before) {
            if (e.signDorId != DormCheckWorld::kLaterEntry) QCOMPARE(dorm->entry(e.signDorId).signTime, e.signTime);
        }
    }

    // 查寝补签 offers the entries neither attended nor on leave, by the one rule: under an agreed
    // leave tonight's ended check is not offered, and a request for it is refused.
    void reSignOffersNoEntryOnLeave_data()
    {
        QTest::addColumn<bool>("onLeave");
        QTest::newRow("no leave") << false;
        QTest::newRow("an agreed leave tonight") << true;
    }
    void reSignOffersNoEntryOnLeave()
    {
        QFETCH(bool, onLeave);
        const auto demo = startedAt(at(QTime(20, 0)));
        demo->clock().hold(at(QTime(20, 0)));
        if (onLeave) QVERIFY(askLeave(*demo, "2026-12-16 12:30:00", "2026-12-16 23:59:59", 2).ok);
        demo->clock().hold(at(QTime(21, 31)));
        const qint64 entry = DormCheckWorld::kEndedEntry;
        QCOMPARE(demo->world<DormCheckWorld>()->entry(entry).signStatus, onLeave ? 2 : 0);
        const QString service = kService + "signDormitorySupplementService/";
        const QJsonArray offered = callOn(*demo, kMe, service + "getStdSignDormitorySupplementList", {{"userId", kMe}})
                                       .data.value("stdSignDorSupList").toArray();
        QCOMPARE(rowOf(offered, "signDorId", entry).isEmpty(), onLeave);
        for (const QJsonValue& v : offered) QVERIFY(DormCheckWorld::offeredForReSign(v.toObject().value("signStatus").toInteger()));
        const Got asked = callOn(*demo, kMe, service + "reqStdSignDormitorySupplement", {{"userId", kMe}, {"signDorId", entry}, {"reqReason", "忘记签到"}});
        QCOMPARE(asked.ok, !onLeave);
    }

    // A check's half days are read by one function: a check of 11:50-12:20 lies on the morning
    // and the afternoon, so the student's afternoon leave excuses it, and the server, the walk and
    // the rules judge it alike; one that ends at 12:00 lies on the morning only.
    void aCheckAcrossNoonIsJudgedAlike_data()
    {
        QTest::addColumn<QTime>("begin");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<qint64>("state");
        QTest::newRow("11:50-12:20") << QTime(11, 50) << QTime(12, 20) << qint64(2);
        QTest::newRow("11:42-12:00") << QTime(11, 42) << QTime(12, 0) << qint64(0);
    }
    void aCheckAcrossNoonIsJudgedAlike()
    {
        QFETCH(QTime, begin);
        QFETCH(QTime, end);
        QFETCH(qint64, state);
        const auto s = schoolrules::schoolAt(at(QTime(11, 0)));
        s->server.clock().hold(at(QTime(11, 0)));
        QVERIFY(askLeave(s->server, "2026-12-16 12:30:00", "2026-12-16 23:59:59", 2).ok);
        const Got published = putCheck(s->server, kTeacher, 0, at(begin), at(end));
        QVERIFY2(published.ok, qPrintable(published.message));
        s->server.clock().hold(at(QTime(11, 55)));
        const auto dorm = s->server.world<DormCheckWorld>();
        const qint64 rpt = checkAt(*dorm, kTeacher, at(begin));
        QCOMPARE(dorm->entry(ownEntry(*dorm, rpt)).signStatus, state);
        QCOMPARE(DormCheckWorld::halfDaysOf(at(begin), at(end)).size(), state == 2 ? 2 : 1);
        schoolrules::Walk w;
        schoolrules::walkTouched(*s, w, {kMine});
        const QStringList faults = schoolrules::faultsOf(w, {"a check entry's 请假 is the agreed requests", "leave never under a sign"});
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY(std::any_of(w.dormEntries.cbegin(), w.dormEntries.cend(), [&](const schoolrules::DormEntry& e) {
            return e.stdId == kMine && e.begin == at(begin) && e.signStatus == state;
        }));
    }
};

} // namespace demoworld::dormorder

SA_TEST_MAIN(demoworld::dormorder::TstDemoDormOrder)
#include "tst_demo_dorm_order.moc"
