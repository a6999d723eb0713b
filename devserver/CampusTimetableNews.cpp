// The development server's term timetable, generated in code, and the school news (see CampusRoutes.h).
#include "devserver/CampusRoutes.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/DemoSchool.h"
#include "devserver/LessonRegister.h"
#include "devserver/SchoolNews.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>

namespace CampusRoutes {

namespace {
const QString kCoursePrefix = QStringLiteral("velmora-webapp/app/service/stdCourseSignService/");
const QString kLessonTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// A whole JSON number; absent for a missing value, text or a fraction. toInteger() gives 0 for
// 2.5, so the comparison turns it away.
std::optional<qint64> timetableNumberParam(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble() || v.toDouble() != double(v.toInteger())) return std::nullopt;
    return v.toInteger();
}

struct DayLesson {
    qint64 courseId;
    QTime begin;
    QTime end;
};

// The student's lessons of one day of the term, as the register answers for any day: on a day it
// has reached, exactly the lessons it holds of the student's class (those the sign-in histories
// hold); on a day to come, those the week's pattern will make (none on a day the school is closed).
QList<DayLesson> lessonsOfDay(const LessonRegister& reg, const QDate& day)
{
    QList<DayLesson> out;
    for (const LessonRegister::TermLesson& l : reg.lessonsOf(DemoAccounts::kClassId, day)) out.append({l.courseId, l.begin, l.end});
    return out;
}

// The whole term of the demo student, in week order: week 1 is the term's first week.
QJsonArray termLessons(const LessonRegister& reg, const QDate& today, qint64 userId, qint64 termId, qint64 schoolId)
{
    QJsonArray list;
    const DemoSchool::Term term = DemoSchool::currentTerm(today);
    // A missing termId arrives here as 0. An id other than the current term's gives an empty list,
    // not a refusal.
    if (termId != term.id) return list;
    // Runs on through the whole term, so a lesson's number is its place in the list, and one
    // lesson more or less in an early week shifts the numbers after it.
    qint64 lessonId = 1;
    for (qint64 week = 1; week <= term.weeks(); ++week) {
        for (qint64 weekday = 1; weekday <= 7; ++weekday) {
            // Week 3, weekday 2 is 7 * 2 + 1 = 15 days after the term begins. For weekday 1 to be
            // a Monday, the term has to begin on one.
            const QDate day = term.begin.addDays(7 * (week - 1) + (weekday - 1));
            // Leaves the weekday loop, for a last week that the term's end cuts short.
            if (day > term.end) break;
            for (const DayLesson& l : lessonsOfDay(reg, day)) {
                // The register's lessons must name courses DemoSchool knows, as the course is read
                // straight away.
                const DemoSchool::Course* c = DemoSchool::course(l.courseId);
                list.append(QJsonObject{
                    {QStringLiteral("beginTime"), QDateTime(day, l.begin).toString(kLessonTimeFormat)},
                    {QStringLiteral("endTime"), QDateTime(day, l.end).toString(kLessonTimeFormat)},
                    {QStringLiteral("classroomName"), c->room},
                    {QStringLiteral("addressId"), c->addressId},
                    {QStringLiteral("courseCredit"), c->credit},
                    {QStringLiteral("courseId"), c->id},
                    {QStringLiteral("courseName"), c->name},
                    {QStringLiteral("courseType"), 1},
                    {QStringLiteral("classId"), DemoAccounts::kClassId},
                    {QStringLiteral("dayNumId"), DemoSchool::pairOf(l.begin)},
                    {QStringLiteral("schoolId"), schoolId},
                    {QStringLiteral("stdCourseNumId"), lessonId++},
                    {QStringLiteral("stdId"), userId},
                    {QStringLiteral("tchName"), c->teacher},
                    {QStringLiteral("termId"), termId},
                    {QStringLiteral("weekId"), weekday},
                    {QStringLiteral("weekNumId"), week},
                });
            }
        }
    }
    return list;
}

} // namespace

// Both timetable handlers hold the register, which keeps it alive with them, and answer for the
// session's own student: a differing stdId is refused. They keep no state of their own, so the
// current term follows the server's clock.
void installTimetableAndNews(DevServer& server)
{
    DevServer* srv = &server;
    // The lessons are the school's one register's.
    const std::shared_ptr<LessonRegister> reg = LessonRegister::of(server);
    server.setHandler(kCoursePrefix + QStringLiteral("getStdCourseTerm"), [srv, reg](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto stdId = timetableNumberParam(r.params, "stdId");
        const auto termId = timetableNumberParam(r.params, "termId");
        if (!stdId || *stdId != r.userId) return DevReply::failure(500, QStringLiteral("只能查看本人的课表"));
        const auto user = srv->user(r.userId);
        // Staff and unknown users are not students and get an empty list. `user` is read further
        // down behind this flag, so a missing user is not dereferenced.
        const bool student = user && user->userType == 1;
        const QJsonArray lessons =
            student ? termLessons(*reg, srv->clock().now().date(), r.userId, termId.value_or(0), user->schoolId)
                    : QJsonArray();
        return DevReply::success(QJsonObject{{QStringLiteral("stdCourseList"), lessons}});
    });
    server.setHandler(kCoursePrefix + QStringLiteral("getStdCourseWeek"), [srv, reg](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto stdId = timetableNumberParam(r.params, "stdId");
        const auto week = timetableNumberParam(r.params, "weekNumId");
        if (!stdId || *stdId != r.userId) return DevReply::failure(500, QStringLiteral("只能查看本人的课表"));
        // A missing week is refused, while one outside the term passes here and gets no rows
        // below.
        if (!week) return DevReply::failure(500, QStringLiteral("教学周不正确"));
        const auto user = srv->user(r.userId);
        const bool student = user && user->userType == 1;
        QJsonArray rows;
        const QDate today = srv->clock().now().date();
        // Brings the register up to today before lessons are read, so that days already past
        // answer with the lessons it holds rather than with the pattern.
        reg->reach(today);
        const DemoSchool::Term term = DemoSchool::currentTerm(today);
        if (student && *week >= 1 && *week <= term.weeks()) {
            const QDate monday = term.begin.addDays(7 * (*week - 1));
            // One row for each value of pairOf() from 1 to 5, with the columns week1 to week7 for
            // the weekdays. A lesson lands in the row its begin time maps to; with another value
            // it would appear in no row.
            for (qint64 pair = 1; pair <= 5; ++pair) {
                QJsonObject row{{QStringLiteral("dayNumId"), QString::number(pair)}};
                for (qint64 day = 1; day <= 7; ++day) {
                    QStringList texts;
                    for (const DayLesson& l : lessonsOfDay(*reg, monday.addDays(day - 1))) {
                        if (DemoSchool::pairOf(l.begin) != pair) continue;
                        const DemoSchool::Course* c = DemoSchool::course(l.courseId);
                        texts << c->name + QLatin1Char(' ') + c->room;
                    }
                    // Two lessons in one cell are joined into one text; a free cell still gets its
                    // key, with an empty string.
                    row.insert(QStringLiteral("week%1").arg(day), texts.join(QStringLiteral("、")));
                }
                rows.append(row);
            }
        }
        return DevReply::success(QJsonObject{{QStringLiteral("stdCourseList"), rows}});
    });

    // The school news, from the school's calendar.
    SchoolNews::installNews(server);
}

} // namespace CampusRoutes
