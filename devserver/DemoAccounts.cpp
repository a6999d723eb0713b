#include "DemoAccounts.h"
#include "DevServer.h"

namespace DemoAccounts {

const QList<Account>& all()
{
    static const QList<Account> accounts = [] {
        const auto make = [](qint64 userId, const char* login, const char* email, Role role, const char* roleName,
                             qint64 recordId, qint64 academyId, qint64 classId, int entryYear) {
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
        };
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

std::optional<Account> find(qint64 userId)
{
    for (const Account& a : all()) {
        if (a.userId == userId) return a;
    }
    return std::nullopt;
}

QString password() { return QStringLiteral("123456"); }

bool covers(const Account& actor, const Account& student)
{
    if (!student.isStudent()) return false;
    switch (actor.role) {
    case Role::Student:
    case Role::NewStudent:
        return actor.userId == student.userId;
    case Role::Teacher:
    case Role::Counselor:
        return actor.classId != 0 && actor.classId == student.classId;
    case Role::AcademyLeader:
        return actor.academyId != 0 && actor.academyId == student.academyId;
    case Role::SchoolLeader:
    case Role::EnrollmentStaff:
        return true;
    }
    return false;
}

void addTo(DevServer& server)
{
    for (const Account& a : all()) {
        server.addUser({a.userId, kSchoolId, a.loginName, a.email, password(), a.isStudent() ? 1 : 2});
    }
}

} // namespace DemoAccounts
