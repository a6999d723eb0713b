#include "devserver/DemoSchool.h"

#include "devserver/DemoAccounts.h"

#include <algorithm>

namespace DemoSchool {

const QList<Student>& students()
{
    static const QList<Student> list = [] {
        const auto s = [](qint64 userId, qint64 stdId, const char* name, const char* code, qint64 classId, const char* tel) {
            return Student{userId, stdId, QString::fromUtf8(name), QString::fromLatin1(code), classId, QString::fromLatin1(tel)};
        };
        return QList<Student>{
            s(DemoAccounts::kStudent, DemoAccounts::kStudentRecordId, "李晓明", "2016010101", 301, "13871234567"),
            s(10002, 502, "张伟", "2016010106", 301, "13607091122"),
            s(10011, 511, "王雨桐", "2016010102", 301, "13800001011"),
            s(10012, 512, "张浩然", "2016010103", 301, ""),
            s(10013, 513, "刘思琪", "2016010104", 301, "13800001013"),
            s(10014, 514, "赵子轩", "2016010105", 301, "13800001014"),
            s(0, 521, "陈晨", "2016010201", 302, "13800002101"),
            s(0, 522, "吴昊", "2016010202", 302, "13800002102"),
            s(0, 523, "孙悦", "2016010203", 302, "13800002103"),
        };
    }();
    return list;
}

std::optional<Student> studentOfRecord(qint64 stdId)
{
    for (const Student& s : students()) {
        if (s.stdId == stdId) return s;
    }
    return std::nullopt;
}

std::optional<Student> studentOfUser(qint64 userId)
{
    if (userId == 0) return std::nullopt;
    for (const Student& s : students()) {
        if (s.userId == userId) return s;
    }
    return std::nullopt;
}

const QList<Staff>& staff()
{
    static const QList<Staff> list = [] {
        const auto s = [](qint64 userId, qint64 staffId, const char* name, const char* code, const char* tel) {
            return Staff{userId, staffId, QString::fromUtf8(name), QString::fromLatin1(code), QString::fromLatin1(tel)};
        };
        return QList<Staff>{
            s(DemoAccounts::kTeacher, DemoAccounts::kTeacherRecordId, "王芳", "T0001", "13900002001"),
            s(DemoAccounts::kCounselor, DemoAccounts::kCounselorRecordId, "陈建国", "C0001", "13900002002"),
            s(0, 612, "李娜", "T0012", ""),
            s(0, 613, "刘洋", "T0013", ""),
        };
    }();
    return list;
}

std::optional<Staff> staffOfRecord(qint64 staffId)
{
    for (const Staff& s : staff()) {
        if (s.staffId == staffId) return s;
    }
    return std::nullopt;
}

std::optional<Staff> staffOfUser(qint64 userId)
{
    if (userId == 0) return std::nullopt;
    for (const Staff& s : staff()) {
        if (s.userId == userId) return s;
    }
    return std::nullopt;
}

QString nameOfUser(qint64 userId)
{
    if (const auto s = studentOfUser(userId)) return s->name;
    if (const auto s = staffOfUser(userId)) return s->name;
    return {};
}

QString className(qint64 classId)
{
    switch (classId) {
    case 301: return QStringLiteral("软件1601");
    case 302: return QStringLiteral("软件1602");
    default: return {};
    }
}

QString portraitOf(qint64 userId) { return QStringLiteral("static/portrait/%1.png").arg(userId); }

QString portraitOfStudent(qint64 stdId)
{
    const auto s = studentOfRecord(stdId);
    if (s && s->userId != 0) return portraitOf(s->userId);
    return QStringLiteral("static/portrait/std%1.png").arg(stdId);
}

const QList<Course>& courses()
{
    static const QList<Course> list = [] {
        const auto c = [](qint64 id, const char* code, const char* name, qint64 staffId, qint64 addressId, const char* room,
                          const char* credit) {
            const auto teacher = staffOfRecord(staffId);
            return Course{id, QString::fromLatin1(code), QString::fromUtf8(name), staffId, teacher ? teacher->name : QString(),
                          addressId, QString::fromUtf8(room), QString::fromLatin1(credit)};
        };
        // The demo teacher 王芳 (601) teaches the class its mathematics and English.
        return QList<Course>{
            c(301, "MATH1001", "高等数学", 601, 1, "第一教学楼 1-203", "4.0"),
            c(302, "ENGL1001", "大学英语", 601, 1, "第一教学楼 1-305", "4.0"),
            c(303, "MATH1002", "线性代数", 601, 2, "第二教学楼 2-101", "3.0"),
            c(304, "COMP2001", "数据结构", 612, 2, "第二教学楼 2-204", "4.0"),
            c(305, "PHYS1001", "大学物理", 613, 1, "第一教学楼 1-108", "3.5"),
            c(306, "COMP1001", "程序设计基础", 612, 2, "第二教学楼 2-301", "3.0"),
        };
    }();
    return list;
}

const Course* course(qint64 courseId)
{
    const auto& all = courses();
    const auto it = std::find_if(all.begin(), all.end(), [courseId](const Course& c) { return c.id == courseId; });
    return it == all.end() ? nullptr : &*it;
}

QDateTime withinDay(const QDate& day, const QDateTime& t)
{
    const QDateTime first(day, QTime(0, 0, 0));
    const QDateTime last(day, QTime(23, 59, 59));
    return std::clamp(t, first, last);
}

QList<Lesson> studentLessons(const QDateTime& placedAt, const QDate& day)
{
    const QDate today = day.isValid() ? day : placedAt.date();
    const QDateTime now(today, placedAt.time());
    constexpr qint64 kLessonSecs = 100 * 60;
    const auto fixed = [](qint64 plan, qint64 courseId, const QDate& day, const QTime& begin) {
        return Lesson{plan, courseId, day, begin, begin.addSecs(kLessonSecs)};
    };
    // Placed around `now`, and kept within today even in the small hours and late at night.
    const auto around = [&](qint64 plan, qint64 courseId, qint64 secsFromNow) {
        const QDateTime begin = withinDay(today, now.addSecs(secsFromNow));
        return Lesson{plan, courseId, today, begin.time(), withinDay(today, begin.addSecs(kLessonSecs)).time()};
    };
    return {
        fixed(kStartSignPlan, 301, today, QTime(8, 0)),
        fixed(kEndSignPlan, 302, today, QTime(10, 0)),
        fixed(kClosedPlan, 303, today.addDays(-1), QTime(14, 0)),
        around(kLaterPlan, 304, 2 * 3600),
        around(kSignedPlan, 305, -3 * 3600),
        around(kChangedPlan, 306, -5 * 3600),
        fixed(kPastPlans + 0, 301, today.addDays(-14), QTime(8, 0)),
        fixed(kPastPlans + 1, 301, today.addDays(-7), QTime(8, 0)),
        fixed(kPastPlans + 2, 302, today.addDays(-7), QTime(10, 0)),
        fixed(kPastPlans + 3, 305, today.addDays(-7), QTime(14, 0)),
        fixed(kEnglishEarlyPlan, 302, today.addDays(-14), QTime(10, 0)),
    };
}

QTime pairBegin(int pair)
{
    static const QTime begins[] = {QTime(8, 0), QTime(10, 0), QTime(14, 0), QTime(16, 0), QTime(19, 0)};
    return begins[std::clamp(pair, 1, 5) - 1];
}

int pairOf(const QTime& t)
{
    int pair = 1;
    for (int p = 1; p <= 5; ++p) {
        if (pairBegin(p) <= t) pair = p;
    }
    return pair;
}

} // namespace DemoSchool
