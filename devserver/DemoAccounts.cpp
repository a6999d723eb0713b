/*
 * Builds the demo's fixed accounts, finds them by user id and decides which student another
 * account may see. Both lists are built once, on first use, and handed out by reference for the
 * rest of the run. find() and addTo() walk the same two lists, so each user that addTo() registers
 * is one find() knows. covers() compares two accounts rather than ids, so a caller looks both up
 * first.
 */
#include "DemoAccounts.h"
#include "DevServer.h"

namespace DemoAccounts {

namespace {
// Takes its fields by position: recordId, academyId and classId are all qint64, so swapped
// arguments would still compile. 0 stands for no academy, class or entry year.
Account make(qint64 userId, const char* login, const char* email, Role role, const char* roleName, qint64 recordId, qint64 academyId,
             qint64 classId, int entryYear)
{
    Account a;
    a.userId = userId;
    a.loginName = QString::fromUtf8(login);
    a.email = QString::fromUtf8(email);
    a.role = role;
    a.roleName = QString::fromUtf8(roleName);
    a.recordId = recordId;
    a.academyId = academyId;
    a.classId = classId;
    a.entryYear = entryYear;
    return a;
}
} // namespace

const QList<Account>& all()
{
    static const QList<Account> accounts = [] {
        return QList<Account>{
            make(kStudent, "2023010101", "lixiaoming@example.edu.cn", Role::Student, "student", kStudentRecordId, kAcademyId, kClassId, 2023),
            make(kNewStudent, "2026010001", "lizihan@example.edu.cn", Role::NewStudent, "new student", kNewStudentRecordId, kAcademyId, 0, 2026),
            make(kTeacher, "T0001", "wangfang@example.edu.cn", Role::Teacher, "teacher", kTeacherRecordId, kAcademyId, kClassId, 0),
            make(kCounselor, "C0001", "chenjianguo@example.edu.cn", Role::Counselor, "counselor", kCounselorRecordId, kAcademyId, kClassId, 0),
            make(kAcademyLeader, "A0001", "liuzhiqiang@example.edu.cn", Role::AcademyLeader, "academy leader", kAcademyLeaderRecordId, kAcademyId, 0, 0),
            make(kSchoolLeader, "S0001", "zhaoguohua@example.edu.cn", Role::SchoolLeader, "school leader", kSchoolLeaderRecordId, 0, 0, 0),
            make(kEnrollmentStaff, "Z0001", "sunli@example.edu.cn", Role::EnrollmentStaff, "enrollment staff", kEnrollmentStaffRecordId, 0, 0, 0),
        };
    }();
    return accounts;
}

const QList<Account>& classmates()
{
    // The school's records of these students (DemoSchool::students) give the same user and
    // record ids and student numbers.
    static const QList<Account> accounts{
        make(10011, "2023010102", "", Role::Student, "student", 511, kAcademyId, kClassId, 2023),
        make(10012, "2023010103", "", Role::Student, "student", 512, kAcademyId, kClassId, 2023),
        make(10013, "2023010104", "", Role::Student, "student", 513, kAcademyId, kClassId, 2023),
        make(10014, "2023010105", "", Role::Student, "student", 514, kAcademyId, kClassId, 2023),
    };
    return accounts;
}

// Returns a copy, or nullopt for an unknown id; check it before dereferencing.
std::optional<Account> find(qint64 userId)
{
    for (const QList<Account>* list : {&all(), &classmates()}) {
        for (const Account& a : *list) {
            if (a.userId == userId) return a;
        }
    }
    return std::nullopt;
}

QString password() { return QStringLiteral("123456"); }

bool covers(const Account& actor, const Account& student)
{
    // Only students can be covered, so a staff account does not even cover itself.
    if (!student.isStudent()) return false;
    switch (actor.role) {
    case Role::Student:
    case Role::NewStudent:
        return actor.userId == student.userId;
    case Role::Teacher:
    case Role::Counselor:
        // The test against 0 keeps "no class" from matching "no class": the new student's classId
        // is 0, and a counselor without a class would otherwise cover him.
        return actor.classId != 0 && actor.classId == student.classId;
    case Role::AcademyLeader:
        return actor.academyId != 0 && actor.academyId == student.academyId;
    case Role::SchoolLeader:
    case Role::EnrollmentStaff:
        return true;
    }
    // Every Role returns above; this refuses a value outside the enum.
    return false;
}

void addTo(DevServer& server)
{
    for (const QList<Account>* list : {&all(), &classmates()}) {
        // The last field is 1 for students, new students included, and 2 for staff.
        for (const Account& a : *list) server.addUser({a.userId, kSchoolId, a.loginName, a.email, password(), a.isStudent() ? 1 : 2});
    }
}

} // namespace DemoAccounts
