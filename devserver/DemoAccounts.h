#pragma once
// The demo school's accounts, one for every role, and what each may see. Routes answer each
// role with its own data: they take the user from the session, look the account up here and
// keep to its scope (a student sees itself; a counselor its class; an academy leader its
// academy; the school leader and the enrollment staff the whole school). Who decides what: the
// counselor approves the leave requests and the night-check re-sign requests of its class; the
// teacher teaches the class's lessons and decides their course re-sign requests (and is not the
// counselor).
//
//   const auto me = DemoAccounts::find(r.userId);
//   if (!me || !DemoAccounts::covers(*me, *DemoAccounts::find(studentUserId))) return refused(...);
#include <QList>
#include <QString>
#include <optional>

class DevServer;

namespace DemoAccounts {

enum class Role { Student, NewStudent, Teacher, Counselor, AcademyLeader, SchoolLeader, EnrollmentStaff };

inline constexpr qint64 kSchoolId = 1001;
inline constexpr qint64 kAcademyId = 11;        // 计算机科学与技术学院
inline constexpr qint64 kClassId = 301;         // 软件2301, the demo student's class

inline constexpr qint64 kStudent = 10001;
inline constexpr qint64 kNewStudent = 10003;
inline constexpr qint64 kTeacher = 20001;
inline constexpr qint64 kCounselor = 20002;
inline constexpr qint64 kAcademyLeader = 20003;
inline constexpr qint64 kSchoolLeader = 20004;
inline constexpr qint64 kEnrollmentStaff = 20005;

// Record ids (the student's stdId, the staff members' staff ids): every world that names these
// people uses these, so that a plan's teacher is the teacher who logs in.
inline constexpr qint64 kStudentRecordId = 501;
inline constexpr qint64 kNewStudentRecordId = 503;
inline constexpr qint64 kTeacherRecordId = 601;
inline constexpr qint64 kCounselorRecordId = 602;
inline constexpr qint64 kAcademyLeaderRecordId = 603;
inline constexpr qint64 kSchoolLeaderRecordId = 604;
inline constexpr qint64 kEnrollmentStaffRecordId = 605;

struct Account {
    qint64 userId = 0;
    QString loginName;
    QString email;
    Role role = Role::Student;
    QString roleName;          // as the README names it ("academy leader")
    qint64 recordId = 0;       // student record id (stdId) or staff id; never the user id
    qint64 academyId = 0;      // own academy, or the one it leads; 0: the whole school
    qint64 classId = 0;        // own class (students), counselled class, class taught; 0: none
    int entryYear = 0;         // students only

    bool isStudent() const { return role == Role::Student || role == Role::NewStudent; }
    bool coversWholeSchool() const { return role == Role::SchoolLeader || role == Role::EnrollmentStaff; }
};

// Every demo account, one for each role, the student first; all share the password "123456".
const QList<Account>& all();
// The demo student's classmates of 软件2301 who log in too (their student numbers, the same
// password): students as the student is, so that a classmate can ask for leave, sign and re-sign
// for himself (王雨桐, 张浩然, 刘思琪, 赵子轩).
const QList<Account>& classmates();
// An account of either list.
std::optional<Account> find(qint64 userId);
QString password();

// Whether `actor` may see or decide for the student `student`: itself; the teacher and the
// counselor of its class; the leader of its academy; the whole-school roles.
bool covers(const Account& actor, const Account& student);

// Adds every account and every classmate to the server as a user that can log in.
void addTo(DevServer& server);

} // namespace DemoAccounts
