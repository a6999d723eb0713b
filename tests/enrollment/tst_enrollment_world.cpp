// The devserver's enrollment world through the client's own calls: every call acts for the
// session's user only, and a change made as a new student shows in the staff's figures.
#include "support/TestSupport.h"
#include "devserver/DevServer.h"
#include "devserver/EnrollmentRoutes.h"
#include "dorm/allocation/BedAllocationHttpTool.h"
#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"

#include <QFile>
#include <QJsonArray>

namespace {
using Beds = BedAllocationHttpTool;
using W = WelcomeNewsHttpTool;

// User ids, as the session knows them. A student also has a separate student id (stdId), and the
// calls differ in which of the two they expect, so the tests keep them strictly apart.
constexpr qint64 kNewStudent = 10003;      // 2026010001
constexpr qint64 kRefusedStudent = 10004;  // 2026010002, added by the world
constexpr qint64 kOldStudent = 10001;
constexpr qint64 kStaff = 20005;           // the whole school
constexpr qint64 kAcademyLeader = 20003;   // academy 11 only
constexpr qint64 kSchool = 1001;
// Rooms of the seeded world: 1栋 101 (beds 1, 2, 4, 7 taken), 1栋 1003 (closed).
constexpr qint64 kPartRoom = 7001;
// A grab in this room is refused because the room is closed, whichever berth is named; the refusal
// table asks for berth 1.
constexpr qint64 kClosedRoom = 7022;
constexpr qint64 kMechanicsStudent = 60013;   // academy 12
// 5栋 101: five berths held by students of academy 11, one (60014) by a student of academy 12;
// 5栋 102: held by students of academy 12 only.
constexpr qint64 kMixedRoom = 7023;
constexpr qint64 kOtherAcademyRoom = 7024;
// Kept in ascending order: roomHoldersByRange sorts the ids it receives and compares the two lists
// element by element.
const QList<qint64> kMixedRoomAcademy11 = {60004, 60006, 60008, 60010, 60012};
// A summer day before the school's pick-ups (from 2026-08-31 07:00) and registration
// (2026-09-01 08:00 .. 2026-09-03 18:00): the booking is open, nobody has registered yet.
const QDateTime kBeforeArrival(QDate(2026, 8, 25), QTime(10, 0));

// The demo new student's stdId: its whole user information decides, as in the world.
qint64 newStudentStdId()
{
    QFile f(QStringLiteral(SA_DEVSERVER_FIXTURES "/imCommonService/getUserWholeInfo.10003.json"));
    if (f.open(QIODevice::ReadOnly)) {
        // Qt's JSON lookups do not fail on an unreadable document or a missing key. They yield an
        // undefined value whose toInteger() is 0, so the check for a positive id covers both and
        // leads to the fallback below.
        const qint64 id = QJsonDocument::fromJson(f.readAll())["userWholeInfo"]["studentInfo"]["stdId"].toInteger();
        if (id > 0) return id;
    }
    return 60001;
}

// The outcome of one client call. done is kept apart from ok so that a call that never answered
// (done false) can be told from one that was refused (done true, ok false, with code and message
// filled). After a success code stays 0 and message stays empty.
struct Result {
    bool done = false;
    bool ok = false;
    qint64 code = 0;
    QString message;
};

// Runs one call and waits for its single outcome.
Result run(const std::function<void(W::Done, W::Failure)>& call)
{
    Result r;
    // Both callbacks set done, because the wait below polls that flag alone; a failure that left
    // it unset would look like a call without an answer.
    call([&r] { r.done = r.ok = true; },
         [&r](qint64 code, const QString& message) {
             r.done = true;
             r.code = code;
             r.message = message;
         });
    TestSupport::waitFor([&r] { return r.done; });
    return r;
}

// Runs a call that delivers a value and returns a copy of it, or nullopt when the call failed or
// did not answer. It wraps run() by turning the value callback into a plain Done. T cannot be
// deduced from a lambda, so callers name the result type. The reason for a failure goes to the log
// only; a test that must check the message uses run() instead.
template <class T>
std::optional<T> fetch(const std::function<void(W::Success<T>, W::Failure)>& call)
{
    std::optional<T> value;
    const Result r = run([&](W::Done done, W::Failure fail) {
        // The value is copied before done() marks the call finished, so it is in place when the
        // wait ends and does not depend on the reference passed to the callback.
        call([&value, done](const T& t) { value = t; done(); }, fail);
    });
    if (!r.ok) qWarning() << "call failed:" << r.code << r.message;
    return value;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase first and init
// before each test function and each data row. The server and its world live as long as this
// object, so what one test saves is still there for the next. Tests therefore measure a figure
// before their change and compare the difference, or undo the change.
class TstEnrollmentWorld : public QObject {
    Q_OBJECT
    DevServer server;
    // One session token per user id, opened on first use and reused afterwards, so switching back
    // and forth between student and staff does not open a new session each time.
    QHash<qint64, QString> tokens;
    // Student id of the demo new student, set once in initTestCase; the user id of the same person
    // is kNewStudent.
    qint64 stdId = 0;

    // Makes the given user the caller of the client calls that follow by storing that user's
    // token. The ids passed to a call are independent of this, which is how a test can name
    // someone else. The choice lasts until the next as(), including one made inside a helper.
    void as(qint64 userId)
    {
        if (!tokens.contains(userId)) tokens.insert(userId, server.openSession(userId));
        NSUserDefaultUtil::storeOSKToken(tokens.value(userId));
    }

    // Reads the figures of building 801 as whole-school staff; nullopt when the call fails,
    // carries no list or does not contain the building. It leaves the staff session active, so a
    // test that goes on as the student must call as() again.
    std::optional<DormitoryStatistic> building801()
    {
        as(kStaff);
        const auto stats = fetch<GetDormitoryStatisticsResult>(
            [](auto ok, auto ko) { Beds::getDormitoryStatistics(kStaff, ok, ko); });
        if (!stats || !stats->dormitoryStatistics) return std::nullopt;
        for (const DormitoryStatistic& s : *stats->dormitoryStatistics) {
            if (s.addressId == 801) return s;
        }
        return std::nullopt;
    }

    // Whole totals for one staff member, limited by the server to that person's range: the academy
    // leader gets smaller numbers than the whole-school staff. The session stays with that staff
    // member afterwards.
    std::optional<RegStdSchoolSum> schoolTotals(qint64 staff)
    {
        as(staff);
        const auto sum = fetch<GetregStdSchoolSumResult>([staff](auto ok, auto ko) { W::getRegStdSchoolSum(staff, kSchool, ok, ko); });
        return sum ? std::optional<RegStdSchoolSum>(sum->regStdSchoolSum) : std::nullopt;
    }

private slots:
    // Puts the clock back before each test and each row. Without it the tests after
    // arrivalFollowsTheClock would run in December, when the booking is closed and their saves
    // would be refused.
    void init() { server.clock().setNow(kBeforeArrival); }

    void initTestCase()
    {
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        // Set here as well, because init() first runs after this function and the world is
        // installed below.
        server.clock().setNow(kBeforeArrival);
        // Accounts used by the tests: the two students carry 1 as their last field, the two staff
        // members 2. kRefusedStudent is left out on purpose; the check after install() proves that
        // the world brings that account itself.
        server.addUser({kNewStudent, kSchool, QStringLiteral("2026010001"), {}, QStringLiteral("123456"), 1});
        server.addUser({kOldStudent, kSchool, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        server.addUser({kStaff, kSchool, QStringLiteral("Z0001"), {}, QStringLiteral("123456"), 2});
        server.addUser({kAcademyLeader, kSchool, QStringLiteral("A0001"), {}, QStringLiteral("123456"), 2});
        QVERIFY(EnrollmentRoutes::install(server));
        QVERIFY2(server.user(kRefusedStudent), "the refused new student's account comes with the world");
        QVERIFY(server.listen() != 0);
        // Points the client at this server. It follows listen(), which must have succeeded before
        // the address is of use to the calls.
        AppConfig::instance().setBaseUrl(server.baseUrl());
        stdId = newStudentStdId();
        // The refusal rows that pass the wrong kind of id mean something only while the two ids
        // differ; with equal ids those calls would be legitimate.
        QVERIFY(stdId != kNewStudent);
    }

    // Requests naming someone else, or outside the caller's range or rights, are refused with
    // the world's reason; nothing changes.
    void refusals_data()
    {
        // Each row names the session's user, the number of the case in refusals() to run, and the
        // exact reason expected. A new row needs a matching case there; a number without one makes
        // no call and fails at the check that an answer came.
        QTest::addColumn<qint64>("who");
        QTest::addColumn<int>("call");
        QTest::addColumn<QString>("message");
        const QString notYours = QStringLiteral("只能查看或修改本人的迎新信息");
        const QString outOfRange = QStringLiteral("该学生不在您的管理范围内");
        QTest::newRow("bed list under the user id, not the student id") << kNewStudent << 0 << notYours;
        QTest::newRow("bed list under another student's id") << kNewStudent << 1 << notYours;
        QTest::newRow("own berth under the student id, not the user id") << kNewStudent << 2 << notYours;
        QTest::newRow("a student asks for statistics") << kNewStudent << 3 << QStringLiteral("您没有查看迎新统计的权限");
        QTest::newRow("staff statistics under another user") << kStaff << 4 << notYours;
        QTest::newRow("academy leader asks for another academy") << kAcademyLeader << 5 << outOfRange;
        QTest::newRow("academy leader reads a student of another academy") << kAcademyLeader << 6 << outOfRange;
        QTest::newRow("a taken berth") << kNewStudent << 7 << QStringLiteral("该床位已被他人选择");
        QTest::newRow("a closed room") << kNewStudent << 8 << QStringLiteral("该寝室暂未开放选择");
        QTest::newRow("another student's form") << kNewStudent << 9 << notYours;
        QTest::newRow("registration booked outside the period") << kNewStudent << 10 << QStringLiteral("报到时间不在学校的报到时间内");
        QTest::newRow("a student of earlier years") << kOldStudent << 11 << QStringLiteral("当前用户不是新生，无法办理迎新业务");
        QTest::newRow("form closed") << kRefusedStudent << 12 << QStringLiteral("新生信息填写已截止，不能再修改");
        QTest::newRow("booking closed") << kRefusedStudent << 13 << QStringLiteral("预约已关闭，不能再修改到校时间");
        QTest::newRow("route not published") << kRefusedStudent << 14 << QStringLiteral("迎新路线尚未发布，请稍后查看");
        QTest::newRow("bed choice not open") << kRefusedStudent << 15 << QStringLiteral("选床尚未开放，请留意学校通知");
        QTest::newRow("berth grab while bed choice is not open") << kRefusedStudent << 16 << QStringLiteral("选床尚未开放，请留意学校通知");
        QTest::newRow("academy leader reads the room of another academy's student") << kAcademyLeader << 17 << outOfRange;
        QTest::newRow("booking without pick-up at a point the school lacks") << kNewStudent << 18
                                                                             << QStringLiteral("请选择学校的接站地点");
        QTest::newRow("booking without pick-up with an unreadable arrival") << kNewStudent << 19
                                                                            << QStringLiteral("提交的信息格式不正确");
    }

    void refusals()
    {
        QFETCH(qint64, who);
        QFETCH(int, call);
        QFETCH(QString, message);
        // The session belongs to the row's user, while the calls below carry their own ids. In
        // case 4, for example, the session is kStaff but the request names kAcademyLeader, and
        // that mismatch is what gets refused.
        as(who);
        const qint64 me = stdId;
        // Turns the plain Done into a success callback for any result type by dropping the value,
        // so calls that return data fit into run() beside those that do not.
        const auto ignore = [](auto done) { return [done](const auto&) { done(); }; };
        const Result r = run([&](W::Done ok, W::Failure ko) {
            switch (call) {
            // The session's own user id, yet still refused: this call expects the student id. Case
            // 2 is the reverse, the own student id given to a call that expects the user id.
            case 0: Beds::getDormitoryList(kNewStudent, ignore(ok), ko); break;
            case 1: Beds::getDormitoryList(me + 2, ignore(ok), ko); break;
            case 2: Beds::getMyDormitoryRoom(me, ignore(ok), ko); break;
            case 3: W::getRegStdSchoolSum(kNewStudent, kSchool, ignore(ok), ko); break;
            case 4: W::getRegStdAcademySum(kAcademyLeader, kSchool, ignore(ok), ko); break;
            // The leader names the own user id correctly here, so the refusal can come only from
            // academy 12 lying outside the range, which is academy 11.
            case 5: W::getRegStdMajorSum(kAcademyLeader, 12, ignore(ok), ko); break;
            case 6: W::getStdRegWholeInfo(kMechanicsStudent, ignore(ok), ko); break;
            // Berth 2 is one of those already held in this room, which is open, so the reason must
            // be the holder and not the room.
            case 7: Beds::grabDormitoryBed(kNewStudent, kPartRoom, 2, ok, ko); break;
            case 8: Beds::grabDormitoryBed(kNewStudent, kClosedRoom, 1, ok, ko); break;
            case 9: {
                StdRegWholeInfo other;
                other.stdId = me + 2;
                other.tel = QStringLiteral("13800000000");
                W::updateStdRegInfo(other, ok, ko);
                break;
            }
            // Pick-up is off and the arrival fields stay unset, leaving the registration time as
            // the only thing to object to: 1 October lies after the period's end on 3 September at
            // 18:00.
            case 10: {
                StdReserveInfo booking;
                booking.stdId = me;
                booking.isRecv = 0;
                booking.excpRegTime = QStringLiteral("2026-10-01 09:00:00");
                W::updateStdReserveInfo(booking, ok, ko);
                break;
            }
            case 11: W::getStdRegWholeInfo(501, ignore(ok), ko); break;
            case 12: W::isAllowUpdRegInfo(60002, ok, ko); break;
            case 13: W::isAllowUpdReserveInfo(60002, ok, ko); break;
            case 14: W::isAllowShowLine(60002, ok, ko); break;
            case 15: Beds::isAllowDormBed(60002, ok, ko); break;
            // Berth 3 is free (1, 2, 4 and 7 are taken), so the answer shows that the closed bed
            // choice is what stops this student. grabChangesFigures takes the same berth
            // successfully as the other new student.
            case 16: Beds::grabDormitoryBed(kRefusedStudent, kPartRoom, 3, ok, ko); break;
            // The mixed room holds students of the leader's own academy, and reading it under the
            // leader's own id succeeds in roomHoldersByRange. Here the student named in the
            // request belongs to academy 12, and that alone leads to the refusal.
            case 17: Beds::getDormitoryRoomInfo(kMechanicsStudent, kMixedRoom, ignore(ok), ko); break;
            case 18:
            // Both cases send a valid registration time with pick-up off, and each spoils one
            // arrival field. Case 18 pairs point 99 with a readable time; case 19 pairs point 1
            // with a time that is not in the expected format. Arrival data is thus checked even
            // when no pick-up is wanted.
            case 19: {
                StdReserveInfo booking;
                booking.stdId = me;
                booking.isRecv = 0;
                booking.excpRegTime = QStringLiteral("2026-09-02 09:00:00");
                booking.arrAddressId = call == 18 ? 99 : 1;
                booking.arrTime = call == 18 ? QStringLiteral("2026-09-01 10:00:00") : QStringLiteral("9月1日");
                W::updateStdReserveInfo(booking, ok, ko);
                break;
            }
            }
        });
        // Checked before ok, since a call that got no answer also has ok false and would otherwise
        // pass for a refusal.
        QVERIFY(r.done);
        QVERIFY(!r.ok);
        // The refusals share one code, so the message is what tells the reasons apart.
        QCOMPARE(r.code, qint64(500));
        QCOMPARE(r.message, message);
    }

    // The calendar of the arrival follows the clock: the booking may change until the school's
    // pick-ups begin and is closed from then on (asked and saved alike, for every new student),
    // and a new student reads registered, in the own record and in the staff's figures, only
    // from the moment of the registration on: nobody before the registration days, some during
    // them, all who register after them.
    void arrivalFollowsTheClock_data()
    {
        // Columns: the server's time, whether the booking may still change, and how many students
        // the staff figures should show as registered. The second row sits exactly on the start of
        // the pick-ups, 07:00, and expects the booking to be closed already at that instant.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("bookingOpen");
        QTest::addColumn<QString>("registered");   // "none", "some" or "all"
        QTest::newRow("a week before") << kBeforeArrival << true << "none";
        QTest::newRow("the pick-ups have begun") << QDateTime(QDate(2026, 8, 31), QTime(7, 0)) << false << "none";
        QTest::newRow("the second registration day") << QDateTime(QDate(2026, 9, 2), QTime(12, 0)) << false << "some";
        QTest::newRow("December") << QDateTime(QDate(2026, 12, 16), QTime(10, 0)) << false << "all";
    }
    void arrivalFollowsTheClock()
    {
        QFETCH(QDateTime, now);
        QFETCH(bool, bookingOpen);
        QFETCH(QString, registered);
        // Replaces the time init() has just set; the next init() puts it back.
        server.clock().setNow(now);
        as(kNewStudent);
        const Result asked = run([this](auto ok, auto ko) { W::isAllowUpdReserveInfo(stdId, ok, ko); });
        QVERIFY(asked.done);
        QCOMPARE(asked.ok, bookingOpen);
        // A booking that is valid in itself: the registration time lies within the period and
        // pick-up is off. Whether it is accepted then depends on the clock alone, and asking and
        // saving must agree.
        StdReserveInfo booking;
        booking.stdId = stdId;
        booking.isRecv = 0;
        booking.excpRegTime = QStringLiteral("2026-09-02 09:00:00");
        const Result saved = run([&](auto ok, auto ko) { W::updateStdReserveInfo(booking, ok, ko); });
        QCOMPARE(saved.ok, bookingOpen);
        // Messages exist only for refusals, so they are compared only when the booking is closed;
        // the save must give the same reason as the question.
        if (!bookingOpen) {
            QCOMPARE(asked.message, QStringLiteral("预约已关闭，不能再修改到校时间"));
            QCOMPARE(saved.message, asked.message);
        }

        const std::optional<RegStdSchoolSum> totals = schoolTotals(kStaff);
        QVERIFY(totals);
        const qint64 done = totals->finishRegCnt;
        const qint64 notDone = totals->notFinishRegCnt;
        if (registered == "none") QCOMPARE(done, 0);
        // During the registration days some students are registered, but still fewer than are not.
        if (registered == "some") QVERIFY(done > 0 && done < notDone);
        // After the period not quite everybody is registered, so the test asks for more than four
        // fifths: 90 registered against 10 not passes (90 > 40), 80 against 20 does not (80 > 80
        // is false). The message shows both counts on failure.
        if (registered == "all") QVERIFY2(done > 0 && done > 4 * notDone, qPrintable(QStringLiteral("%1/%2").arg(done).arg(notDone)));
        // The demo new student's own record says the same: not registered before the days of
        // it, registered after them.
        if (registered == "some") return;
        // schoolTotals() left the staff session active; the own record has to be read as the
        // student.
        as(kNewStudent);
        const auto record = fetch<GetStdRegWholeInfoResult>([this](auto ok, auto ko) { W::getStdRegWholeInfo(stdId, ok, ko); });
        QVERIFY(record);
        // A record without the flag becomes -1, which matches neither expected value, so a missing
        // flag fails instead of passing as not registered.
        QCOMPARE(record->stdRegWholeInfo.isReg.value_or(-1), qint64(registered == "none" ? 0 : 1));
    }

    // A berth taken as a new student shows in the leaders' counts, the room's berths, the own
    // berth and the totals; giving it back restores them.
    void grabChangesFigures()
    {
        // Starting figures, read before the student acts. The later checks compare against these
        // and not against fixed numbers, so they hold whatever the world was seeded with.
        const auto before = building801();
        const auto totalsBefore = schoolTotals(kStaff);
        QVERIFY(before && totalsBefore);

        as(kNewStudent);
        QVERIFY(run([](auto ok, auto ko) { Beds::isAllowDormBed(newStudentStdId(), ok, ko); }).ok);
        const auto mine0 = fetch<GetMyDormitoryRoomResult>([](auto ok, auto ko) { Beds::getMyDormitoryRoom(kNewStudent, ok, ko); });
        // Two different things are checked: mine0 is set when the call succeeded, and its empty
        // room means that the student holds no berth yet. A failed call would leave mine0 itself
        // empty.
        QVERIFY(mine0 && !mine0->myDormitoryRoom);
        QVERIFY(run([](auto ok, auto ko) { Beds::grabDormitoryBed(kNewStudent, kPartRoom, 3, ok, ko); }).ok);
        // Berth 5 is free too, so the refusal proves the rule of one berth per student and not a
        // clash with another holder. The first berth must be given back before another can be
        // chosen.
        const Result again = run([](auto ok, auto ko) { Beds::grabDormitoryBed(kNewStudent, kPartRoom, 5, ok, ko); });
        QCOMPARE(again.message, QStringLiteral("您已选择床位，请先退选"));

        const auto mine = fetch<GetMyDormitoryRoomResult>([](auto ok, auto ko) { Beds::getMyDormitoryRoom(kNewStudent, ok, ko); });
        QVERIFY(mine && mine->myDormitoryRoom);
        QCOMPARE(mine->myDormitoryRoom->assignId, kPartRoom);
        QCOMPARE(mine->myDormitoryRoom->bedId, qint64(3));
        QCOMPARE(mine->myDormitoryRoom->stdId, stdId);
        const auto record = fetch<GetStdRegWholeInfoResult>([this](auto ok, auto ko) { W::getStdRegWholeInfo(stdId, ok, ko); });
        QVERIFY(record);
        QCOMPARE(record->stdRegWholeInfo.dormAddress, QStringLiteral("学生公寓1栋101室3号床"));

        const auto after = building801();
        QVERIFY(after);
        // One berth moves from assignNum to grabNum, while the building's dormitoryNum stays as it
        // was.
        QCOMPARE(after->grabNum, before->grabNum + 1);
        QCOMPARE(after->assignNum, before->assignNum - 1);
        QCOMPARE(after->dormitoryNum, before->dormitoryNum);
        QCOMPARE(schoolTotals(kStaff)->dormCnt, totalsBefore->dormCnt + 1);
        // Still the staff session, left active by the schoolTotals() call just above.
        const auto rooms = fetch<GetDormitoryRoomStatisticsResult>(
            [](auto ok, auto ko) { Beds::getDormitoryRoomStatistics(kStaff, 801, QJsonValue(1), ok, ko); });
        QVERIFY(rooms && rooms->roomStatistics && !rooms->roomStatistics->isEmpty());
        // The four berths taken in the seeded world plus the one just grabbed.
        QCOMPARE(rooms->roomStatistics->first().grabNum, qint64(5));
        // The leader sees the new holder on the room's plan and through the student's berth.
        const auto beds = fetch<GetDormitoryRoomInfoResult>([](auto ok, auto ko) { Beds::getDormitoryRoomInfo(kStaff, kPartRoom, ok, ko); });
        QVERIFY(beds && beds->dormitoryRoomInfo);
        // The plan lists the held berths 1, 2, 3, 4 and 7 in bed order, which puts the new
        // holder's berth 3 at index 2.
        QCOMPARE(beds->dormitoryRoomInfo->size(), 5);
        QCOMPARE(beds->dormitoryRoomInfo->at(2).bedId, qint64(3));
        QCOMPARE(beds->dormitoryRoomInfo->at(2).stdId, stdId);
        // Staff look up a student's berth by student id, whereas the student reads the own berth
        // by user id through the same call.
        const auto viewed = fetch<GetMyDormitoryRoomResult>([this](auto ok, auto ko) { Beds::getMyDormitoryRoom(stdId, ok, ko); });
        QVERIFY(viewed && viewed->myDormitoryRoom && viewed->myDormitoryRoom->bedId == 3);

        as(kNewStudent);
        // Besides testing the return of the berth, this leaves the student without one for the
        // later tests: writesShowInFigures expects the student's dormitory address to be empty.
        QVERIFY(run([](auto ok, auto ko) { Beds::cancelDormitoryBed(kNewStudent, ok, ko); }).ok);
        QCOMPARE(building801()->grabNum, before->grabNum);
        QCOMPARE(schoolTotals(kStaff)->dormCnt, totalsBefore->dormCnt);
    }

    // The form's save keeps only what a student may fill in; the booking shows in the staff's
    // arrival figures.
    void writesShowInFigures()
    {
        as(kNewStudent);
        const auto record = fetch<GetStdRegWholeInfoResult>([this](auto ok, auto ko) { W::getStdRegWholeInfo(stdId, ok, ko); });
        QVERIFY(record);
        // The edit starts from the record as the server sent it, so the fields not touched below
        // go back unchanged and any difference after the save comes from these edits.
        StdRegWholeInfo edited = record->stdRegWholeInfo;
        QVERIFY(edited.photoUrl && edited.photoUrl->startsWith(server.baseUrl()));
        edited.tel = QStringLiteral("13912345678");
        // An emptied field must be stored as empty. The later check that qq is absent shows that
        // the save does not quietly keep the old number.
        edited.qq.reset();
        edited.userId = 20005;                       // server-owned: ignored
        edited.isReg = 1;
        edited.dormAddress = QStringLiteral("教工宿舍");
        QVERIFY(run([&](auto ok, auto ko) { W::updateStdRegInfo(edited, ok, ko); }).ok);
        const auto saved = fetch<GetStdRegWholeInfoResult>([this](auto ok, auto ko) { W::getStdRegWholeInfo(stdId, ok, ko); });
        QVERIFY(saved);
        QCOMPARE(saved->stdRegWholeInfo.tel, QStringLiteral("13912345678"));
        QVERIFY(!saved->stdRegWholeInfo.qq);
        QCOMPARE(saved->stdRegWholeInfo.userId, kNewStudent);
        // Compared with the value read before the save, so the test shows that the student's own
        // isReg = 1 had no effect without assuming what the flag was.
        QCOMPARE(saved->stdRegWholeInfo.isReg, record->stdRegWholeInfo.isReg);
        // The address sent by the student was dropped; since no berth is held at this point, the
        // record has none at all.
        QVERIFY(!saved->stdRegWholeInfo.dormAddress);
        // The flag is the record's: without the QQ number (and what the demo record lacks) the
        // form is not filled in.
        QCOMPARE(saved->stdRegWholeInfo.isFillInfo, qint64(0));

        // Counts the announced arrivals for one date, reception point and hour by walking the
        // days, their points and the hours of each point. Absent lists count as empty, so a date
        // without arrivals gives 0. It switches to the staff session, so the student must be
        // chosen again after each use.
        const auto arrivalsOn = [this](const QString& date, qint64 point, qint64 hour) {
            as(kStaff);
            const auto sums = fetch<GetStdArrTimeSumResult>([](auto ok, auto ko) { W::getStdArrTimeSum(kStaff, kSchool, 11, ok, ko); });
            qint64 n = 0;
            for (const StdArrTime& day : sums->stdArrTimeSum.value_or(QList<StdArrTime>{})) {
                if (day.arrDate != date) continue;
                for (const ArrAddr& a : day.arrAddrList.value_or(QList<ArrAddr>{})) {
                    for (const HourStatistic& h : a.hourList.value_or(QList<HourStatistic>{})) {
                        if (a.recvAddressId == point && h.hour == hour) n += h.stdCnt;
                    }
                }
            }
            return n;
        };
        // Taken before the booking is changed, so the final check can ask for exactly one more
        // arrival in that slot.
        const qint64 before = arrivalsOn(QStringLiteral("2026-09-02"), 3, 15);

        as(kNewStudent);
        const auto booking = fetch<GetStdReserveInfoResult>([this](auto ok, auto ko) { W::getStdReserveInfo(stdId, ok, ko); });
        QVERIFY(booking && booking->stdReserveInfo);
        QCOMPARE(booking->stdReserveInfo->regBeginTime, QStringLiteral("2026-09-01 08:00:00"));
        StdReserveInfo change = *booking->stdReserveInfo;
        change.isRecv = 1;
        change.arrAddressId = 3;
        // A name that does not belong to point 3. The stored booking must show the school's own
        // name for the point, which proves that the id decides and the name sent is ignored.
        change.arrAddressName = QStringLiteral("随便写的名字");
        change.arrTime = QStringLiteral("2026-09-02 15:30:00");
        change.recvBeginTime = QStringLiteral("2020-01-01 00:00:00");   // server-owned: ignored
        QVERIFY(run([&](auto ok, auto ko) { W::updateStdReserveInfo(change, ok, ko); }).ok);
        const auto stored = fetch<GetStdReserveInfoResult>([this](auto ok, auto ko) { W::getStdReserveInfo(stdId, ok, ko); });
        QCOMPARE(stored->stdReserveInfo->arrAddressName, QStringLiteral("天河机场"));
        QCOMPARE(stored->stdReserveInfo->recvBeginTime, QStringLiteral("2026-08-31 07:00:00"));
        // The arrival at 15:30 is counted under hour 15, the hour in which it falls.
        QCOMPARE(arrivalsOn(QStringLiteral("2026-09-02"), 3, 15), before + 1);
    }

    // A room's holders as each reader sees them: staff only the students of their own range,
    // the whole-school staff and a new student choosing a bed every holder.
    void roomHoldersByRange_data()
    {
        // Here who is the session's user and userId is what the request names; they differ only in
        // the row where the leader goes through student 60004. That row expects the same list as
        // the leader's own reading, so naming a student does not widen the range.
        QTest::addColumn<qint64>("who");
        QTest::addColumn<qint64>("userId");   // the request's "userId": the reader, or a student staff look at
        QTest::addColumn<qint64>("room");
        QTest::addColumn<QList<qint64>>("holders");
        // 60014 is appended last, which keeps the list ascending for the comparison with the
        // sorted result.
        const QList<qint64> everyone = kMixedRoomAcademy11 + QList<qint64>{60014};
        QTest::newRow("academy leader, a mixed room") << kAcademyLeader << kAcademyLeader << kMixedRoom << kMixedRoomAcademy11;
        QTest::newRow("academy leader, a room of another academy") << kAcademyLeader << kAcademyLeader << kOtherAcademyRoom
                                                                   << QList<qint64>{};
        QTest::newRow("academy leader through a student of the range") << kAcademyLeader << qint64(60004) << kMixedRoom
                                                                       << kMixedRoomAcademy11;
        QTest::newRow("whole-school staff") << kStaff << kStaff << kMixedRoom << everyone;
        QTest::newRow("a new student choosing a bed") << kNewStudent << kNewStudent << kMixedRoom << everyone;
    }
    void roomHoldersByRange()
    {
        QFETCH(qint64, who);
        QFETCH(qint64, userId);
        QFETCH(qint64, room);
        QFETCH(QList<qint64>, holders);
        as(who);
        const auto beds = fetch<GetDormitoryRoomInfoResult>(
            [userId, room](auto ok, auto ko) { Beds::getDormitoryRoomInfo(userId, room, ok, ko); });
        // Must succeed even where no holder is expected: for a room full of another academy's
        // students the leader gets an empty list, not a refusal.
        QVERIFY(beds);
        QList<qint64> seen;
        for (const DormitoryBedInfo& b : beds->dormitoryRoomInfo.value_or(QList<DormitoryBedInfo>{})) seen << b.stdId;
        // The expected lists are ascending, so sorting makes the comparison independent of the
        // order in which the server lists the beds.
        std::sort(seen.begin(), seen.end());
        QCOMPARE(seen, holders);
    }

    // A booking saved with pick-up off keeps its arrival time and reception point (the form
    // keeps and sends them while its switch is off); the pick-up window does not bind them, and
    // the pick-up figures do not count it.
    void bookingWithoutPickUpKeepsArrival()
    {
        // Total of students to be picked up over all days, whatever the point or hour. Like the
        // other staff helpers it leaves the staff session active.
        const auto pickUps = [this] {
            as(kStaff);
            const auto sums = fetch<GetStdArrTimeSumResult>([](auto ok, auto ko) { W::getStdArrTimeSum(kStaff, kSchool, 11, ok, ko); });
            qint64 n = 0;
            for (const StdArrTime& day : sums->stdArrTimeSum.value_or(QList<StdArrTime>{})) n += day.stdCnt;
            return n;
        };
        as(kNewStudent);
        const auto booking = fetch<GetStdReserveInfoResult>([this](auto ok, auto ko) { W::getStdReserveInfo(stdId, ok, ko); });
        QVERIFY(booking && booking->stdReserveInfo);
        StdReserveInfo change = *booking->stdReserveInfo;
        // First saved with pick-up on, within the pick-up window, so that the booking is certainly
        // counted in the figure taken next, whatever an earlier test stored.
        change.isRecv = 1;
        change.arrAddressId = 1;
        change.arrTime = QStringLiteral("2026-09-01 10:00:00");
        change.excpRegTime = QStringLiteral("2026-09-02 09:00:00");
        QVERIFY(run([&](auto ok, auto ko) { W::updateStdReserveInfo(change, ok, ko); }).ok);
        const qint64 withPickUp = pickUps();

        as(kNewStudent);
        // The same object is changed further, so the registration time of the first save is sent
        // again and must still be there afterwards. The point and time differ from the first save,
        // so the checks below cannot pass on values left over from it.
        change.isRecv = 0;
        change.arrAddressId = 2;
        change.arrAddressName = QStringLiteral("随便写的名字");
        change.arrTime = QStringLiteral("2026-09-03 11:20:00");   // after the pick-up window: no matter
        QVERIFY(run([&](auto ok, auto ko) { W::updateStdReserveInfo(change, ok, ko); }).ok);
        const auto stored = fetch<GetStdReserveInfoResult>([this](auto ok, auto ko) { W::getStdReserveInfo(stdId, ok, ko); });
        QVERIFY(stored && stored->stdReserveInfo);
        QCOMPARE(stored->stdReserveInfo->isRecv, std::optional<qint64>(0));
        QCOMPARE(stored->stdReserveInfo->arrAddressId, std::optional<qint64>(2));
        QCOMPARE(stored->stdReserveInfo->arrAddressName, QStringLiteral("汉口站"));
        QCOMPARE(stored->stdReserveInfo->arrTime, QStringLiteral("2026-09-03 11:20:00"));
        QCOMPARE(stored->stdReserveInfo->excpRegTime, QStringLiteral("2026-09-02 09:00:00"));
        // Exactly this one booking leaves the pick-up figures, although it still has an arrival
        // time and a point.
        QCOMPARE(pickUps(), withPickUp - 1);
    }

    // The ranges: the academy leader's figures cover one academy, the whole-school staff's all;
    // the search finds students of the range by student or ID-card number.
    void rangesAndSearch()
    {
        as(kAcademyLeader);
        const auto academies = fetch<GetRegStdAcademySumResult>(
            [](auto ok, auto ko) { W::getRegStdAcademySum(kAcademyLeader, kSchool, ok, ko); });
        QVERIFY(academies && academies->regStdAcademySum);
        QCOMPARE(academies->regStdAcademySum->size(), 1);
        QCOMPARE(academies->regStdAcademySum->first().academyId, qint64(11));
        const auto leaderTotals = schoolTotals(kAcademyLeader);
        const auto allTotals = schoolTotals(kStaff);
        QVERIFY(leaderTotals && allTotals);
        // With a single academy in the range, the leader's total must equal that academy's own
        // count. The whole-school total must be strictly larger, which shows that the range really
        // narrows the figures.
        QCOMPARE(leaderTotals->stdCnt, academies->regStdAcademySum->first().stdCnt);
        QVERIFY(allTotals->stdCnt > leaderTotals->stdCnt);
        // Each student counts either as having filled in the form or as not having done so, so the
        // two figures add up to the total.
        QCOMPARE(allTotals->fillInfoCnt + allTotals->notFillInfoCnt, allTotals->stdCnt);

        as(kStaff);
        const auto classes = fetch<GetRegStdClassSumResult>([](auto ok, auto ko) { W::getRegStdClassSum(kStaff, 1112026, ok, ko); });
        QVERIFY(classes && classes->regStdClassSum && classes->regStdClassSum->size() == 2);
        const RegStdClassSum first = classes->regStdClassSum->first();
        const auto list = fetch<GetRegStdListResult>([&](auto ok, auto ko) { W::getRegStdList(1112026, first.classId, ok, ko); });
        // The class list arrives in regStdList and leaves stdRegList unset; the searches below
        // deliver their hits in stdRegList. A reader of the result has to look in the right one.
        QVERIFY(list && list->regStdList && !list->stdRegList);
        QCOMPARE(qint64(list->regStdList->size()), first.stdCnt);
        // Counts the filled-in forms in the list itself, so the class figure is checked against
        // the students it sums up.
        const auto filled = std::count_if(list->regStdList->begin(), list->regStdList->end(),
                                          [](const RegStdInfo& r) { return RegStdInfo::isYes(r.isFillInfo); });
        QCOMPARE(qint64(filled), first.fillInfoCnt);

        // The number is given with a blank on each side, as it may be typed, and must still find
        // exactly one student.
        const auto byNumber = fetch<GetRegStdListResult>(
            [](auto ok, auto ko) { W::getStdListByIdNumberOrStdCd(QStringLiteral(" 2026010001 "), ok, ko); });
        QVERIFY(byNumber && byNumber->stdRegList && byNumber->stdRegList->size() == 1);
        QCOMPARE(byNumber->stdRegList->first().stdId, stdId);
        // An ID-card number ending in "X", typed in lower case.
        const auto xStudent = fetch<GetStdRegWholeInfoResult>([](auto ok, auto ko) { W::getStdRegWholeInfo(60005, ok, ko); });
        // Makes sure the chosen student's number really ends in a capital X; otherwise the
        // lower-case search below would prove nothing.
        QVERIFY(xStudent && xStudent->stdRegWholeInfo.idNumber && xStudent->stdRegWholeInfo.idNumber->endsWith('X'));
        const auto byId = fetch<GetRegStdListResult>([&](auto ok, auto ko) {
            W::getStdListByIdNumberOrStdCd(xStudent->stdRegWholeInfo.idNumber->toLower(), ok, ko);
        });
        QVERIFY(byId && byId->stdRegList && byId->stdRegList->size() == 1);
        // The list entry holds the number as a JSON value while the full record holds an optional
        // string, so the string is wrapped for the comparison.
        QCOMPARE(byId->stdRegList->first().idNumber, QJsonValue(*xStudent->stdRegWholeInfo.idNumber));
        as(kAcademyLeader);
        const auto outside = fetch<GetRegStdListResult>(
            [](auto ok, auto ko) { W::getStdListByIdNumberOrStdCd(QStringLiteral("2026010013"), ok, ko); });
        // A search for a student outside the range succeeds with no hits, unlike reading such a
        // student's record directly, which is refused.
        QVERIFY(outside && outside->stdRegList.value_or(QList<RegStdInfo>{}).isEmpty());
    }

    // Every academy a staff member's booking statistics offer (the academies of the school tree
    // the range screen reads) holds new students: a range never opens onto nothing for want of
    // an intake.
    void everyAcademyOfTheRangeHoldsNewStudents_data()
    {
        QTest::addColumn<qint64>("staff");
        QTest::newRow("the whole school") << kStaff;
        QTest::newRow("one academy") << kAcademyLeader;
    }
    void everyAcademyOfTheRangeHoldsNewStudents()
    {
        QFETCH(qint64, staff);
        as(staff);
        // Two independent sources are compared under the same staff member: the academies offered
        // by the school tree and the new-student counts of the enrollment figures.
        const auto tree = fetch<GetSchoolTreeResult>(
            [staff](auto ok, auto ko) { CommonHttpTool::getSchoolTree(kSchool, staff, ok, ko); });
        QVERIFY(tree && tree->schoolTree && tree->schoolTree->academyList);
        const auto sums = fetch<GetRegStdAcademySumResult>(
            [staff](auto ok, auto ko) { W::getRegStdAcademySum(staff, kSchool, ok, ko); });
        QVERIFY(sums && sums->regStdAcademySum);
        QHash<qint64, qint64> newStudents;
        for (const RegStdAcademySum& a : *sums->regStdAcademySum) newStudents.insert(a.academyId, a.stdCnt);
        // An empty list would let the loop below pass without checking anything.
        QVERIFY(!tree->schoolTree->academyList->isEmpty());
        for (const AcademyBO& a : *tree->schoolTree->academyList) {
            const QString name = a.academyName.value_or(QString());
            // The lookup yields 0 for an academy missing from the figures, so an academy that is
            // absent and one that is listed with no students fail alike, with the name in the
            // message.
            QVERIFY2(newStudents.value(a.academyId.value_or(0)) > 0, qPrintable(name + " is offered without new students"));
        }
    }

    // The photo is kept and served back under an absolute address.
    void photoUpload()
    {
        as(kNewStudent);
        std::optional<UploadPortraitResult> kept = fetch<UploadPortraitResult>(
            [this](auto ok, auto ko) { W::stdUploadPhotoService(stdId, TestSupport::pictureBytes(), ok, ko); });
        QVERIFY(kept);
        QVERIFY2(kept->path.startsWith(server.baseUrl()), qPrintable(kept->path));
        // Uses run() because the reason for the refusal is compared, which fetch() would only log.
        // The upload names another student's id under the same session, so it must be turned down
        // although the picture is the same as before.
        const Result other = run([this](W::Done ok, W::Failure ko) {
            W::stdUploadPhotoService(stdId + 2, TestSupport::pictureBytes(), [ok](const UploadPortraitResult&) { ok(); }, ko);
        });
        QCOMPARE(other.message, QStringLiteral("只能查看或修改本人的迎新信息"));
    }
};

SA_TEST_MAIN(TstEnrollmentWorld)
#include "tst_enrollment_world.moc"
