#include "devserver/DemoSchool.h"

#include <algorithm>

namespace DemoSchool {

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
