#pragma once
// The dormitory night check world of the development server, kept in memory for the run:
// checks (rptSignDorId) published by the demo teacher T0001 and the counselor C0001 for classes
// of the demo school, each with a sign date, a window, a school place (an addressId of the
// school places: the dormitories 6 and 7 with radius 80) and one sign entry (signDorId) per
// student of its classes, in state 0, 1 or 2. The student's sign road reads and changes it:
//   SignDormitoryService/getStdSignDormitoryList     the user's checks of today, with dorStatus
//                                                    0/1/2 by the world's clock
//   SignDormitoryService/getStdSignDormitoryHisList  every check of the user, newest first
//   SignDormitoryService/getRandomQuestion           three to five questions of the bank
//   SignDormitoryService/answerQuestion              right answers sign the entry (isCorrect 1),
//                                                    wrong ones answer isCorrect 0; a set is
//                                                    answered once, within its time limit
//   upload/image/signDormitoryUploadService          the face photo, kept for the entry
// "SIGN_DORM_IS_FACE" comes from the course sign world's parameter route. Every route acts for
// the session's user: a student reads only their own entries and answers or uploads only for
// their own signDorId, inside the check's window, and not over an activity the student signed
// (devserver/Whereabouts.h); anything else is refused with a code and a message and changes nothing.
//
// Seeds for the demo student's class 301 "软件2301", in the evening of the clock's day: a check
// from 21:00 to 21:30, the night check from 21:30 to 22:30 (at dormitory 7) and a late one from
// 22:35 to 23:00, open, ended or to come by the clock; earlier evenings in each state and one
// with a code outside 0-2 for the history. A sign shows from the moment it is made on. An entry's
// 请假 is read from the agreed leave requests (the register's, by the lessons' half-day rule) each
// time they change, or set by a person: a student on leave signs nothing ("您已请假，无需签到").
//
// The staff side (the demo teacher T0001, the counselor C0001 and the other staff accounts) on
// the same service, for the checks of the demo school:
//   getSignDormitoryList        pages of "pageSize"; "queryPara" narrows: myType "1" the caller's
//                               own checks, classList, crtTimeBegin/End ("yyyy-MM-dd"),
//                               signTimeBegin/End ("yyyy-MM-dd HH:mm", on the window's start);
//                               latest start first, earliest first with timeSortType "1"
//   publishSignDormitory        a new check of the caller, one entry per student of its classes
//   updateSignDormitory, deleteSignDormitory   only the caller's own checks that have not ended
//   getSignDormitoryAcademySum, getSignDormitoryClassSum (by orgId), getSignDormitoryStdList
//                               (signStatus -1: every state)
//   updateStdSignDormitory      one entry, to 0, 1 or 2: only by the check's publisher or the
//                               counselor of the entry's class
// Six more checks (7021-7026) of other classes (never the demo student's, whose lists stay as
// above) give the list a second page; every class holds the school's roster of it
// (devserver/DemoSchool.h). Class and academy names come from the school tree fixture when the
// server has a fixture folder, else from a built-in part of it.
//
//   auto world = DormCheckWorld::install(server);          // DemoData does this
//   world->entry(DormCheckWorld::kOpenEntry).signStatus    // tests read it back
#include "devserver/DemoAccounts.h"
#include "devserver/DevClock.h"
#include "devserver/LessonRegister.h"
#include "devserver/SignQuestions.h"
#include "devserver/Whereabouts.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QSize>
#include <memory>
#include <optional>

class DevServer;
class UploadStore;

class DormCheckWorld {
public:
    static constexpr qint64 kSchoolId = DemoAccounts::kSchoolId;
    static constexpr qint64 kStudentUserId = DemoAccounts::kStudent;
    static constexpr qint64 kClassId = DemoAccounts::kClassId;
    // The demo class's checks are at the demo student's own dormitory (学生公寓1栋, the men's,
    // radius 80); the staff's checks of other classes at 学生公寓5栋.
    static constexpr qint64 kOpenCheckAddress = 6;
    static constexpr qint64 kOtherAddress = 7;

    // Tonight's checks: the night check (21:30-22:30), a late one (22:35-23:00) and an early
    // one (21:00-21:30).
    static constexpr qint64 kOpenCheck = 7001;
    static constexpr qint64 kLaterCheck = 7002;
    static constexpr qint64 kEndedCheck = 7003;
    // Earlier checks (7011-7014): the student signed, not signed, on leave, and a code 5.
    static constexpr qint64 kPastChecks = 7011;
    // The demo student's entries in them: 8001-8003 today, 8011-8014 earlier.
    static constexpr qint64 kOpenEntry = 8001;
    static constexpr qint64 kLaterEntry = 8002;
    static constexpr qint64 kEndedEntry = 8003;
    static constexpr qint64 kPastEntries = 8011;
    // A classmate's entry in the open check (not the demo student's).
    static constexpr qint64 kClassmateEntry = 8101;
    // The staff side's own seeds (7021-7026) and what publishing creates from here on.
    static constexpr qint64 kStaffChecks = 7021;
    static constexpr int kStaffCheckCount = 6;
    static constexpr qint64 kFirstPublished = 7101;
    // Tonight's night check of the staff seeds (classes 303 and 319, two academies); one of
    // its students holds a state outside 0-2.
    static constexpr qint64 kStaffOpenCheck = 7022;

    // A class of the school tree: its academy and its name.
    struct OrgClass {
        qint64 classId = 0;
        QString className;
        qint64 academyId = 0;
        QString academyName;
    };

    using Question = SignQuestion;
    struct Check {
        qint64 rptSignDorId = 0;
        qint64 staffUserId = 0;
        qint64 staffId = 0;
        QString staffName;
        QString orgName;
        QList<qint64> classIds;
        QString classRangeName;
        QDate signDate;
        QDateTime begin;
        QDateTime end;
        QDateTime crtTime;
        qint64 addressId = 0;
    };
    struct Entry {
        qint64 signDorId = 0;
        qint64 rptSignDorId = 0;
        qint64 userId = 0;
        qint64 stdId = 0;
        QString stdName;
        qint64 classId = 0;
        qint64 signStatus = 0;             // as of the clock
        QDateTime signTime;                // invalid until signed
        // What is recorded: the state and the moment it was set (for a sign, the sign's time;
        // invalid: from the start). The state shows from that moment on, 未签到 before it.
        // Seeded entries leave both empty: addCheck takes them from the seeded state.
        qint64 recordedStatus = 0;
        QDateTime recordedAt;
        // Whether a person set the recorded state (the check's publisher, the class's counselor, an
        // agreed re-sign), not the student's own sign: a person's change made after a leave was
        // agreed stands over the leave, as on a lesson's seat.
        bool setByPerson = false;
    };
    struct Upload {
        qint64 userId = 0;
        qint64 signDorId = 0;
        QString partName;
        QString contentType;
        QByteArray format;
        QSize size;
        int bytes = 0;
    };

    // The world as of the server's clock, with its routes; it follows the clock from then on.
    static std::shared_ptr<DormCheckWorld> install(DevServer& server);

    // The world's checks stand around the school's one demo day, the register's (a register of
    // the clock's day is made when none is given), and each new day the register enters gets the
    // evening's checks.
    explicit DormCheckWorld(const QDateTime& now, std::shared_ptr<LessonRegister> lessons = {});
    ~DormCheckWorld();

    Check check(qint64 rptSignDorId) const;
    Entry entry(qint64 signDorId) const;
    QList<qint64> servedQuestions(qint64 signDorId) const;
    std::optional<Question> question(qint64 id) const;
    const QList<Question>& bank() const { return m_bank; }
    QList<Upload> uploads() const;
    // The check's state by the world's clock: 0 before its window, 1 inside it, 2 after it.
    qint64 dorStatusOf(qint64 rptSignDorId) const;
    // The entries of one user, and a change of one entry's state (the re-sign world's decisions);
    // false when there is no such entry.
    QList<Entry> entriesOfUser(qint64 userId) const;
    bool setSignStatus(qint64 signDorId, qint64 signStatus);
    // Whether the check's window is over by the world's clock.
    bool ended(qint64 rptSignDorId) const;
    QDateTime now() const;
    // Takes back a check that has not begun, as its publisher's delete does: the check and its
    // entries go. False when there is no such check or it has begun.
    bool cancel(qint64 rptSignDorId);
    // Every check id, and the entries of one check.
    QList<qint64> checkIds() const;
    QList<Entry> entriesOf(qint64 rptSignDorId) const;
    // Where the student is held by the checks: those whose entry of theirs records a sign.
    QList<Whereabouts::Place> placesOf(qint64 stdId) const;

private:
    void seed();
    // The clock's time: what comes due shows; each evening after the demo day gets its checks
    // from the moment they were published, the evening before.
    void tick(const QDateTime& now);
    // Publishes every evening check after the demo day whose publication the clock has passed
    // (the caller holds the lock); true when it made one.
    bool publishEvenings(const QDateTime& now);
    // The check of the evening `slot` (an index of the day's evening) on `day` with its entries,
    // unless its publisher or class already holds one then (the caller holds the lock).
    void addEveningCheck(const QDate& day, int slot);
    void addCheck(const Check& check, const QList<Entry>& entries);
    void removeCheck(qint64 rptSignDorId);   // the caller holds the lock
    // A state set now through a route (a sign keeps the time it was first made); `byPerson`: set
    // by a person, not signed by the student.
    void setState(Entry& entry, qint64 status, bool byPerson = true);
    // What the entry shows by the clock, from its records and the agreed leave over its check (the
    // register's, by the one half-day rule): 请假 from the moment the leave was agreed, unless a
    // person changed the entry later; else the recorded state from its moment on.
    void refresh(Entry& entry) const;
    void refreshAll();
    // The agreed leave of the student over the check's window, if any (the register's, read now).
    std::optional<LessonRegister::Leave> leaveOver(qint64 stdId, const Check& check) const;
    void routes(DevServer& server, const std::shared_ptr<DormCheckWorld>& self);
    void staffRoutes(DevServer& server, const std::shared_ptr<DormCheckWorld>& self);
    void loadClasses(const QString& fixtureDir);
    void seedStaffChecks();
    // New entries for every student of `classIds` in check `rpt` (the caller holds the lock).
    QList<Entry> newEntries(qint64 rpt, const QList<qint64>& classIds, bool mixed);
    QJsonObject staffRow(const Check& check) const;
    // Why `check` may not stand beside the others: a check of the same publisher, or of one of its
    // classes, whose window overlaps its own (one person, and one class, one check at a time).
    // Empty when none does (the caller holds the lock).
    QString clashOf(const Check& check) const;
    // Why `check` may not stand where its students are due elsewhere: a student of its classes
    // signed up for (or signed) an activity whose hours meet its window. Empty when none is. Asked
    // without the lock held: the other worlds take their own.
    QString dueElsewhere(const Check& check) const;
    // The refusal of a sign of the entry when its student signed another place whose hours meet
    // the check's window; none when there is no such place. Asked without the lock held.
    std::optional<QString> signedElsewhere(qint64 signDorId) const;
    QJsonObject studentView(const Entry& entry, bool history) const;
    qint64 dorStatus(const Check& check) const;
    // Whether the school is closed on `day` (DemoSchool::schoolClosed), the demo day excepted, which
    // holds its evening whatever its date: no check stands on such a day, seeded, made for a new
    // evening or published.
    bool closedDay(const QDate& day) const;
    // When the check of an evening (`day`) is published, the evening before: the counselor's at
    // 18:00, the teacher's at 18:05, the seeded evenings' as every later one's.
    static QDateTime publishedBefore(const QDate& day, bool byCounselor);
    bool windowOpen(const Check& check) const;
    // Whether a staff user may change the entry's state: the check's publisher, or the counselor
    // of the entry's class (the caller holds the lock).
    bool maySetState(qint64 staffUserId, const Entry& entry) const;

    mutable QMutex m_mutex;
    QDateTime m_now;
    std::shared_ptr<LessonRegister> m_register;
    QList<QDate> m_published;                 // per evening slot, the last day whose check is published
    QDateTime m_nextDue;                      // the next moment a recorded state or a leave comes due
    int m_leaveEdition = -1;                  // the register's leaves the entries were read with
    QHash<qint64, Check> m_checks;
    QHash<qint64, Entry> m_entries;
    QList<Question> m_bank;
    ServedQuestionSets m_served;              // under the signDorId
    int m_questionRequests = 0;
    QList<Upload> m_uploads;
    UploadStore* m_store = nullptr;
    std::shared_ptr<Whereabouts> m_places;    // the server's; none in a world made without one
    QHash<qint64, OrgClass> m_classes;        // classId -> academy and name
    QList<qint64> m_classOrder;               // tree order
    QString m_fixtureDir;                     // where the school's tree and intake are read
    qint64 m_nextCheck = kFirstPublished;
    qint64 m_nextEntry = 20001;
};
