#include "devserver/DemoSchool.h"

#include "devserver/DemoAccounts.h"

#include <algorithm>

namespace DemoSchool {

Window startSignWindow(const QDateTime& lessonBegin)
{
    return {lessonBegin.addSecs(-15 * 60), lessonBegin.addSecs(15 * 60)};
}

Window endSignWindow(const QDateTime& lessonEnd)
{
    return {lessonEnd.addSecs(-10 * 60), lessonEnd.addSecs(15 * 60)};
}

QList<Lesson> studentLessons(const QDate& today)
{
    const auto at = [](qint64 plan, qint64 courseId, const QDate& day, int pair) {
        return Lesson{plan, courseId, day, pairBegin(pair), pairEnd(pair)};
    };
    return {
        at(kStartSignPlan, 301, today, 1),
        at(kEndSignPlan, 302, today, 2),
        at(kSignedPlan, 305, today, 3),
        at(kChangedPlan, 306, today, 4),
        at(kLaterPlan, 304, today, 5),
        at(kClosedPlan, 303, today.addDays(-1), 3),
        at(kPastPlans + 0, 301, today.addDays(-14), 1),
        at(kPastPlans + 1, 301, today.addDays(-7), 1),
        at(kPastPlans + 2, 302, today.addDays(-7), 2),
        at(kPastPlans + 3, 305, today.addDays(-7), 3),
        at(kEnglishEarlyPlan, 302, today.addDays(-14), 2),
    };
}

QTime pairBegin(int pair)
{
    static const QTime begins[] = {QTime(8, 0), QTime(10, 0), QTime(14, 0), QTime(16, 0), QTime(19, 0)};
    return begins[std::clamp(pair, 1, 5) - 1];
}

QTime pairEnd(int pair) { return pairBegin(pair).addSecs(100 * 60); }

int pairOf(const QTime& t)
{
    int pair = 1;
    for (int p = 1; p <= 5; ++p) {
        if (pairBegin(p) <= t) pair = p;
    }
    return pair;
}

QTime schoolHoursBegin() { return QTime(8, 0); }
QTime schoolHoursEnd() { return QTime(21, 0); }
QTime nightCheckBegin() { return QTime(21, 30); }
QTime nightCheckEnd() { return QTime(22, 30); }

namespace {
// The first Monday of September of `year`, when a school year's first term begins.
QDate firstTermBegin(int year)
{
    QDate d(year, 9, 1);
    while (d.dayOfWeek() != 1) d = d.addDays(1);
    return d;
}

// The Monday of the week holding 20 February of `year`, when the second term begins.
QDate secondTermBegin(int year)
{
    const QDate d(year, 2, 20);
    return d.addDays(1 - d.dayOfWeek());
}

Term termHolding(const QDate& day, qint64 id)
{
    // The school year that began in September of `first`.
    const int first = day >= firstTermBegin(day.year()) ? day.year() : day.year() - 1;
    const QString year = QStringLiteral("%1-%2学年").arg(first).arg(first + 1);
    const QDate second = secondTermBegin(first + 1);
    if (day < second) return {id, year + QStringLiteral("第一学期"), firstTermBegin(first), second.addDays(-1)};
    return {id, year + QStringLiteral("第二学期"), second, firstTermBegin(first + 1).addDays(-1)};
}
} // namespace

Term currentTerm(const QDate& today) { return termHolding(today, kTermId); }

Term nextTerm(const QDate& today) { return termHolding(currentTerm(today).end.addDays(1), kTermId + 1); }

QJsonObject termRecord(const Term& term)
{
    return QJsonObject{{QStringLiteral("schoolId"), DemoAccounts::kSchoolId},
                       {QStringLiteral("termId"), term.id},
                       {QStringLiteral("termName"), term.name},
                       {QStringLiteral("beginTime"), QDateTime(term.begin, QTime(0, 0)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                       {QStringLiteral("endTime"), QDateTime(term.end, QTime(23, 59, 59)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}};
}

QJsonObject withCurrentTerm(QJsonObject userWholeInfo, const QDate& today)
{
    userWholeInfo.insert(QStringLiteral("curTerm"), termRecord(currentTerm(today)));
    return userWholeInfo;
}

} // namespace DemoSchool
