/*
 * Keeps the enrollment data in memory and works out from it the records, rows and counts the
 * routes send. load reads the fixtures in dependency order: units, students, berths, then each
 * student's isDorm from the berths. `order` and `roomOrder` preserve the fixtures' sequence for
 * lists, while the maps serve lookups. Registration is judged against the server's clock at each
 * read, whereas form completeness and the number index are cached and must be dropped after an
 * edit. Nothing here locks, so callers at run time must hold the world's mutex.
 */
#include "EnrollmentWorld.h"
#include "DemoSchool.h"
#include "DevServer.h"

#include <QDateTime>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace EnrollmentRoutes {

namespace {
// A fixture file's object; on failure `ok` is cleared and `fault` (when given and still empty)
// names the file and what is wrong with it.
QJsonObject readFixture(const QString& path, bool* ok, QString* fault = nullptr)
{
    // Only ever clears `ok`, so one flag can run through several reads and tell at the end whether
    // all succeeded. Since a filled `fault` is left alone, the first failure is the one reported.
    const auto failed = [&](const QString& why) {
        *ok = false;
        if (fault && fault->isEmpty()) *fault = path + QStringLiteral(": ") + why;
        return QJsonObject();
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return failed(f.errorString());
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError)
        return failed(QStringLiteral("not JSON (%1 at offset %2)").arg(err.errorString()).arg(err.offset));
    if (!doc.isObject()) return failed(QStringLiteral("not a JSON object"));
    return doc.object();
}
} // namespace

qint64 capacityOf(qint64 type)
{
    // The berths of the room plans the app draws (eight bunks, six bunks with a washroom, six
    // single beds); a room of another type has no plan, so no berth is offered in it.
    switch (type) {
    case 1: return 8;
    case 2:
    case 3: return 6;
    default: return 0;
    }
}

// Students without an account carry user id 0 from the fixture, so asking for 0 could return one
// of them; the handlers turn such requests away before they get here.
EnrollStudent* EnrollWorld::studentOfUser(qint64 userId)
{
    for (auto it = students.begin(); it != students.end(); ++it) {
        if (it->userId == userId) return &*it;
    }
    return nullptr;
}

// An unknown id gives an empty name, so a record pointing at a unit outside the school tree is
// still shown.
QString EnrollWorld::nameOf(const QList<OrgUnit>& units, qint64 id)
{
    for (const OrgUnit& u : units) {
        if (u.id == id) return u.name;
    }
    return {};
}

bool EnrollWorld::inRange(qint64 staffId, qint64 academyId) const
{
    // A range is either the text "all" or an array of academy ids. With [3, 5], academy 5 is
    // inside and 4 is not. A user without an entry reads as null, which is neither, so nothing is
    // in range.
    const QJsonValue range = ranges.value(staffId);
    if (range.toString() == QLatin1String("all")) return true;
    for (const QJsonValue& a : range.toArray()) {
        if (a.toInteger() == academyId) return true;
    }
    return false;
}

QList<const EnrollStudent*> EnrollWorld::studentsInRange(qint64 staffId) const
{
    QList<const EnrollStudent*> out;
    // Follows the fixture's order, so staff lists do not depend on how the ids sort. The lookup is
    // not tested because an id enters `order` only together with its student.
    for (qint64 id : order) {
        const EnrollStudent& s = *students.constFind(id);
        if (inRange(staffId, s.academyId)) out << &s;
    }
    return out;
}

QList<const EnrollStudent*> EnrollWorld::studentsNumbered(const QString& text) const
{
    // The index is built on the first search and again when the number of students differs. An
    // edited number leaves the size unchanged, which is why updateStdRegInfo calls numbersChanged
    // when a number differs after a save.
    if (numberIndex.isEmpty() || numberIndexed != order.size()) {
        numberIndex.clear();
        for (int i = 0; i < order.size(); ++i) {
            const EnrollStudent& s = *students.constFind(order.at(i));
            // The two prefixes keep student numbers and ID numbers apart within one index. Values
            // are positions in `order`, and a list because several students may share a number.
            numberIndex[QLatin1Char('#') + s.stdCd] << i;
            // ID numbers are case-folded here and in the search, so one ending in X is also found
            // with a small x. Student numbers must match exactly.
            const QString idNumber = s.record.value("idNumber").toString();
            if (!idNumber.isEmpty()) numberIndex[QStringLiteral("id:") + idNumber.toCaseFolded()] << i;
        }
        numberIndexed = order.size();
    }
    QList<int> places = numberIndex.value(QLatin1Char('#') + text) + numberIndex.value(QStringLiteral("id:") + text.toCaseFolded());
    // A student matching by both numbers is in the list twice, and unique only removes neighbours.
    // Positions 4 and 1, 4 become 1, 4, which also restores the fixture's order.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    QList<const EnrollStudent*> out;
    for (int i : places) out << &*students.constFind(order.at(i));
    return out;
}

// An empty path stays empty, so a missing photo does not turn into the server's bare address.
// Complete addresses pass unchanged, which lets a record hold either form. No slash is added
// between base and path.
QString EnrollWorld::absoluteUrl(const QString& path) const
{
    if (path.isEmpty() || path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://")))
        return path;
    return server->baseUrl() + path;
}

// Joins building, room and bed: 南苑, 302 and 3 give 南苑302室3号床. Without a berth it returns an empty
// text, which callers take as a sign to leave the field out.
QString EnrollWorld::dormAddressOf(qint64 stdId) const
{
    const auto b = berths.constFind(stdId);
    if (b == berths.cend()) return {};
    const DormRoom room = rooms.value(b->assignId);
    QString building;
    for (const DormBuilding& d : buildings) {
        if (d.addressId == room.addressId) building = d.addressName;
    }
    return QStringLiteral("%1%2室%3号床").arg(building).arg(room.room).arg(b->bedId);
}

// Begins with a copy of the record and writes the world's own values over it, so a stale name or
// id inside the record does not get through.
QJsonObject EnrollWorld::wholeRecord(const EnrollStudent& s) const
{
    QJsonObject r = s.record;
    r.insert("stdId", s.stdId);
    r.insert("stdName", s.stdName);
    if (s.userId) r.insert("userId", s.userId);
    if (r.contains("photoUrl")) r.insert("photoUrl", absoluteUrl(r.value("photoUrl").toString()));
    r.insert("academyName", nameOf(academies, s.academyId));
    r.insert("majorName", nameOf(majors, s.majorId));
    r.insert("className", nameOf(classes, s.classId));
    // Taken from flagsNow and not from the stored flags, so isReg turns to 1 only once the student
    // has registered. A flag the student does not have stays absent and is not sent as 0.
    const QJsonObject flags = flagsNow(s);
    for (const char* key : {"isReg", "isFee", "isFillInfo"}) {
        if (flags.contains(QLatin1String(key))) r.insert(QLatin1String(key), flags.value(QLatin1String(key)));
    }
    if (flags.contains("isReg")) r.insert("isRegName", yes(flags, "isReg") ? "已报到" : "未报到");
    if (flags.contains("isFee")) r.insert("isFeeName", yes(flags, "isFee") ? "已缴费" : "未缴费");
    const QString dorm = dormAddressOf(s.stdId);
    if (!dorm.isEmpty()) r.insert("dormAddress", dorm);
    return r;
}

// The short row of the staff lists. It sends isReg under the name isFinishReg and leaves out
// whatever the student has no value for.
QJsonObject EnrollWorld::listRow(const EnrollStudent& s) const
{
    QJsonObject r{{"stdId", s.stdId}, {"stdName", s.stdName}, {"stdCd", s.stdCd}};
    if (s.record.contains("idNumber")) r.insert("idNumber", s.record.value("idNumber"));
    const QJsonObject flags = flagsNow(s);
    for (const char* key : {"isFillInfo", "isFee", "isDorm"}) {
        if (flags.contains(QLatin1String(key))) r.insert(QLatin1String(key), flags.value(QLatin1String(key)));
    }
    if (flags.contains("isReg")) r.insert("isFinishReg", flags.value("isReg"));
    if (s.reserve.contains("isRecv")) r.insert("isRecv", s.reserve.value("isRecv"));
    const QString dorm = dormAddressOf(s.stdId);
    if (!dorm.isEmpty()) r.insert("dormAddr", dorm);
    return r;
}

QDateTime EnrollWorld::registrationMoment(const EnrollStudent& s) const
{
    const QDateTime booked = QDateTime::fromString(s.reserve.value("excpRegTime").toString(), kTimeFormat);
    if (booked.isValid()) return booked;
    // Without a booked time: some hour of the registration window, by the student.
    const QDateTime begin = QDateTime::fromString(arrival.value("regBeginTime").toString(), kTimeFormat);
    const QDateTime end = QDateTime::fromString(arrival.value("regEndTime").toString(), kTimeFormat);
    // Whole hours of the window, at least 1 so that the remainder below never divides by zero.
    // From 09:00 to 17:00 there are 8; for stdId 1003, 7021 % 8 is 5, which gives 14:00. The
    // result depends only on the student and the window, so it is the same at each call.
    const qint64 hours = begin.isValid() && end.isValid() ? std::max<qint64>(1, begin.secsTo(end) / 3600) : 1;
    return begin.addSecs(3600 * ((s.stdId * 7) % hours));
}

// Requires the name, every listed text with more than blanks, and every listed id other than 0.
// The photo is not among them, so a form without one still counts as filled in. A text field
// holding a JSON number reads as empty and fails.
bool recordFilledIn(const QString& stdName, const QJsonObject& record)
{
    static const QStringList texts{"birthday", "tel", "weChat", "qq", "familyAddress", "fatherName", "fatherTel",
                                   "fatherJob", "fatherAddr", "motherName", "motherTel", "motherJob", "motherAddr"};
    static const QStringList ids{"sexId", "nationId", "domicileDistId", "politicalStatusId"};
    if (stdName.trimmed().isEmpty()) return false;
    for (const QString& key : texts) {
        if (record.value(key).toString().trimmed().isEmpty()) return false;
    }
    for (const QString& key : ids) {
        if (record.value(key).toInteger() == 0) return false;
    }
    return true;
}

bool EnrollWorld::filledIn(const EnrollStudent& s) const
{
    // Works the answer out once and keeps it in the student, even though the student is const
    // here. Whoever changes the name or the record must reset it.
    if (!s.filledIn) s.filledIn = recordFilledIn(s.stdName, s.record);
    return *s.filledIn;
}

bool EnrollWorld::registeredBy(const EnrollStudent& s, const QDateTime& now) const
{
    // "isReg" 1 is a student who registers on site: registered from the moment of it on.
    return yes(s.flags, "isReg") && DemoSchool::happened(registrationMoment(s), now);
}

QJsonObject EnrollWorld::flagsNow(const EnrollStudent& s) const
{
    // A copy, so the stored isReg keeps meaning that the student will register. With a moment of
    // 14:00, a stored 1 goes out as 0 at 13:00. isFillInfo always comes from the record, whatever
    // the fixture's flag says.
    QJsonObject flags = s.flags;
    flags.insert("isFillInfo", filledIn(s) ? 1 : 0);
    if (yes(flags, "isReg") && !registeredBy(s, server->clock().now())) flags.insert("isReg", 0);
    return flags;
}

QJsonObject EnrollWorld::counts(const QList<const EnrollStudent*>& list) const
{
    // Read for every student of the range: each flag straight from the student, the clock once.
    const QDateTime now = server->clock().now();
    qint64 fill = 0, fee = 0, dorm = 0, reg = 0;
    for (const EnrollStudent* s : list) {
        // The tests add 0 or 1 each. The opposite figures are then taken from the total, so every
        // pair adds up to stdCnt.
        fill += filledIn(*s);
        fee += yes(s->flags, "isFee");
        dorm += yes(s->flags, "isDorm");
        reg += registeredBy(*s, now);
    }
    const qint64 n = list.size();
    return {{"stdCnt", n},           {"fillInfoCnt", fill}, {"notFillInfoCnt", n - fill},
            {"feeCnt", fee},         {"notFeeCnt", n - fee}, {"dormCnt", dorm},
            {"notDormCnt", n - dorm}, {"finishRegCnt", reg}, {"notFinishRegCnt", n - reg}};
}

QMap<qint64, qint64> EnrollWorld::takenBeds(qint64 assignId, qint64 viewer) const
{
    // Maps bed number to student, so callers get the beds in ascending order, and two berths on
    // the same bed count as one.
    QMap<qint64, qint64> taken;
    for (auto it = berths.begin(); it != berths.end(); ++it) {
        if (it->assignId != assignId) continue;
        // Viewer 0 sees every holder. For anybody else, berths of students outside that user's
        // range are skipped and so appear free.
        if (viewer != 0 && !inRange(viewer, students.value(it.key()).academyId)) continue;
        taken.insert(it->bedId, it.key());
    }
    return taken;
}

// assignNum is what remains free: a room for six with two berths visible to the viewer gives 4.
QJsonObject EnrollWorld::roomCounts(const DormRoom& r, qint64 viewer) const
{
    const qint64 cap = capacityOf(r.type);
    const qint64 taken = takenBeds(r.assignId, viewer).size();
    return {{"assignId", r.assignId}, {"assignNum", cap - taken}, {"dormitoryNum", cap},
            {"grabNum", taken},       {"room", r.room},           {"type", r.type}};
}

// Compares the floor as a JSON value, type included, and keeps the fixture's order of rooms. The
// pointers lead into `rooms`, which only load fills.
QList<const DormRoom*> EnrollWorld::roomsOfFloor(qint64 addressId, const QJsonValue& floor) const
{
    QList<const DormRoom*> out;
    for (qint64 id : roomOrder) {
        const DormRoom& r = *rooms.constFind(id);
        if (r.addressId == addressId && r.floor == floor) out << &r;
    }
    return out;
}

// Null for an unknown address; callers have to test it, since the id often comes straight from a
// request.
const DormBuilding* EnrollWorld::building(qint64 addressId) const
{
    for (const DormBuilding& b : buildings) {
        if (b.addressId == addressId) return &b;
    }
    return nullptr;
}

// Per date (and, inside it, per reception point when `byPoint`), per hour, of the students
// given; a student counts once, under the time `timeKey` of the booking.
QJsonArray EnrollWorld::bookingSums(const QList<const EnrollStudent*>& list, const char* timeKey, bool byPoint)
{
    // `hours` counts bookings per hour of the day. `points` does the same per reception point id,
    // next to the point's name. Both are QMaps, as is `days` with its year-first date keys, so
    // everything comes out in ascending order.
    struct Day {
        qint64 count = 0;
        QMap<qint64, qint64> hours;
        QMap<qint64, QPair<QString, QMap<qint64, qint64>>> points;
    };
    QMap<QString, Day> days;
    for (const EnrollStudent* s : list) {
        const QJsonObject& r = s->reserve;
        // Arrival figures count only students who want to be picked up and have chosen a point; a
        // booking with pick-up off may still hold a time and a point.
        if (byPoint && (r.value("isRecv").toInteger() != 1 || !r.contains("arrAddressId"))) continue;
        const QDateTime t = QDateTime::fromString(r.value(QLatin1String(timeKey)).toString(), kTimeFormat);
        // A student without a readable time is in no day's count, so the days may add up to less
        // than the list.
        if (!t.isValid()) continue;
        Day& day = days[t.date().toString(QStringLiteral("yyyy-MM-dd"))];
        ++day.count;
        // Minutes are dropped: 14:35 counts under hour 14.
        ++day.hours[t.time().hour()];
        if (byPoint) {
            auto& point = day.points[r.value("arrAddressId").toInteger()];
            point.first = r.value("arrAddressName").toString();
            ++point.second[t.time().hour()];
        }
    }
    const auto hourList = [](const QMap<qint64, qint64>& hours) {
        QJsonArray list;
        for (auto it = hours.begin(); it != hours.end(); ++it) list.append(QJsonObject{{"hour", it.key()}, {"stdCnt", it.value()}});
        return list;
    };
    QJsonArray out;
    for (auto it = days.begin(); it != days.end(); ++it) {
        if (byPoint) {
            QJsonArray points;
            // Every point lists the same hours of the date, in the same order (0 where it has
            // none): clients read a point's counts by the position of the first point's hours.
            for (auto p = it->points.begin(); p != it->points.end(); ++p) {
                QMap<qint64, qint64> hours;
                // If a date has three arrivals at 9 for one point and one at 14 for another, both
                // points list hours 9 and 14: the first with 3 and 0, the second with 0 and 1.
                for (auto h = it->hours.begin(); h != it->hours.end(); ++h) hours.insert(h.key(), p->second.value(h.key()));
                points.append(QJsonObject{{"recvAddressId", p.key()}, {"recvAddressName", p->first},
                                          {"hourList", hourList(hours)}});
            }
            out.append(QJsonObject{{"arrDate", it.key()}, {"stdCnt", it->count}, {"arrAddrList", points}});
        } else {
            out.append(QJsonObject{{"excpRegDate", it.key()}, {"stdCnt", it->count}, {"hourList", hourList(it->hours)}});
        }
    }
    return out;
}

// Adds generated students to the class of the first loaded student, for trying the lists with many
// rows. Everything derives from the running number, so each start yields the same students.
// Without a loaded student there is no class to join and nothing happens.
void EnrollWorld::addLargeIntake(int count)
{
    if (count <= 0 || order.isEmpty()) return;
    const EnrollStudent& first = students[order.first()];
    const EnrollStudent* filled = nullptr;
    for (qint64 id : std::as_const(order)) {
        // Finds the first student in order whose form is complete; if there is none, the generated
        // ones all keep the short record.
        if (!filled && recordFilledIn(students[id].stdName, students[id].record)) filled = &students[id];
    }
    static const QStringList surnames{"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙"};
    static const QStringList given{"子涵", "欣怡", "梓轩", "雨桐", "浩然", "思远", "佳怡", "宇航", "诗琪", "俊杰", "一诺", "明哲"};
    for (int i = 1; i <= count; ++i) {
        EnrollStudent s;
        s.stdId = 900000 + i;
        // An id already in use is skipped and not replaced, so fewer than `count` students may be
        // added.
        if (students.contains(s.stdId)) continue;
        s.academyId = first.academyId;
        s.majorId = first.majorId;
        s.classId = first.classId;
        s.stdCd = QStringLiteral("2026%1").arg(900000 + i, 6, 10, QLatin1Char('0'));
        // The surname moves on with each student and the given name after every twelve: number 13
        // takes index 1 in both lists. The pairs repeat after 144.
        s.stdName = surnames.at(i % surnames.size()) + given.at((i / surnames.size()) % given.size());
        s.record = QJsonObject{{"idNumber", QStringLiteral("4201012008%1").arg(i, 8, 10, QLatin1Char('0'))}, {"grade", 2026}};
        // Two in three have filled in the form: their record holds what a filled one of the demo holds.
        if (i % 3 && filled) {
            QJsonObject record = filled->record;
            // The student's own idNumber and grade go over the copied record; without this all
            // copies would share one ID number and a search for it would return them all.
            for (auto it = s.record.begin(); it != s.record.end(); ++it) record.insert(it.key(), it.value());
            s.record = record;
        }
        // The remainders mix the states: number 4 has neither paid nor registered nor a bed,
        // number 5 has all three set.
        s.flags = QJsonObject{{"isFee", i % 2}, {"isReg", i % 4 ? 1 : 0}, {"isDorm", i % 5 ? 0 : 1}};
        order << s.stdId;
        students.insert(s.stdId, s);
    }
}

bool EnrollWorld::load(const QString& fixtureDir, QString* fault)
{
    const QDir dir(fixtureDir);
    // All files are read even after one has failed, and the world's lists are filled only if every
    // read succeeded.
    bool ok = true;
    const QJsonObject studentsFile = readFixture(dir.filePath("enrollment/students.json"), &ok, fault);
    arrival = readFixture(dir.filePath("enrollment/arrival.json"), &ok, fault);
    const QJsonObject dormFile = readFixture(dir.filePath("enrollment/dormitories.json"), &ok, fault);
    const QJsonObject rangeFile = readFixture(dir.filePath("enrollment/ranges.json"), &ok, fault);
    const QJsonObject tree = readFixture(dir.filePath("resClassService/getSchoolTree.json"), &ok, fault);
    if (!ok) return false;

    for (const QJsonValue& a : tree.value("schoolTree").toObject().value("academyList").toArray()) {
        const QJsonObject academy = a.toObject();
        academies << OrgUnit{academy.value("academyId").toInteger(), 0, academy.value("academyName").toString()};
        for (const QJsonValue& g : academy.value("gradeList").toArray()) {
            for (const QJsonValue& m : g.toObject().value("majorList").toArray()) {
                const QJsonObject major = m.toObject();
                // Grades are passed over: a major hangs directly under its academy, and a class
                // under its major. last() is the parent because each was appended just before its
                // children are read.
                majors << OrgUnit{major.value("majorId").toInteger(), academies.last().id, major.value("majorName").toString()};
                for (const QJsonValue& c : major.value("classList").toArray()) {
                    const QJsonObject cls = c.toObject();
                    classes << OrgUnit{cls.value("classId").toInteger(), majors.last().id, cls.value("className").toString()};
                }
            }
        }
    }

    for (const QJsonValue& v : studentsFile.value("students").toArray()) {
        const QJsonObject o = v.toObject();
        EnrollStudent s;
        s.stdId = o.value("stdId").toInteger();
        s.userId = o.value("userId").toInteger();
        s.academyId = o.value("academyId").toInteger();
        s.majorId = o.value("majorId").toInteger();
        s.classId = o.value("classId").toInteger();
        s.stdCd = o.value("stdCd").toString();
        s.stdName = o.value("stdName").toString();
        s.record = o.value("record").toObject();
        s.flags = o.value("flags").toObject();
        s.reserve = o.value("reserve").toObject();
        s.refusals = o.value("refusals").toObject();
        // A demo account's student id is the one its whole user information gives, so that the
        // app and the world agree on it.
        if (s.userId) {
            // A flag of its own, so a missing or broken file for one user does not make the whole
            // load fail; the student then keeps the id from students.json.
            bool read = true;
            const QJsonObject whole = readFixture(
                dir.filePath(QStringLiteral("imCommonService/getUserWholeInfo.%1.json").arg(s.userId)), &read);
            const qint64 given = whole.value("userWholeInfo").toObject().value("studentInfo").toObject().value("stdId").toInteger();
            // The other id is taken only when it is positive and still free. Berths are matched
            // against the id that results: if the students file says 12 and this file says 34, the
            // berth must name 34.
            if (read && given > 0 && !students.contains(given)) s.stdId = given;
        }
        // Of two students with the same id the first one stays. The skipped entry adds no account
        // either, since that step comes after this one.
        if (s.stdId <= 0 || students.contains(s.stdId)) continue;
        order << s.stdId;
        students.insert(s.stdId, s);
        const QJsonObject account = o.value("account").toObject();
        // An account the server already has is left as it is. The school id comes from the arrival
        // fixture, with 1001 when it names none.
        if (s.userId && !account.isEmpty() && !server->user(s.userId)) {
            server->addUser({s.userId, arrival.value("schoolId").toInteger(1001), account.value("loginName").toString(), {},
                             account.value("password").toString(), 1});
        }
    }

    for (const QJsonValue& v : dormFile.value("buildings").toArray()) {
        const QJsonObject b = v.toObject();
        DormBuilding building{b.value("addressId").toInteger(), b.value("addressName").toString(), b.value("floorList").toArray(),
                              b.value("sexId").toInteger()};
        buildings << building;
        for (const QJsonValue& rv : b.value("rooms").toArray()) {
            const QJsonObject r = rv.toObject();
            DormRoom room{r.value("dormitoryId").toInteger(), r.value("assignId").toInteger(), building.addressId,
                          r.value("room").toInteger(), r.value("type").toInteger(), r.value("floor"),
                          r.value("open").toBool(true)};
            rooms.insert(room.assignId, room);
            roomOrder << room.assignId;
        }
    }
    for (const QJsonValue& v : dormFile.value("berths").toArray()) {
        const QJsonObject b = v.toObject();
        const qint64 stdId = b.value("stdId").toInteger();
        // Berths of unknown students are dropped. dormitoryRoomInfo relies on this when it looks
        // up each holder by id.
        if (!students.contains(stdId)) continue;
        berths.insert(stdId, Berth{b.value("assignId").toInteger(), b.value("bedId").toInteger()});
    }
    // A student has chosen a bed when holding one: the bed counts and the buildings' counts
    // are the same berths.
    for (qint64 id : order) {
        // Overrides whatever isDorm the fixture's flags give, so it must run after both the
        // students and the berths are in.
        students[id].flags.insert("isDorm", berths.contains(id) ? 1 : 0);
    }
    for (const QJsonValue& v : rangeFile.value("ranges").toArray()) {
        const QJsonObject r = v.toObject();
        // Kept as raw JSON, since it may be the text "all" or an array; inRange tells them apart.
        // A second entry for the same user replaces the first.
        ranges.insert(r.value("userId").toInteger(), r.value("academies"));
    }
    return true;
}

} // namespace EnrollmentRoutes
