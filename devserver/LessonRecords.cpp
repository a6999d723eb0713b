// The demo's own story on top of the term's days: seeded once, into the register's seats, so that
// every world that reads a lesson reads the same signs, states and evaluations.
#include "devserver/LessonRegister.h"

#include "devserver/DemoAccounts.h"

#include <algorithm>

void LessonRegister::seedDemoStudent()
{
    const auto at = [this](qint64 planId) -> std::pair<TermLesson*, Seat*> {
        const auto it = m_seats.constFind(planId);
        if (it == m_seats.constEnd()) return {nullptr, nullptr};
        TermLesson& l = m_lessons[it->first];
        return {&l, &l.seats[it->second]};
    };
    const auto minutes = [](int n) { return qint64(n) * 60; };

    // Today's five lessons at their pairs: 高等数学 (08:00) not signed; 大学英语 (10:00) with its
    // start sign made at 09:52 and the end sign still to make; 大学物理 (14:00) and 程序设计基础
    // (16:00) signed at both ends (no leave stands today: the student attends the afternoon, and a
    // request reads as away for its whole half day); 数据结构 (19:00) in the evening, nothing done
    // yet. Yesterday's lesson was never signed.
    if (auto [l, s] = at(DemoSchool::kEndSignPlan); s) s->firstSign = l->beginAt().addSecs(-minutes(8));
    const auto signedAtBothEnds = [&](qint64 plan, int beforeBegin, int beforeEnd) {
        if (auto [l, s] = at(plan); s) {
            s->firstSign = l->beginAt().addSecs(-minutes(beforeBegin));
            s->lastSign = l->endAt().addSecs(-minutes(beforeEnd));
        }
    };
    signedAtBothEnds(DemoSchool::kSignedPlan, 5, 4);
    signedAtBothEnds(DemoSchool::kAfternoonPlan, 3, 5);

    // Earlier lessons of the term the demo tells of: every lesson of the demo day's weekday of the
    // two weeks before (the term's other days the student signed by the rule of every day). The
    // morning a week ago and the afternoon two weeks ago (4) he was away on his agreed requests of
    // those half days: no sign here, their 请假 is read from those requests, agreed by the
    // counselor (LessonRegister::setLeaves). The English lesson of two weeks ago the student left
    // early.
    const struct {
        qint64 plan;
        qint64 status;
    } past[] = {{DemoSchool::kPastPlans + 0, 1},     {DemoSchool::kPastPlans + 1, 4},     {DemoSchool::kPastPlans + 2, 4},
                {DemoSchool::kPastPlans + 3, 0},     {DemoSchool::kMorePastPlans + 0, 2}, {DemoSchool::kMorePastPlans + 1, 1},
                {DemoSchool::kMorePastPlans + 2, 4}, {DemoSchool::kMorePastPlans + 3, 4}, {DemoSchool::kMorePastPlans + 4, 4}};
    for (const auto& p : past) {
        auto [l, s] = at(p.plan);
        if (!s) continue;   // in the term's first two weeks there are fewer
        if (p.status == 1) s->firstSign = l->beginAt().addSecs(-minutes(5));
        if (p.status == 2) s->firstSign = l->beginAt().addSecs(minutes(8));
        if (p.status == 1 || p.status == 2) s->lastSign = l->endAt().addSecs(-minutes(5));
    }
    if (auto [l, s] = at(DemoSchool::kEnglishEarlyPlan); s) s->firstSign = l->beginAt().addSecs(-minutes(4));
}

qint64 LessonRegister::demoDayKey(const TermLesson& l) const
{
    // The demo day's lessons keep the spread the walkthrough tells, which was made when the term
    // held only the demo day's weekday of the weeks before: numbered as they were then.
    constexpr int kDemoClassesWeeksHeld = 2;   // the demo student's seeded plans of the two weeks before
    constexpr int kOtherClassesWeeksHeld = 4;  // every other class's, of four weeks
    if (l.day != m_demoDay) return l.id;
    const QDate first = DemoSchool::currentTerm(m_demoDay).begin;
    int number = 1;
    for (int w = 1; w <= (l.demoClasses() ? kDemoClassesWeeksHeld : kOtherClassesWeeksHeld); ++w) {
        const QDate d = m_demoDay.addDays(-7 * w);
        if (d >= first && !DemoSchool::schoolClosed(d) && !DemoSchool::weekend(d)) ++number;
    }
    return l.id - l.number + number;
}

void LessonRegister::seedDemoDay()
{
    // The demo day as the walkthrough tells it: the demo student's plans seeded above and the
    // classmate's of the first lesson (never signed) keep what they hold; in each of the day's
    // lessons half the class signs (each sign from its moment on), some who signed on time never
    // making the end sign.
    QSet<qint64> own{DemoSchool::kStartSignPlan, DemoSchool::kEndSignPlan, DemoSchool::kSignedPlan, DemoSchool::kAfternoonPlan,
                     DemoSchool::kLaterPlan,     DemoSchool::kClassmatePlan};
    int spread = 0;
    for (int i : m_byDay.value(m_demoDay)) {
        TermLesson& l = m_lessons[i];
        if (!l.demoClasses()) continue;   // every other class signs by the rule of every day
        for (Seat& s : l.seats) {
            if (own.contains(s.planId)) continue;
            const qint64 status = (spread++) % 2;
            const DemoSchool::Signs signs =
                DemoSchool::studentSigns(s.stdId, demoDayKey(l), status, l.beginAt(), l.endAt(), s.stdId % 3 != 0);
            s.firstSign = signs.first;
            s.lastSign = signs.last;
        }
    }
}

void LessonRegister::seedEvaluations(TermLesson& l)
{
    // Classmates evaluate a lesson of the demo academy: some of those who attended it, of varied
    // levels and tags, from ten minutes after its end on; none the lesson that nobody rated.
    static const int kLevels[] = {5, 4, 4, 3, 5, 2, 4, 5, 1, 3};
    if (std::none_of(l.classIds.cbegin(), l.classIds.cend(), [this](qint64 c) { return m_evaluatedClasses.contains(c); })) return;
    const bool unrated = l.id == kUnratedLesson;
    const QDateTime opens = DemoSchool::evaluationOpens(l.endAt());
    QList<Seat*> attending;
    for (Seat& s : l.seats) {
        if (s.stdId != DemoAccounts::kStudentRecordId && attendedLocked(l, s)) attending << &s;
    }
    // The demo student's own: of the term's seeded days, today's 大学物理 and every other earlier
    // lesson the student attended, the first as the lesson opens (the walkthrough's afternoon is
    // evaluated by 16:00), the classmates' after it one every five minutes; a new day's are the
    // student's own to evaluate.
    Seat* own = nullptr;
    if (l.demoPlanId && !l.newDay) {
        for (Seat& s : l.seats) {
            if (s.planId != l.demoPlanId || !attendedLocked(l, s)) continue;
            const bool evaluated = l.day == m_demoDay ? l.demoPlanId == DemoSchool::kSignedPlan : (l.number % 2 == 1 && !unrated);
            if (evaluated) own = &s;
        }
    }
    if (own) own->evaluation = Evaluation{4, {1, 5}, opens, m_nextEvaluation++};
    const qint64 key = demoDayKey(l);
    const int wanted = l.demoPlanId ? 6 + int(key % 5) : 1 + int(key % 3);
    const int others = unrated ? 0 : std::min(wanted, int(attending.size()));
    const int first = own ? 1 : 0;
    for (int j = 0; j < others; ++j) {
        Evaluation e;
        e.level = kLevels[(key + j) % 10];
        e.tagIds = {qint64(j % 10) + 1};
        if (j % 2 == 0) e.tagIds << qint64((j + 4) % 10) + 1;
        if (j % 3 == 1) e.tagIds << qint64((j + 7) % 10) + 1;
        e.time = opens.addSecs(300 * (first + j));
        e.order = m_nextEvaluation++;
        attending.at(j)->evaluation = e;
    }
}
