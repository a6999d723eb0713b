#include "devserver/DemoSchool.h"

#include "devserver/DemoAccounts.h"

#include <algorithm>

namespace DemoSchool {

Window startSignWindow(const QDateTime& lessonBegin)
{
    return {lessonBegin.addSecs(-kStartSignBefore), lessonBegin.addSecs(kStartSignAfter)};
}

Window endSignWindow(const QDateTime& lessonEnd)
{
    return {lessonEnd.addSecs(-kEndSignBefore), lessonEnd.addSecs(kEndSignAfter)};
}

const QList<WeeklyLesson>& studentWeek()
{
    static const QList<WeeklyLesson> week = {
        {0, 1, 301}, {0, 2, 302}, {0, 3, 305}, {0, 4, 306}, {0, 5, 304},   // the demo day's weekday
        {1, 1, 301}, {1, 3, 305},                                          // the school days after it
        {2, 2, 302}, {2, 4, 306},
        {3, 1, 301}, {3, 5, 304},
        {4, 3, 303},                                                       // the school day before it
    };
    return week;
}

bool weekend(const QDate& day) { return day.dayOfWeek() >= 6; }

int demoWeekday(const QDate& today) { return weekend(today) ? 1 : today.dayOfWeek(); }

QList<WeeklyLesson> studentWeekOn(const QDate& day, const QDate& today)
{
    QList<WeeklyLesson> out;
    if (!day.isValid() || !today.isValid()) return out;
    // The demo day holds its five whatever its weekday; any other weekend day none. The school
    // days count from the demo day's weekday (Monday for a demo day on a weekend), Monday to Friday.
    if (day != today && weekend(day)) return out;
    const int after = day == today ? 0 : (day.dayOfWeek() - demoWeekday(today) + 5) % 5;
    for (const WeeklyLesson& w : studentWeek()) {
        if (w.daysAfterDemoDay == after) out << w;
    }
    std::sort(out.begin(), out.end(), [](const WeeklyLesson& a, const WeeklyLesson& b) { return a.pair < b.pair; });
    return out;
}

QDate schoolDayBefore(const QDate& today)
{
    if (!today.isValid()) return {};
    QDate d = today.addDays(-1);
    while (weekend(d)) d = d.addDays(-1);
    return d;
}

int signState(const QDateTime& firstSign, const QDateTime& lastSign, const QDateTime& lessonBegin,
              const QDateTime& lessonEnd, const QDateTime& now)
{
    const bool first = firstSign.isValid() && firstSign <= now;
    const bool last = lastSign.isValid() && lastSign <= now;
    if (!first && !last) return 0;
    if (!first) return 2;
    const int arrived = firstSign <= lessonBegin ? 1 : 2;
    if (last) return arrived;
    return now > endSignWindow(lessonEnd).end ? 3 : arrived;
}

namespace {
// A moment within [from, to] (milliseconds since the epoch), spread per student and lesson: the
// same at every start of the server, different from one classmate to the next. The term's seats
// are many: the arithmetic stays in numbers, and only the moment made is a local time.
quint64 spread(qint64 stdId, qint64 lessonId, int salt)
{
    quint64 x = quint64(stdId) * 0x9E3779B97F4A7C15ull ^ (quint64(lessonId) * 31 + quint64(salt)) * 0xC2B2AE3D27D4EB4Full;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    return x;
}

QDateTime spreadMoment(qint64 stdId, qint64 lessonId, int salt, qint64 from, qint64 to)
{
    const quint64 x = spread(stdId, lessonId, salt);
    const qint64 span = (to - from) / 1000;
    return QDateTime::fromMSecsSinceEpoch(span > 0 ? from + qint64(x % quint64(span + 1)) * 1000 : from);
}
} // namespace

Signs studentSigns(qint64 stdId, qint64 lessonId, qint64 status, const QDateTime& begin, const QDateTime& end, bool endSigned)
{
    // The windows of startSignWindow and endSignWindow, in milliseconds.
    const qint64 b = begin.toMSecsSinceEpoch();
    const qint64 e = end.toMSecsSinceEpoch();
    constexpr qint64 second = 1000;
    constexpr qint64 minute = 60 * second;
    Signs signs;
    if (status == 1 || status == 3) signs.first = spreadMoment(stdId, lessonId, 1, b - kStartSignBefore * second, b - 30 * second);
    if (status == 2) signs.first = spreadMoment(stdId, lessonId, 2, b + minute, b + kStartSignAfter * second);
    if ((status == 1 || status == 2) && endSigned) signs.last = spreadMoment(stdId, lessonId, 3, e - kEndSignBefore * second, e + kEndSignAfter * second);
    return signs;
}

Signs classmateSigns(qint64 stdId, int place, qint64 lessonId, int number, qint64 courseId, const QDateTime& begin, const QDateTime& end)
{
    // A class's students take the five kinds in turn, from a place the lesson gives. The demo
    // classes' courses meet two or three times a week, so the lesson's number and course vary it
    // from week to week (and the walkthrough's figures were told so); every other major holds a
    // lesson of each of its courses every school day, and a turn by the number came round every
    // week, the same figures on each weekday: their lessons draw a place of their own. Their
    // students take the kinds by their places in their classes: a major's few students are then
    // not spread evenly over the five kinds, so the day's draw shows in its figures. (By record
    // id, as the demo classes' students take them, the intake's ids run on from class to class:
    // 2026级's figures hardly moved with the draw, the same on 12-08 and 12-15.)
    const bool demo = demoClassLesson(lessonId);
    const qint64 turn = demo ? number + courseId : qint64(spread(0, lessonId, 0) % 5);
    const qint64 kind = ((demo ? stdId : place) + turn) % 5;   // 0 not at all, 1 and 4 on time, 2 late, 3 no end sign
    return studentSigns(stdId, lessonId, kind == 4 ? 1 : kind, begin, end);
}

QList<StudentLesson> studentLessons(const QDate& today)
{
    // The plan of each lesson the sign world holds, by the day it falls on and its course; its
    // hours are those of the week.
    static const struct {
        int daysAgo;
        qint64 courseId;
        qint64 planId;
    } plans[] = {
        {0, 301, kStartSignPlan}, {0, 302, kEndSignPlan}, {0, 305, kSignedPlan}, {0, 306, kAfternoonPlan},
        {0, 304, kLaterPlan},     {-1, 303, kClosedPlan},
        {7, 301, kPastPlans + 1}, {7, 302, kPastPlans + 2}, {7, 305, kPastPlans + 3}, {7, 306, kMorePastPlans + 0},
        {7, 304, kMorePastPlans + 1},
        {14, 301, kPastPlans + 0}, {14, 302, kEnglishEarlyPlan}, {14, 305, kMorePastPlans + 2},
        {14, 306, kMorePastPlans + 3}, {14, 304, kMorePastPlans + 4},
    };
    QList<StudentLesson> out;
    const QDate termBegin = currentTerm(today).begin;
    // The weeks before: the day of the demo day's pattern (its weekday, Monday for a demo day on
    // a weekend) one and two school weeks back, a week whose day the school closed passed over,
    // so that the demo student's past lessons, and the requests and notices about them, stand
    // whatever the date of the demo day.
    const QDate patternDay = weekend(today) ? today.addDays(1 - today.dayOfWeek()) : today;
    QList<QDate> weeksBack;
    for (int w = 1; weeksBack.size() < 2 && w <= 6; ++w) {
        const QDate d = patternDay.addDays(-7 * w);
        if (!schoolClosed(d)) weeksBack << d;
    }
    for (const auto& p : plans) {
        // -1: the school day before the demo day (yesterday, or Friday after a weekend).
        QDate day = p.daysAgo < 0 ? schoolDayBefore(today) : today;
        if (p.daysAgo > 0) {
            const qsizetype back = p.daysAgo / 7 - 1;
            if (back >= weeksBack.size()) continue;
            day = weeksBack.at(back);
        }
        if (day < termBegin || (day != today && schoolClosed(day))) continue;
        for (const WeeklyLesson& w : studentWeekOn(day, today)) {
            if (w.courseId == p.courseId) out << StudentLesson{p.planId, p.courseId, day, pairBegin(w.pair), pairEnd(w.pair)};
        }
    }
    return out;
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

bool schoolClosed(const QDate& day)
{
    // The days the holiday notices of the calendar give (by month and day, first and last).
    static const struct {
        int fromMonth, fromDay, toMonth, toDay;
    } kDaysOff[] = {{10, 1, 10, 7}, {12, 31, 12, 31}, {1, 1, 1, 2}, {4, 4, 4, 6}, {5, 1, 5, 5}};
    return std::any_of(std::begin(kDaysOff), std::end(kDaysOff), [&day](const auto& h) {
        return QDate(day.year(), h.fromMonth, h.fromDay) <= day && day <= QDate(day.year(), h.toMonth, h.toDay);
    });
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

QList<qint64> gradesHeld(qint64 schoolYear) { return {schoolYear - 3, schoolYear - 2, schoolYear - 1, schoolYear}; }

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

QList<NightLeave> nightLeaves(const QDate& demoDay)
{
    // By days before the demo day: filed at noon two days before the night, agreed that
    // afternoon; away from the evening to the next morning, back before the first lesson.
    static const struct {
        qint64 stdId;
        int daysBefore;
        qint64 type;
        const char* reason;
        QTime begin;
        QTime end;
    } nights[] = {
        {DemoAccounts::kStudentRecordId, 3, 1, "家人来汉探望，外宿一晚", QTime(20, 50), QTime(7, 30)},
        {523, 3, 2, "发烧，回家休养一晚", QTime(19, 0), QTime(7, 40)},                // 孙悦, 软件2302
        {103041, 5, 1, "参加表姐婚礼，当晚留宿家中", QTime(18, 30), QTime(7, 40)},   // of 计科2302
    };
    QList<NightLeave> out;
    for (const auto& n : nights) {
        const QDate night = demoDay.addDays(-n.daysBefore);
        out << NightLeave{n.stdId,
                          n.type,
                          QString::fromUtf8(n.reason),
                          QDateTime(night.addDays(-2), QTime(12, 20)),
                          QDateTime(night.addDays(-2), QTime(16, 5)),
                          QDateTime(night, n.begin),
                          QDateTime(night.addDays(1), n.end)};
    }
    return out;
}

QList<AgreedLeave> studentHalfDayLeaves(const QDate& demoDay)
{
    // By days before the demo day, at the hours the requests give: the morning a week ago, agreed
    // the evening before; the afternoon two weeks ago, filed four days ahead.
    const auto at = [&demoDay](int daysBefore, const QTime& t) { return QDateTime(demoDay.addDays(-daysBefore), t); };
    const qint64 me = DemoAccounts::kStudentRecordId;
    return {{me, 2, QStringLiteral("牙科复诊，上午拔智齿"), at(8, QTime(19, 40)), at(8, QTime(21, 10)), at(7, QTime(7, 50)),
             at(7, QTime(11, 50))},
            {me, 1, QStringLiteral("去火车站接来校探望的父母"), at(18, QTime(21, 3)), at(17, QTime(9, 30)), at(14, QTime(13, 50)),
             at(14, QTime(20, 50))}};
}

LeaveGiven leaveGiven(qint64 classId, const QDateTime& agreed, const QString& fixtureDir)
{
    LeaveGiven given;
    if (const std::optional<Staff> counselor = counselorOf(classId, fixtureDir)) {
        given.userId = counselor->userId;
        given.staffId = counselor->staffId;
    }
    given.at = agreed;
    return given;
}

} // namespace DemoSchool
