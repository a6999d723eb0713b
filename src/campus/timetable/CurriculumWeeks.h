#pragma once
// The week arithmetic of the term timetable, apart from its screen: which lessons fit the grid,
// the lessons by teaching week and weekday, and the teaching week today falls in.
#include "campus/timetable/TimetableModels.h"

#include <QDateTime>
#include <QList>

namespace CurriculumWeeks {

inline constexpr int kWeekdays = 7;
inline constexpr int kPeriodPairs = 5;
// No term has more teaching weeks than a year has calendar weeks; a higher number is a bad entry
// that would otherwise fill the chooser with thousands of empty weeks.
inline constexpr qint64 kMaxWeeks = 53;

// [teaching week - 1][weekday - 1] -> the lessons in the server's order.
using Matrix = QList<QList<QList<CourseBO>>>;

// Whether the lesson has a place in the grid: week 1 to 53, weekday 1 to 7, period pair 1 to 5.
bool fitsGrid(const CourseBO& lesson);
// Weeks 1 to the highest week of the lessons that fit, every one present (also without lessons).
Matrix buildMatrix(const QList<CourseBO>& lessons);
// The first lesson that fits and whose begin time reads (foundation/time/ServerTime.h); nullptr when there is none.
const CourseBO* referenceLesson(const QList<CourseBO>& lessons);

struct CurrentWeek {
    enum class Note { None, Finished, NotStarted };
    qint64 weekNo = 1;    // always 1 .. weekCount (1 when weekCount is 0)
    Note note = Note::None;
};
// The teaching week of `now`: the whole weeks between the Monday of the reference lesson's
// begin date and the Monday of today, added to the lesson's week. Weeks begin on Monday, as the
// grid does, whatever the region's first weekday, and the count runs across the year's end.
// Past the last week: the last, Finished; before week 1: week 1, NotStarted. Without a
// reference (nullptr): week 1 without a note.
CurrentWeek currentWeek(const QDateTime& now, const CourseBO* reference, qint64 weekCount);

// The weekday as the calendar numbers it: 1 Sunday, 2 Monday .. 7 Saturday.
qint64 calendarWeekday(const QDate& date);
// The header column of a calendar weekday: Monday 0 .. Saturday 5, Sunday 6.
int headerIndexOfCalendarWeekday(qint64 calendarWeekday);

} // namespace CurriculumWeeks
