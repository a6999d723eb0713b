/*
 * Places a term's lessons by teaching week and weekday, and counts from one dated lesson to the
 * week a given day falls in. The same test, fitsGrid, guards buildMatrix and referenceLesson, so a
 * lesson without a cell neither lengthens the term nor anchors the count.
 */
#include "campus/timetable/CurriculumWeeks.h"

#include "foundation/time/ServerTime.h"

namespace CurriculumWeeks {

bool fitsGrid(const CourseBO& lesson)
{
    // A missing number becomes 0, below every range, so a lesson that passes has all three numbers
    // set and buildMatrix may dereference them.
    const qint64 week = lesson.weekNumId.value_or(0);
    const qint64 day = lesson.weekId.value_or(0);
    const qint64 pair = lesson.dayNumId.value_or(0);
    return week >= 1 && week <= kMaxWeeks && day >= 1 && day <= kWeekdays && pair >= 1 && pair <= kPeriodPairs;
}

Matrix buildMatrix(const QList<CourseBO>& lessons)
{
    qint64 weeks = 0;
    for (const CourseBO& lesson : lessons) {
        if (fitsGrid(lesson)) weeks = qMax(weeks, *lesson.weekNumId);
    }
    // If the highest fitting week is 3, three weeks of seven days exist, even when only week 3 has
    // lessons.
    Matrix matrix(weeks, QList<QList<CourseBO>>(kWeekdays));
    for (const CourseBO& lesson : lessons) {
        if (!fitsGrid(lesson)) continue;
        matrix[*lesson.weekNumId - 1][*lesson.weekId - 1].append(lesson);
    }
    return matrix;
}

// The result points into the caller's list and holds only while that list lives unchanged.
const CourseBO* referenceLesson(const QList<CourseBO>& lessons)
{
    for (const CourseBO& lesson : lessons) {
        if (fitsGrid(lesson) && ServerTime::read(lesson.beginTime).isValid()) return &lesson;
    }
    return nullptr;
}

namespace {
QDate mondayOf(const QDate& date)
{
    return date.addDays(1 - date.dayOfWeek());
}
} // namespace

CurrentWeek currentWeek(const QDateTime& now, const CourseBO* reference, qint64 weekCount)
{
    CurrentWeek result;
    if (!reference || weekCount < 1) return result;
    const QDateTime begin = ServerTime::read(reference->beginTime);
    if (!begin.isValid() || !now.isValid()) return result;
    // Both ends are Mondays, so the division is exact, also for negative spans. From a Wednesday
    // in week 3 to the Monday 12 days later, the Mondays lie 14 days apart, giving week 5; the
    // bare 12 days would give 4.
    const qint64 weeksBetween = mondayOf(begin.date()).daysTo(mondayOf(now.date())) / 7;
    const qint64 week = reference->weekNumId.value_or(1) + weeksBetween;
    if (week > weekCount) {
        result.weekNo = weekCount;
        result.note = CurrentWeek::Note::Finished;
    } else if (week < 1) {
        result.weekNo = 1;
        result.note = CurrentWeek::Note::NotStarted;
    } else {
        result.weekNo = week;
    }
    return result;
}

qint64 calendarWeekday(const QDate& date)
{
    // Qt: 1 Monday .. 7 Sunday.
    return date.dayOfWeek() % 7 + 1;
}

int headerIndexOfCalendarWeekday(qint64 calendarWeekday)
{
    if (calendarWeekday == 1) return kWeekdays - 1;
    return int(calendarWeekday - 2);
}

} // namespace CurriculumWeeks
