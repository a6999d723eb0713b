/*
 * Answers registration, statistics and bed requests out of one shared EnrollWorld. install loads
 * the world and binds each path to a function or closure; its route wrapper turns away callers
 * without a session, takes the world's mutex and passes the body a Call. A body first settles who
 * is asking (ownStudent, bedChooser, berthHolder, staffCall, studentForStaff), then checks
 * permissions and input, and changes the student or the berths last, so a refusal leaves the world
 * as it was. The helpers report a refusal through an out parameter or an optional reply, which the
 * body returns at once.
 */
#include "EnrollmentRoutes.h"
#include "DevServer.h"
#include "EnrollmentWorld.h"
#include "UploadStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <algorithm>
#include <memory>

namespace EnrollmentRoutes {

namespace {
// The two prefixes end in a slash because install appends the bare method name to them; the upload
// path is complete and is registered as it stands.
const QString kRegPrefix = QStringLiteral("velmora-webapp/app/service/regStdService/");
const QString kDormPrefix = QStringLiteral("velmora-webapp/app/service/GrabDormitoryService/");
const QString kPhotoUpload = QStringLiteral("velmora-webapp/web/upload/image/stdUploadPhotoService");

const QString kNotANewStudent = QStringLiteral("当前用户不是新生，无法办理迎新业务");
const QString kNotYours = QStringLiteral("只能查看或修改本人的迎新信息");
const QString kNoRange = QStringLiteral("您没有查看迎新统计的权限");
const QString kOutOfRange = QStringLiteral("该学生不在您的管理范围内");
const QString kBadFormat = QStringLiteral("提交的信息格式不正确");

// Texts of the registration record that the information form fills in, and its numbers.
const QStringList kFillableTexts = {"stdName", "photoUrl", "birthday", "tel", "weChat", "qq", "familyAddress",
                                    "fatherName", "fatherJob", "fatherAddr", "fatherTel", "motherName", "motherJob",
                                    "motherAddr", "motherTel", "sexName", "nationName", "politicalStatusName",
                                    "domicileDistName"};
const QStringList kFillableNumbers = {"sexId", "domicileDistId", "politicalStatusId", "nationId"};
// Counted as QString counts, in UTF-16 units: a text of 500 passes and one of 501 is refused.
constexpr qsizetype kMaxTextLength = 500;

DevReply refusedWith(const QString& message) { return DevReply::failure(500, message); }

// An integer id of the request; absent when missing or not a whole JSON number.
std::optional<qint64> idParam(const QJsonObject& o, const char* key)
{
    // A JSON string such as "12" is no number here and counts as absent. For 12.5 toInteger falls
    // back to 0, which differs from 12.5, so fractions are absent too; 12.0 gives 12.
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble() || v.toDouble() != double(v.toInteger())) return std::nullopt;
    return v.toInteger();
}

// The string test comes first because toString turns a number into an empty text. Parsing with the
// format yields an invalid QDateTime when the text does not match it.
bool isTimeText(const QJsonValue& v)
{
    return v.isString() && QDateTime::fromString(v.toString(), kTimeFormat).isValid();
}


// What a route is given: the world, the request and the session's user (never 0).
struct Call {
    // The references hold for one request only: install builds the Call on the stack while the
    // mutex is locked, so a body must not store it.
    EnrollWorld& w;
    const DevRequest& req;
    qint64 me;
    // A missing or malformed id becomes -1. Students are loaded only with an stdId above 0, so -1
    // finds none of them and the request ends in an ordinary refusal.
    qint64 id(const char* key) const { return idParam(req.params, key).value_or(-1); }
};

using Body = std::function<DevReply(Call&)>;

// The session student's record, when `stdId` is that student's.
EnrollStudent* ownStudent(Call& c, qint64 stdId, DevReply* refusal)
{
    // The pointer leads into the world's own student, so what a caller writes through it is stored
    // at once. When the result is null, `refusal` has been filled, with different texts for a user
    // who has no student record and for one who names somebody else's.
    EnrollStudent* s = c.w.studentOfUser(c.me);
    if (!s) {
        *refusal = refusedWith(kNotANewStudent);
        return nullptr;
    }
    if (s->stdId != stdId) {
        *refusal = refusedWith(kNotYours);
        return nullptr;
    }
    return s;
}

// A staff call: the session's user has a range and the request's "userId" (when it has one)
// is that user.
bool staffCall(Call& c, DevReply* refusal, bool withUserId = true)
{
    // Callers that pass withUserId as false, classList and search, take their input from
    // "queryPara" and are tied to the session by the range alone.
    if (!c.w.isStaff(c.me)) {
        *refusal = refusedWith(kNoRange);
        return false;
    }
    // A request without "userId" reads as -1 here, so it is refused just like one that names
    // another user.
    if (withUserId && c.id("userId") != c.me) {
        *refusal = refusedWith(kNotYours);
        return false;
    }
    return true;
}

// The student whose record or berth a staff member reads: of the staff's range.
const EnrollStudent* studentForStaff(Call& c, qint64 stdId, DevReply* refusal)
{
    // Existence is tested before the range because the academy to compare is taken from the
    // student found. The result points at the stored student, not at a copy.
    const auto it = c.w.students.constFind(stdId);
    if (it == c.w.students.cend()) {
        *refusal = refusedWith(QStringLiteral("学生不存在"));
        return nullptr;
    }
    if (!c.w.inRange(c.me, it->academyId)) {
        *refusal = refusedWith(kOutOfRange);
        return nullptr;
    }
    return &*it;
}

// The permission check `check` of a student, refused with the world's reason when it has one.
std::optional<DevReply> refusedCheck(const EnrollStudent& s, const char* check)
{
    // `refusals` maps the name of a check to the reason for saying no. A check without an entry
    // reads as an empty text and therefore counts as allowed.
    const QString reason = s.refusals.value(QLatin1String(check)).toString();
    if (reason.isEmpty()) return std::nullopt;
    return refusedWith(reason);
}

// The arrival booking is made before the school's pick-ups begin: from then on the buses are
// arranged and the booking is closed for everyone.
const QString kBookingClosed = QStringLiteral("预约已关闭，不能再修改到校时间");
// Used both by the permission route and by the update itself, so the form and the save close at
// the same moment. The bound is inclusive: with pick-ups beginning at 12:00, a request at 12:00
// sharp is refused. An arrival fixture without a readable begin time never closes the booking.
std::optional<DevReply> bookingClosed(Call& c)
{
    const QDateTime pickUps = QDateTime::fromString(c.w.arrival.value("recvBeginTime").toString(), kTimeFormat);
    if (pickUps.isValid() && c.w.server->clock().now() >= pickUps) return refusedWith(kBookingClosed);
    return std::nullopt;
}

// Compares with the school of the session's account. An account the server does not know gives
// false, as does a request without a usable school id unless the account's own is -1.
bool schoolOfUser(Call& c, qint64 schoolId)
{
    const auto user = c.w.server->user(c.me);
    return user && user->schoolId == schoolId;
}

// Expects a student who holds a berth; myDormitoryRoom tests that first, since value() would
// otherwise hand back default objects and yield a room that does not exist. The building may be
// unknown, in which case its name is left empty.
QJsonObject myRoom(const EnrollWorld& w, const EnrollStudent& s)
{
    const Berth b = w.berths.value(s.stdId);
    const DormRoom room = w.rooms.value(b.assignId);
    const DormBuilding* building = w.building(room.addressId);
    return {{"dormitoryId", room.dormitoryId}, {"addressName", building ? building->addressName : QString()},
            {"assignId", room.assignId},       {"bedId", b.bedId},
            {"dormitoryNum", capacityOf(room.type)}, {"room", room.room},
            {"stdId", s.stdId},                {"stdName", s.stdName},
            {"type", room.type}};
}

// ---- the new student ----

// The student record (resStudentService) of a new student, built from the registration record.
DevReply studentRecordOf(const EnrollWorld& w, const EnrollStudent& s)
{
    // Starts from the same wholeRecord that the registration screen gets, so both screens agree.
    // The student number is added because wholeRecord does not set it, and the registration-only
    // keys are taken out of this copy, not out of the world.
    QJsonObject info = w.wholeRecord(s);
    info.insert("stdCd", s.stdCd);
    for (const char* key : {"isReg", "isFee", "isFillInfo", "isRegName", "isFeeName", "userId"}) info.remove(QLatin1String(key));
    return DevReply::success(QJsonObject{{"stdWholeInfo", QJsonObject{{"stdInfo", info}, {"stdCertificateList", QJsonArray()}}}});
}

// The student test comes before the staff test, so a user who is both is held to the own record.
DevReply stdRegWholeInfo(Call& c)
{
    // A new student reads the own record; staff read the records of their range.
    DevReply no;
    const qint64 stdId = c.id("stdId");
    const EnrollStudent* s = nullptr;
    if (c.w.studentOfUser(c.me)) {
        s = ownStudent(c, stdId, &no);
    } else if (c.w.isStaff(c.me)) {
        s = studentForStaff(c, stdId, &no);
    } else {
        no = refusedWith(kNotANewStudent);
    }
    if (!s) return no;
    return DevReply::success(QJsonObject{{"stdRegWholeInfo", c.w.wholeRecord(*s)}});
}

DevReply stdReserveInfo(Call& c)
{
    DevReply no;
    const EnrollStudent* s = ownStudent(c, c.id("stdId"), &no);
    if (!s) return no;
    // A copy, so that the school's time windows added below go out with the reply without becoming
    // part of the stored booking.
    QJsonObject info = s->reserve;
    for (const char* key : {"regBeginTime", "regEndTime", "recvBeginTime", "recvEndTime"}) {
        // A window missing from the arrival fixture is an undefined value, and inserting that into
        // a QJsonObject leaves the key out.
        info.insert(QLatin1String(key), c.w.arrival.value(QLatin1String(key)));
    }
    info.insert("stdId", s->stdId);
    return DevReply::success(QJsonObject{{"stdReserveInfo", info}});
}

DevReply regLineNoteList(Call& c)
{
    DevReply no;
    const EnrollStudent* s = ownStudent(c, c.id("stdId"), &no);
    if (!s) return no;
    // The same check that the isAllowShowLine route answers is made again here, so the route notes
    // stay closed even to a client that did not ask first.
    if (auto r = refusedCheck(*s, "isAllowShowLine")) return *r;
    return DevReply::success(QJsonObject{{"regLineNoteList", c.w.arrival.value("regLineNoteList")}});
}

// Builds the body of a yes-or-no route: an empty success means allowed, a refusal carries the
// reason. The closure keeps only the pointer `check`, so the text must outlive the handlers, as
// the string literals passed by install do.
Body permission(const char* check)
{
    return [check](Call& c) {
        DevReply no;
        const EnrollStudent* s = ownStudent(c, c.id("stdId"), &no);
        if (!s) return no;
        if (auto r = refusedCheck(*s, check)) return *r;
        // Only the booking permission depends on the clock as well as on the student's refusals;
        // updateStdReserveInfo repeats both tests in the same order.
        if (qstrcmp(check, "isAllowUpdReserveInfo") == 0) {
            if (auto r = bookingClosed(c)) return *r;
        }
        return DevReply::success(QJsonObject{});
    };
}

// Takes the form as a whole: each listed key is replaced by what was sent, and a key that is
// missing or null is cleared. Keys outside the two lists, such as idNumber, stay as they were. If
// "stdRegInfo" is no object, the id reads as -1 and the save is refused.
DevReply updateStdRegInfo(Call& c)
{
    const QJsonObject sent = c.req.params.value("stdRegInfo").toObject();
    DevReply no;
    EnrollStudent* s = ownStudent(c, idParam(sent, "stdId").value_or(-1), &no);
    if (!s) return no;
    if (auto r = refusedCheck(*s, "isAllowUpdRegInfo")) return *r;
    // Check every fillable value first, so that a bad one changes nothing.
    for (const QString& key : kFillableTexts) {
        const QJsonValue v = sent.value(key);
        if (!v.isUndefined() && !v.isNull() && (!v.isString() || v.toString().size() > kMaxTextLength))
            return refusedWith(kBadFormat);
    }
    for (const QString& key : kFillableNumbers) {
        const QJsonValue v = sent.value(key);
        // A 0 passes this test and is stored, but recordFilledIn counts a 0 as not chosen, so the
        // form then remains unfinished.
        if (!v.isUndefined() && !v.isNull() && !idParam(sent, key.toLatin1().constData())) return refusedWith(kBadFormat);
    }
    // The number index keys on the student's number and ID number: a save that changes neither
    // keeps it.
    const auto numbers = [s] { return std::make_pair(s->stdCd, s->record.value("idNumber").toString()); };
    const auto numbersBefore = numbers();
    const QJsonValue name = sent.value("stdName");
    // The name is a field of the student, not of the record, and a blank or missing one keeps the
    // old name instead of clearing it. That is why the loop below skips "stdName".
    if (name.isString() && !name.toString().trimmed().isEmpty()) s->stdName = name.toString();
    for (const QString& key : kFillableTexts + kFillableNumbers) {
        if (key == QLatin1String("stdName")) continue;
        const QJsonValue v = sent.value(key);
        if (v.isUndefined() || v.isNull()) {
            s->record.remove(key);
        } else {
            s->record.insert(key, v);
        }
    }
    // filledIn caches whether the form is complete. Without this reset the staff's figures and the
    // student's own flag would go on showing the state before the save.
    s->filledIn.reset();
    if (numbers() != numbersBefore) c.w.numbersChanged();
    return DevReply::success(QJsonObject{});
}

DevReply recvAddrList(Call& c)
{
    if (!schoolOfUser(c, c.id("schoolId"))) return refusedWith(QStringLiteral("只能查看本校的接站地点"));
    return DevReply::success(QJsonObject{{"recvAddrList", c.w.arrival.value("recvAddrList")}});
}

// Builds a whole new booking and stores it at the end, so a refusal on the way leaves the old one
// untouched, while a field that is not sent disappears from it. Unlike the registration form, this
// one may leave out "stdId".
DevReply updateStdReserveInfo(Call& c)
{
    const QJsonObject sent = c.req.params.value("stdReserveInfo").toObject();
    EnrollStudent* s = c.w.studentOfUser(c.me);
    if (!s) return refusedWith(kNotANewStudent);
    // An empty optional is unequal to every number, so an "stdId" that is present but malformed is
    // refused together with a foreign one.
    if (sent.contains("stdId") && idParam(sent, "stdId") != s->stdId) return refusedWith(kNotYours);
    if (auto r = refusedCheck(*s, "isAllowUpdReserveInfo")) return *r;
    if (auto r = bookingClosed(c)) return *r;
    // Both ends belong to the window: with 09:00 to 17:00, a time of 17:00 is accepted and 17:01
    // is not. It does not report an unreadable time itself, so callers run isTimeText first.
    const auto within = [&c](const QJsonValue& time, const char* begin, const char* end) {
        const QDateTime t = QDateTime::fromString(time.toString(), kTimeFormat);
        return t >= QDateTime::fromString(c.w.arrival.value(QLatin1String(begin)).toString(), kTimeFormat)
               && t <= QDateTime::fromString(c.w.arrival.value(QLatin1String(end)).toString(), kTimeFormat);
    };
    QJsonObject booking;
    const QJsonValue regTime = sent.value("excpRegTime");
    if (!regTime.isUndefined() && !regTime.isNull()) {
        if (!isTimeText(regTime)) return refusedWith(kBadFormat);
        if (!within(regTime, "regBeginTime", "regEndTime")) return refusedWith(QStringLiteral("报到时间不在学校的报到时间内"));
        booking.insert("excpRegTime", regTime);
    }
    // Whole numbers other than 1 are stored too but do not switch pick-up on. A text such as "1"
    // is refused as malformed, and null counts as not sent.
    const std::optional<qint64> recv = idParam(sent, "isRecv");
    if (sent.contains("isRecv") && !sent.value("isRecv").isNull() && !recv) return refusedWith(kBadFormat);
    if (recv) booking.insert("isRecv", *recv);
    // The arrival time and reception point are kept with pick-up off too (the form keeps them
    // while its switch is off, and sends them); pick-up needs both, inside the pick-up window.
    const bool pickUp = recv == 1;
    const auto given = [&sent](const char* key) { return !sent.value(QLatin1String(key)).isUndefined() && !sent.value(QLatin1String(key)).isNull(); };
    if (pickUp || given("arrAddressId")) {
        const std::optional<qint64> point = idParam(sent, "arrAddressId");
        // The name is taken from the school's own list, never from the request, and doubles as the
        // result of the search: it stays empty when the id is missing, malformed or not on the
        // list. A non-empty name thus proves that `point` has a value for the lines below.
        QString pointName;
        for (const QJsonValue& p : c.w.arrival.value("recvAddrList").toArray()) {
            if (point && p.toObject().value("addressId").toInteger() == *point) pointName = p.toObject().value("addressName").toString();
        }
        if (pointName.isEmpty()) return refusedWith(QStringLiteral("请选择学校的接站地点"));
        booking.insert("arrAddressId", *point);
        booking.insert("arrAddressName", pointName);
    }
    // With pick-up on, a missing time fails as malformed. With it off, a time outside the pick-up
    // window is still stored: the same late hour is kept with isRecv 0 and refused with isRecv 1.
    if (pickUp || given("arrTime")) {
        const QJsonValue arrTime = sent.value("arrTime");
        if (!isTimeText(arrTime)) return refusedWith(kBadFormat);
        if (pickUp && !within(arrTime, "recvBeginTime", "recvEndTime")) return refusedWith(QStringLiteral("到站时间不在学校的接站时间内"));
        booking.insert("arrTime", arrTime);
    }
    // Arrival details kept here with pick-up off do not reach the staff's arrival figures, because
    // bookingSums skips bookings whose isRecv is not 1.
    s->reserve = booking;
    return DevReply::success(QJsonObject{});
}

// ---- statistics ----

DevReply schoolSum(Call& c)
{
    DevReply no;
    if (!staffCall(c, &no)) return no;
    if (!schoolOfUser(c, c.id("schoolId"))) return refusedWith(kOutOfRange);
    QJsonObject sum = c.w.counts(c.w.studentsInRange(c.me));
    sum.insert("schoolId", c.id("schoolId"));
    return DevReply::success(QJsonObject{{"regStdSchoolSum", sum}});
}

DevReply academySum(Call& c)
{
    DevReply no;
    if (!staffCall(c, &no)) return no;
    if (!schoolOfUser(c, c.id("schoolId"))) return refusedWith(kOutOfRange);
    // Already cut to the caller's range, so an academy outside it ends up with no students below
    // and drops out together with the empty ones.
    const auto all = c.w.studentsInRange(c.me);
    QJsonArray list;
    for (const OrgUnit& a : c.w.academies) {
        QList<const EnrollStudent*> of;
        for (const EnrollStudent* s : all) {
            if (s->academyId == a.id) of << s;
        }
        if (of.isEmpty()) continue;
        QJsonObject row = c.w.counts(of);
        row.insert("academyId", a.id);
        row.insert("academyName", a.name);
        list.append(row);
    }
    return DevReply::success(QJsonObject{{"regStdAcademySum", list}});
}

// The counts of each unit of `units` under `parentId`, keyed "<key>Id"/"<key>Name"; a unit
// without students is left out unless `keepEmpty` (a class of the tree is shown, with zeros,
// even before it has students).
QJsonArray unitSums(const EnrollWorld& w, const QList<OrgUnit>& units, qint64 parentId,
                    const QList<const EnrollStudent*>& all, qint64 EnrollStudent::*member, const QString& key,
                    bool keepEmpty = false)
{
    // `member` chooses which id of a student is compared, so one loop serves both majors and
    // classes. With the key "major" the row carries "majorId" and "majorName" besides the counts.
    QJsonArray list;
    for (const OrgUnit& u : units) {
        if (u.parentId != parentId) continue;
        QList<const EnrollStudent*> of;
        for (const EnrollStudent* s : all) {
            if (s->*member == u.id) of << s;
        }
        if (of.isEmpty() && !keepEmpty) continue;
        QJsonObject row = w.counts(of);
        row.insert(key + QStringLiteral("Id"), u.id);
        row.insert(key + QStringLiteral("Name"), u.name);
        list.append(row);
    }
    return list;
}

DevReply majorSum(Call& c)
{
    DevReply no;
    if (!staffCall(c, &no)) return no;
    const qint64 academyId = c.id("academyId");
    // For whole-school staff every id passes this test, so an unknown academy gives them an empty
    // list and not a refusal.
    if (!c.w.inRange(c.me, academyId)) return refusedWith(kOutOfRange);
    return DevReply::success(QJsonObject{
        {"regStdMajorSum", unitSums(c.w, c.w.majors, academyId, c.w.studentsInRange(c.me), &EnrollStudent::majorId, "major")}});
}

DevReply classSum(Call& c)
{
    DevReply no;
    if (!staffCall(c, &no)) return no;
    const qint64 majorId = c.id("majorId");
    // The request names only the major, so its academy has to be looked up before the range can be
    // tested. An unknown major leaves -1: a range made of academies refuses it, while whole-school
    // staff get an empty list.
    qint64 academyId = -1;
    for (const OrgUnit& m : c.w.majors) {
        if (m.id == majorId) academyId = m.parentId;
    }
    if (!c.w.inRange(c.me, academyId)) return refusedWith(kOutOfRange);
    return DevReply::success(QJsonObject{
        {"regStdClassSum", unitSums(c.w, c.w.classes, majorId, c.w.studentsInRange(c.me), &EnrollStudent::classId, "class", true)}});
}

// Needs both ids and lists the students that match both. A class outside the caller's range is not
// refused; its students are simply absent from the rows.
DevReply classList(Call& c)
{
    DevReply no;
    if (!staffCall(c, &no, false)) return no;
    const QJsonObject query = c.req.params.value("queryPara").toObject();
    const std::optional<qint64> majorId = idParam(query, "majorId");
    const std::optional<qint64> classId = idParam(query, "classId");
    if (!majorId || !classId) return refusedWith(kBadFormat);
    QJsonArray rows;
    for (const EnrollStudent* s : c.w.studentsInRange(c.me)) {
        if (s->majorId == *majorId && s->classId == *classId) rows.append(c.w.listRow(*s));
    }
    return DevReply::success(QJsonObject{{"regStdList", rows}});
}

DevReply search(Call& c)
{
    DevReply no;
    if (!staffCall(c, &no, false)) return no;
    const QJsonValue query = c.req.params.value("queryPara");
    if (!query.isString()) return refusedWith(kBadFormat);
    const QString text = query.toString().trimmed();
    QJsonArray rows;
    // A blank search is answered with an empty list, not with an error.
    if (!text.isEmpty()) {
        for (const EnrollStudent* s : c.w.studentsNumbered(text)) {
            // The number lookup covers every student, so the range is applied to its hits. A
            // number outside the caller's range therefore gets the same empty list as one that
            // does not exist.
            if (c.w.inRange(c.me, s->academyId)) rows.append(c.w.listRow(*s));
        }
    }
    return DevReply::success(QJsonObject{{"stdRegList", rows}});
}

// Makes the bodies of the two booking statistics, which differ in the reply's key, the time they
// read and the split by reception point. The closure stores bare pointers, so both keys must be
// literals or otherwise outlive the handlers.
Body bookings(const char* listKey, const char* timeKey, bool byPoint)
{
    return [listKey, timeKey, byPoint](Call& c) {
        DevReply no;
        if (!staffCall(c, &no)) return no;
        if (!schoolOfUser(c, c.id("schoolId"))) return refusedWith(kOutOfRange);
        QList<const EnrollStudent*> list = c.w.studentsInRange(c.me);
        // The filter is on whenever the key is present. A malformed academyId becomes -1: academy
        // staff are refused, and whole-school staff get no dates, since every student is filtered
        // out.
        if (c.req.params.contains("academyId")) {
            const qint64 academyId = c.id("academyId");
            if (!c.w.inRange(c.me, academyId)) return refusedWith(kOutOfRange);
            list.erase(std::remove_if(list.begin(), list.end(), [academyId](const EnrollStudent* s) { return s->academyId != academyId; }),
                       list.end());
        }
        return DevReply::success(QJsonObject{{QLatin1String(listKey), EnrollWorld::bookingSums(list, timeKey, byPoint)}});
    };
}

// ---- beds ----

// The student whose bed list this is: "userId" carries the session student's stdId.
EnrollStudent* bedChooser(Call& c, DevReply* no)
{
    // The id compared here is a student id although the key says user. For a student with user id
    // 7 and stdId 900, the bed lists send 900, while berthHolder below expects 7.
    return ownStudent(c, c.id("userId"), no);
}

// A student's own berth calls carry the session's user id.
EnrollStudent* berthHolder(Call& c, DevReply* no)
{
    EnrollStudent* s = c.w.studentOfUser(c.me);
    if (!s) {
        *no = refusedWith(kNotANewStudent);
        return nullptr;
    }
    if (c.id("userId") != c.me) {
        *no = refusedWith(kNotYours);
        return nullptr;
    }
    return s;
}

// Whether a student may live in a building: a building houses one sex, or either.
bool housesSexOf(const DormBuilding& b, const EnrollStudent& s)
{
    // A student whose record has no sexId reads as 0 and so may enter only the buildings open to
    // either sex.
    return b.sexId == 0 || b.sexId == s.record.value("sexId").toInteger();
}
const QString kOtherSexBuilding = QStringLiteral("只能选择本人性别的宿舍楼");

DevReply dormitoryList(Call& c)
{
    DevReply no;
    const EnrollStudent* s = bedChooser(c, &no);
    if (!s) return no;
    QJsonArray list;
    for (const DormBuilding& b : c.w.buildings) {
        if (!housesSexOf(b, *s)) continue;
        qint64 open = 0;
        for (const DormRoom& r : c.w.rooms) {
            // Adds 1 for each open room with a berth left: a room for six counts with five taken
            // and not with six. A room type without a plan has capacity 0 and so never counts.
            open += r.addressId == b.addressId && r.open && c.w.takenBeds(r.assignId).size() < capacityOf(r.type);
        }
        // A building with nothing left to choose is hidden from the student altogether.
        if (open == 0) continue;
        list.append(QJsonObject{{"addressId", b.addressId}, {"addressName", b.addressName}, {"roomNum", open},
                                {"floorList", b.floorList}});
    }
    return DevReply::success(QJsonObject{{"dormitoryList", list}});
}

DevReply dormitoryRoomList(Call& c)
{
    DevReply no;
    const EnrollStudent* s = bedChooser(c, &no);
    if (!s) return no;
    const DormBuilding* b = c.w.building(c.id("addressId"));
    const QJsonValue floor = c.req.params.value("floor");
    // Floors are compared as JSON values, so the number 3 and the text "3" are different floors.
    // The client must send back the value from floorList unchanged.
    if (!b || !b->floorList.contains(floor)) return refusedWith(QStringLiteral("该楼层不存在"));
    // dormitoryList already hides these buildings, but a request can name any addressId, so the
    // rule is applied again here and once more in grabBed.
    if (!housesSexOf(*b, *s)) return refusedWith(kOtherSexBuilding);
    QJsonArray list;
    for (const DormRoom* r : c.w.roomsOfFloor(b->addressId, floor)) {
        // A room without a plan the app can draw offers no berth.
        if (!r->open || capacityOf(r->type) == 0) continue;
        // Full rooms stay in the list: a six-berth room with six taken is shown with assignNum 0.
        QJsonObject row = c.w.roomCounts(*r);
        row.insert("dormitoryId", r->dormitoryId);
        list.append(row);
    }
    return DevReply::success(QJsonObject{{"dormitoryRoomList", list}});
}

// A room's holders: a new student choosing a bed sees every holder; staff see the holders of
// their own range only, as every other staff list is cut (a berth held by a student of
// another academy shows as free to them, and their counts count it free: EnrollWorld::takenBeds).
DevReply dormitoryRoomInfo(Call& c)
{
    DevReply no;
    const qint64 userId = c.id("userId");
    const bool staff = c.w.isStaff(c.me);
    // Staff may send their own user id, or the stdId of a student in their range; studentForStaff
    // serves only as a check here and its result is dropped. Anyone else must be a new student
    // sending the own user id.
    if (staff) {
        if (userId != c.me && !studentForStaff(c, userId, &no)) return no;
    } else if (!berthHolder(c, &no)) {
        return no;
    }
    const qint64 assignId = c.id("assignId");
    if (!c.w.rooms.contains(assignId)) return refusedWith(QStringLiteral("该寝室不存在"));
    QJsonArray list;
    const QMap<qint64, qint64> taken = c.w.takenBeds(assignId, staff ? c.me : 0);
    for (auto it = taken.begin(); it != taken.end(); ++it) {
        // The index operator would add an empty student for an unknown key. That cannot happen as
        // long as berths are stored only for known students, as load and grabBed do.
        const EnrollStudent& holder = c.w.students[it.value()];
        list.append(QJsonObject{{"bedId", it.key()}, {"stdId", it.value()}, {"stdName", holder.stdName}});
    }
    return DevReply::success(QJsonObject{{"dormitoryRoomInfo", list}});
}

DevReply myDormitoryRoom(Call& c)
{
    DevReply no;
    const EnrollStudent* s = nullptr;
    if (c.w.isStaff(c.me)) {
        s = studentForStaff(c, c.id("userId"), &no);
    } else {
        s = berthHolder(c, &no);
    }
    if (!s) return no;
    // Having no bed yet is a normal state, so the reply is a success without the "myDormitoryRoom"
    // key.
    if (!c.w.berths.contains(s->stdId)) return DevReply::success(QJsonObject{});
    return DevReply::success(QJsonObject{{"myDormitoryRoom", myRoom(c.w, *s)}});
}

// All tests and the insert run under the mutex held by the route wrapper. If two students want the
// same bed, the second request starts after the first has stored its berth and is told that the
// bed is taken.
DevReply grabBed(Call& c)
{
    DevReply no;
    EnrollStudent* s = berthHolder(c, &no);
    if (!s) return no;
    if (auto r = refusedCheck(*s, "isAllowDormBed")) return *r;
    // Berths are keyed by student, so inserting a second one would silently replace the first; a
    // change of bed has to go through cancelBed.
    if (c.w.berths.contains(s->stdId)) return refusedWith(QStringLiteral("您已选择床位，请先退选"));
    const auto room = c.w.rooms.constFind(c.id("assignId"));
    if (room == c.w.rooms.cend()) return refusedWith(QStringLiteral("该寝室不存在"));
    if (!room->open) return refusedWith(QStringLiteral("该寝室暂未开放选择"));
    if (const DormBuilding* b = c.w.building(room->addressId); b && !housesSexOf(*b, *s)) return refusedWith(kOtherSexBuilding);
    const qint64 bedId = c.id("bedId");
    // Beds are numbered from 1 up to the capacity, so a room for six takes 1 to 6. A missing bedId
    // is -1 and fails, and a room type without a plan has no valid number at all.
    if (bedId < 1 || bedId > capacityOf(room->type)) return refusedWith(QStringLiteral("该床位不存在"));
    if (c.w.takenBeds(room->assignId).contains(bedId)) return refusedWith(QStringLiteral("该床位已被他人选择"));
    c.w.berths.insert(s->stdId, Berth{room->assignId, bedId});
    // The staff's counts read this flag and not the berths, so both must change together, here and
    // in cancelBed.
    s->flags.insert("isDorm", 1);
    return DevReply::success(QJsonObject{});
}

DevReply cancelBed(Call& c)
{
    DevReply no;
    EnrollStudent* s = berthHolder(c, &no);
    if (!s) return no;
    // The permission that opens the choice of beds also governs giving one back: once it is
    // refused, a student keeps the bed held.
    if (auto r = refusedCheck(*s, "isAllowDormBed")) return *r;
    if (!c.w.berths.contains(s->stdId)) return refusedWith(QStringLiteral("您尚未选择床位"));
    c.w.berths.remove(s->stdId);
    s->flags.insert("isDorm", 0);
    return DevReply::success(QJsonObject{});
}

// Unlike the student's list, this one includes closed rooms, full buildings and both sexes. Taken
// beds are those of the caller's range: two rooms for six with five such berths give dormitoryNum
// 12, grabNum 5 and assignNum 7.
DevReply dormitoryStatistics(Call& c)
{
    DevReply no;
    if (!staffCall(c, &no)) return no;
    QJsonArray list;
    for (const DormBuilding& b : c.w.buildings) {
        qint64 capacity = 0, taken = 0;
        for (const DormRoom& r : c.w.rooms) {
            if (r.addressId != b.addressId) continue;
            capacity += capacityOf(r.type);
            taken += c.w.takenBeds(r.assignId, c.me).size();
        }
        list.append(QJsonObject{{"addressId", b.addressId}, {"addressName", b.addressName}, {"assignNum", capacity - taken},
                                {"dormitoryNum", capacity}, {"floorList", b.floorList}, {"grabNum", taken}});
    }
    return DevReply::success(QJsonObject{{"dormitoryStatistics", list}});
}

DevReply roomStatistics(Call& c)
{
    DevReply no;
    if (!staffCall(c, &no)) return no;
    const DormBuilding* b = c.w.building(c.id("addressId"));
    const QJsonValue floor = c.req.params.value("floor");
    if (!b || !b->floorList.contains(floor)) return refusedWith(QStringLiteral("该楼层不存在"));
    QJsonArray list;
    // Passing the caller cuts the taken beds to the staff's range; no room of the floor is
    // skipped, open or not.
    for (const DormRoom* r : c.w.roomsOfFloor(b->addressId, floor)) list.append(c.w.roomCounts(*r, c.me));
    return DevReply::success(QJsonObject{{"roomStatistics", list}});
}
} // namespace

bool install(DevServer& server, QString* error, int largeIntake)
{
    // Shared by the handlers registered below, each of which holds a copy of the pointer, so the
    // world lives on after install returns.
    auto world = std::make_shared<EnrollWorld>();
    // Must be set before load, which looks up and adds the student accounts through it.
    world->server = &server;
    QString fault;
    if (!world->load(server.fixtureDir(), &fault)) {
        if (error) *error = fault;
        return false;
    }
    // Has to follow load, because the generated students copy the academy, major and class of the
    // first loaded one.
    world->addLargeIntake(largeIntake);
    UploadStore* uploads = &server.uploads();

    // The session is checked before the lock, and the lock is held for the whole body, so bodies
    // read and change the world without locking themselves. The inner closure copies `world` and
    // `body`, because this lambda is gone once install returns.
    const auto route = [&server, world](const QString& path, Body body) {
        server.setHandler(path, [world, body](const DevRequest& r) {
            if (r.userId == 0) return DevReply::sessionEnded();
            QMutexLocker lock(&world->mutex);
            Call c{*world, r, r.userId};
            return body(c);
        });
    };
    const auto reg = [&](const char* method, Body body) { route(kRegPrefix + QLatin1String(method), std::move(body)); };
    const auto dorm = [&](const char* method, Body body) { route(kDormPrefix + QLatin1String(method), std::move(body)); };

    reg("getStdRegWholeInfo", stdRegWholeInfo);
    reg("getStdReserveInfo", stdReserveInfo);
    reg("getRegLineNoteList", regLineNoteList);
    // The name appears twice on purpose: once as the route's method and once as the key under
    // which a student's refusals are looked up.
    reg("isAllowUpdRegInfo", permission("isAllowUpdRegInfo"));
    reg("isAllowUpdReserveInfo", permission("isAllowUpdReserveInfo"));
    reg("isAllowShowLine", permission("isAllowShowLine"));
    reg("isAllowDormBed", permission("isAllowDormBed"));
    reg("updateStdRegInfo", updateStdRegInfo);
    reg("getRecvAddrList", recvAddrList);
    reg("updateStdReserveInfo", updateStdReserveInfo);
    reg("getRegStdSchoolSum", schoolSum);
    reg("getRegStdAcademySum", academySum);
    reg("getRegStdMajorSum", majorSum);
    reg("getRegStdClassSum", classSum);
    reg("getRegStdList", classList);
    reg("getStdListByIdNumberOrStdCd", search);
    reg("getStdArrTimeSum", bookings("stdArrTimeSum", "arrTime", true));
    reg("getStdExcpRegTimeSum", bookings("stdExcpRegTimeSum", "excpRegTime", false));
    dorm("getDormitoryList", dormitoryList);
    dorm("getDormitoryRoomList", dormitoryRoomList);
    dorm("getDormitoryRoomInfo", dormitoryRoomInfo);
    dorm("getMyDormitoryRoom", myDormitoryRoom);
    dorm("grabDormitoryBed", grabBed);
    dorm("cancelDormitoryBed", cancelBed);
    dorm("getDormitoryStatistics", dormitoryStatistics);
    dorm("getDormitoryRoomStatistics", roomStatistics);

    // A new student's student record (个人信息) is the registration record: one record, whatever
    // screen reads it. Any other student's record is the profile routes' (or a fixture's).
    const QString studentRecord = QStringLiteral("velmora-webapp/app/service/resStudentService/getStdWholeInfo");
    // Must be fetched before setHandler replaces it; it still answers for every student who is not
    // in this world.
    const DevServer::Handler before = server.handler(studentRecord);
    DevServer* srv = &server;
    // Not registered through `route`, which would keep the world locked during the whole call. The
    // inner block releases the mutex before the earlier handler runs.
    server.setHandler(studentRecord, [world, before, srv](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        {
            QMutexLocker lock(&world->mutex);
            // A missing id becomes 0, which no loaded student has, so such a request falls through
            // to the earlier handler.
            const qint64 asked = idParam(r.params, "stdId").value_or(0);
            const EnrollStudent* mine = world->studentOfUser(r.userId);
            // Asked by the record id, or by the new student's own account.
            const auto it = world->students.constFind(asked);
            // The record id wins over the account id: if user 7 asks for 7 and a student with
            // stdId 7 exists, that student is the one found, whoever holds the account.
            const EnrollStudent* record = it != world->students.cend() ? &*it : (mine && asked == r.userId ? mine : nullptr);
            if (record) {
                const auto me = srv->user(r.userId);
                // Comparing addresses is enough, since both pointers lead to entries of the same
                // container.
                if (me && me->userType == 1 && record != mine) return refusedWith(QStringLiteral("无权查看其他学生的信息"));
                return studentRecordOf(*world, *record);
            }
        }
        if (before) return before(r);
        return refusedWith(QStringLiteral("学生信息不存在"));
    });

    // Ownership is settled before anything is kept, so a refused upload stores no file. The reply
    // gives the address of the first file only, and the student's record is not touched: photoUrl
    // changes when the form is saved through updateStdRegInfo.
    route(kPhotoUpload, [uploads](Call& c) {
        DevReply no;
        if (!ownStudent(c, c.id("stdId"), &no)) return no;
        QString error;
        const QList<UploadStore::Stored> kept = uploads->keep(c.req, &error);
        if (kept.isEmpty()) return refusedWith(error);
        return DevReply::success(QJsonObject{{"path", c.w.absoluteUrl(kept.first().path)}});
    });
    return true;
}

} // namespace EnrollmentRoutes
