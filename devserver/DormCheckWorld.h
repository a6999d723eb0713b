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
// state is read when it is read, from its records (Record), the agreed leave requests (the
// register's, over the check's half days: halfDaysOf) and the clock: a student whose entry reads
// 请假 signs nothing ("您已请假，无需签到", asked before the first question).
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
    // One student's place in a check and what is recorded of it: the student's signs and the last
    // state a person set, each with its moment. No state is kept here: what the place reads is
    // read from these records, the agreed leave over the check's half days and the clock, each
    // time it is read (Entry).
    struct Record {
        qint64 signDorId = 0;
        qint64 rptSignDorId = 0;
        qint64 userId = 0;
        qint64 stdId = 0;
        QString stdName;
        qint64 classId = 0;
        // The student's own signs, in order, each as the moment it was made. A planned one (a
        // classmate's seeded answer, which may lie ahead of the clock) is made at its moment only
        // if the entry takes a sign then (not on leave); one made through the route stands.
        struct Sign {
            QDateTime at;
            bool planned = false;
            qint64 seq = 0;   // the order records came in, for two in one second
        };
        QList<Sign> signs;
        // The last state a person set (the check's publisher, the class's counselor, an agreed
        // re-sign): -1 none; from `markAt` on (invalid: from the start), by the account `markBy`
        // (0: nobody named). A decision, not a sign: it carries no sign time of its own.
        qint64 markStatus = -1;
        QDateTime markAt;
        qint64 markBy = 0;
        qint64 markSeq = 0;
    };
    // An entry as read (entry(), entriesOf(), the routes): its records, and what they say as of
    // the clock, in their order: a sign made reads 已签到 with its time; an agreed leave covering
    // the check reads 请假 from its agreement on, over what was not signed by then; a person's
    // change reads its state from its moment on, until a later sign or leave (a mark of 已签到
    // shows the time of a sign the student made before it, none of its own).
    struct Entry : Record {
        qint64 signStatus = 0;
        QDateTime signTime;   // invalid: no sign shown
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
    // One entry as read by the clock, or as of the moment `at` (the leaves agreed by now read as
    // agreed at their moments); an empty entry when there is none.
    Entry entry(qint64 signDorId) const;
    Entry entryAt(qint64 signDorId, const QDateTime& at) const;
    QList<qint64> servedQuestions(qint64 signDorId) const;
    std::optional<Question> question(qint64 id) const;
    const QList<Question>& bank() const { return m_bank; }
    QList<Upload> uploads() const;
    // The check's state by the world's clock: 0 before its window, 1 inside it, 2 after it.
    qint64 dorStatusOf(qint64 rptSignDorId) const;
    // The entries of one user, and a change of one entry's state (the re-sign world's decisions);
    // false when there is no such entry.
    QList<Entry> entriesOfUser(qint64 userId) const;
    bool setSignStatus(qint64 signDorId, qint64 signStatus, qint64 byUserId = 0);
    // The one rule of attendance of a night check: an entry that reads 已签到. A re-sign is asked
    // only of an entry neither attended nor on leave (offeredForReSign).
    static bool attendedState(qint64 signStatus) { return signStatus == 1; }
    static bool offeredForReSign(qint64 signStatus) { return !attendedState(signStatus) && signStatus != 2; }
    // The half days a check from `begin` to `end` lies on, each by its first moment (00:00 for
    // 上午, 12:00 for 下午): every half day its window meets. An agreed leave excuses the check
    // when it holds one of them: the one reading of a check's half days, for the server and for
    // whoever judges it (a check of 11:50-12:20 lies on the morning and the afternoon).
    static QList<QDateTime> halfDaysOf(const QDateTime& begin, const QDateTime& end);
    // Whether the check's window is over by the world's clock.
    bool ended(qint64 rptSignDorId) const;
    QDateTime now() const;
    // Takes back a check that has not begun, as its publisher's delete does: the check and its
    // entries go. False when there is no such check or it has begun.
    bool cancel(qint64 rptSignDorId);
    // Every check id, and the entries of one check.
    QList<qint64> checkIds() const;
    QList<Entry> entriesOf(qint64 rptSignDorId) const;
    // Where the student is held by the checks: those whose entry of theirs holds a sign (made, or
    // planned), and the moment of each sign made on a check since deleted or on a class since
    // dropped from its check (a sign stays where the student was).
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
    // Adds a check with its records (the caller holds the lock). A seeded or published state
    // becomes a record: 1 a planned sign at `signedAt`, any other but 0 a state set from the start.
    struct Seeded {
        Record record;
        qint64 status = 0;
        QDateTime signedAt;
    };
    void addCheck(const Check& check, const QList<Seeded>& entries);
    // Removes the records of one check (or, with `classIds`, only of those classes): the signs
    // made there by the clock stay as where their students were (the caller holds the lock).
    void removeRecords(qint64 rptSignDorId, const QList<qint64>& classIds = {});
    void removeCheck(qint64 rptSignDorId);   // the caller holds the lock
    // A person's change of one entry, made now by `byUserId` (the caller holds the lock).
    void mark(Record& record, qint64 status, qint64 byUserId);
    // The entry as of the clock (the caller holds the lock), or with every record, whatever the
    // clock (readRecorded: where the student is held, planned signs included). `made`, when given, gets the moments of the signs made by then (through the route, or
    // planned and made at their moment), in order.
    Entry read(const Record& record, QList<QDateTime>* made = nullptr) const;
    Entry readRecorded(const Record& record, QList<QDateTime>* made = nullptr) const;
    Entry readAt(const Record& record, const QDateTime& now, QList<QDateTime>* made) const;
    // The entries of one check as read, by signDorId (the caller holds the lock).
    QList<Entry> readCheck(qint64 rptSignDorId) const;
    // The agreed leave of the student over the check's half days, if any (the register's, read now).
    std::optional<LessonRegister::Leave> leaveOver(qint64 stdId, const Check& check) const;
    void routes(DevServer& server, const std::shared_ptr<DormCheckWorld>& self);
    void staffRoutes(DevServer& server, const std::shared_ptr<DormCheckWorld>& self);
    void loadClasses(const QString& fixtureDir);
    void seedStaffChecks();
    // New entries for every student of `classIds` in check `rpt` (the caller holds the lock).
    QList<Seeded> newEntries(qint64 rpt, const QList<qint64>& classIds, bool mixed);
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
    bool maySetState(qint64 staffUserId, const Record& entry) const;

    mutable QMutex m_mutex;
    QDateTime m_now;
    std::shared_ptr<LessonRegister> m_register;
    QList<QDate> m_published;                 // per evening slot, the last day whose check is published
    QHash<qint64, Check> m_checks;
    QHash<qint64, Record> m_entries;
    qint64 m_nextSeq = 1;                     // the order of the records made through the routes
    // Signs made on checks since deleted, or on classes since dropped: (stdId, moment).
    QList<QPair<qint64, QDateTime>> m_keptSigns;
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
