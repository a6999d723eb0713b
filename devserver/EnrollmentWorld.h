#pragma once
// The enrollment world of the development server: the new students with their registration
// records, bookings and berths, the school tree, the reception points and the dormitory
// buildings, seeded from the fixture folder, and the figures derived from them. The routes
// (EnrollmentRoutes.cpp) read and change it.
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QHash>
#include <QMutex>
#include <optional>
#include <QString>

class DevServer;

namespace EnrollmentRoutes {

inline const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

struct EnrollStudent {
    qint64 stdId = 0;
    qint64 userId = 0;
    qint64 academyId = 0, majorId = 0, classId = 0;
    QString stdCd;
    QString stdName;
    QJsonObject record;     // the rest of the registration record
    QJsonObject flags;      // isFee, isReg, isDorm as the world holds them (any may be absent)
    QJsonObject reserve;    // isRecv, arrAddressId, arrAddressName, arrTime, excpRegTime
    QJsonObject refusals;   // permission check -> the reason it is refused
    // recordFilledIn of the name and record, read once after each change of them (a write to
    // either resets it): the counts read it for every student of the intake at every call.
    mutable std::optional<bool> filledIn;
};

// Whether a registration record is filled in: it holds every field the information form asks for
// (the name, the texts not empty, the ids not 0; the portrait is not asked for). "isFillInfo" is
// this, read from the record at every answer, so that the flag and the record tell one story.
bool recordFilledIn(const QString& stdName, const QJsonObject& record);

struct DormRoom {
    qint64 dormitoryId = 0, assignId = 0, addressId = 0, room = 0, type = 0;
    QJsonValue floor;
    bool open = true;
};

struct DormBuilding {
    qint64 addressId = 0;
    QString addressName;
    QJsonArray floorList;
    qint64 sexId = 0;   // who lives there: 1 men, 2 women, 0 either
};

struct Berth {
    qint64 assignId = 0;
    qint64 bedId = 0;
};

struct OrgUnit {
    qint64 id = 0;
    qint64 parentId = 0;
    QString name;
};

// Berths of a room by its type's plan: 1 eight bunks, 2 six bunks, 3 six beds; other types
// have four berths that no plan draws.
qint64 capacityOf(qint64 type);

// The enrollment world. Handlers run on the server's thread one at a time; the mutex keeps it
// whole should that change.
struct EnrollWorld {
    QMutex mutex;
    DevServer* server = nullptr;
    QList<qint64> order;                         // students in fixture order
    QMap<qint64, EnrollStudent> students;        // by stdId
    QList<OrgUnit> academies, majors, classes;   // in the school tree's order
    QJsonObject arrival;
    QList<DormBuilding> buildings;
    QMap<qint64, DormRoom> rooms;                // by assignId
    QList<qint64> roomOrder;
    QMap<qint64, Berth> berths;                  // by stdId
    QMap<qint64, QJsonValue> ranges;             // staff userId -> "all" or [academyId...]

    EnrollStudent* studentOfUser(qint64 userId);
    static QString nameOf(const QList<OrgUnit>& units, qint64 id);
    bool isStaff(qint64 userId) const { return ranges.contains(userId); }
    bool inRange(qint64 staffId, qint64 academyId) const;
    QList<const EnrollStudent*> studentsInRange(qint64 staffId) const;
    // The students whose number is `text`, or whose ID number is `text` in any case, in fixture
    // order: read from an index of the numbers, made on the first search after the students or a
    // record changed (numbersChanged), so a search reads the rows it answers, not every record.
    QList<const EnrollStudent*> studentsNumbered(const QString& text) const;
    void numbersChanged() { numberIndex.clear(); }
    mutable QHash<QString, QList<int>> numberIndex;   // "#number" and "id:" + folded ID number -> places in `order`
    mutable qsizetype numberIndexed = -1;             // the size of `order` the index was made for
    static bool yes(const QJsonObject& flags, const char* key) { return flags.value(QLatin1String(key)).toInteger() == 1; }
    QString absoluteUrl(const QString& path) const;
    QString dormAddressOf(qint64 stdId) const;
    QJsonObject wholeRecord(const EnrollStudent& s) const;
    QJsonObject listRow(const EnrollStudent& s) const;
    // The six figures of a set of students as of the clock.
    QJsonObject counts(const QList<const EnrollStudent*>& list) const;
    // A student's flags as of the clock: registered only once the student has registered.
    QJsonObject flagsNow(const EnrollStudent& s) const;
    // Whether the record is filled in (recordFilledIn, kept until the record changes), and whether
    // the student has registered by `now`.
    bool filledIn(const EnrollStudent& s) const;
    bool registeredBy(const EnrollStudent& s, const QDateTime& now) const;
    // When the student registers on site: the booked registration time, else an hour of the
    // school's registration window.
    QDateTime registrationMoment(const EnrollStudent& s) const;
    // A room's taken berths (bedId -> stdId). Staff (`viewer`) see the holders of their own
    // range only, as every staff list is cut: a berth held by a student of another academy is
    // neither drawn nor counted as taken for them, so the counts and the plan agree. 0: all.
    QMap<qint64, qint64> takenBeds(qint64 assignId, qint64 viewer = 0) const;
    QJsonObject roomCounts(const DormRoom& r, qint64 viewer = 0) const;
    QList<const DormRoom*> roomsOfFloor(qint64 addressId, const QJsonValue& floor) const;
    const DormBuilding* building(qint64 addressId) const;

    // Per date (and, inside it, per reception point when `byPoint`), per hour, of the students
    // given; a student counts once, under the time `timeKey` of the booking.
    static QJsonArray bookingSums(const QList<const EnrollStudent*>& list, const char* timeKey, bool byPoint);

    // Seeds the world from the fixture folder; false when a file cannot be read, with `fault`
    // (when given) naming the file and what is wrong with it.
    bool load(const QString& fixtureDir, QString* fault = nullptr);
    // Adds `count` generated new students (student numbers from "2026900001", ids from 900001)
    // to the class of the first seeded student, so that one class list and the searches run
    // over a whole intake. Only on request (the program's --large-intake): the demo's world is
    // the fixture's.
    void addLargeIntake(int count);
};

} // namespace EnrollmentRoutes
