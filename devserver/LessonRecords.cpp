// What happened in the term's lessons before the demo began: seeded once, into the register's
// seats, so that every world that reads a lesson reads the same signs, states and evaluations.
#include "devserver/LessonRegister.h"

#include "devserver/CourseSignParts.h"
#include "devserver/DemoAccounts.h"

#include <algorithm>

void LessonRegister::seedRecords()
{
    for (const DemoSchool::SchoolClass& c : DemoSchool::classes(m_fixtureDir)) {
        if (c.academyId == DemoAccounts::kAcademyId) m_evaluatedClasses << c.classId;
    }
    seedDemoStudent();
    seedDemoClasses();
    seedOtherClasses();
    for (Lesson& l : m_lessons) seedEvaluations(l);
}

void LessonRegister::seedState(const Lesson& l, Seat& s, qint64 status) const
{
    // A state that only a person gives: leave, recorded with who gave it and when
    // (DemoSchool::leaveGiven). Every other seeded state is the one the signs give.
    if (status != 4) return;
    const DemoSchool::LeaveGiven given = DemoSchool::leaveGiven(s.classId, s.stdId, l.beginAt(), m_demoDay, m_fixtureDir);
    s.setState = 4;
    s.stateBy = given.userId;
    s.stateByStaff = given.staffId;
    s.stateAt = given.at;
}

void LessonRegister::seedDemoStudent()
{
    const auto at = [this](qint64 planId) -> std::pair<Lesson*, Seat*> {
        const auto it = m_seats.constFind(planId);
        if (it == m_seats.constEnd()) return {nullptr, nullptr};
        Lesson& l = m_lessons[it->first];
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

    // Earlier lessons of the term, for the history: every lesson of the demo day's weekday of the
    // two weeks before. The counselor gave leave for the morning a week ago and the afternoon two
    // weeks ago, on the student's agreed requests of those half days; the English lesson of two
    // weeks ago the student left early.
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
        seedState(*l, *s, p.status);
    }
    if (auto [l, s] = at(DemoSchool::kEnglishEarlyPlan); s) s->firstSign = l->beginAt().addSecs(-minutes(4));
}

void LessonRegister::seedDemoClasses()
{
    // The plans seeded above (and the classmate's of today's first lesson, never signed) keep
    // what they hold; every other seat of the demo classes' lessons spreads over the states: all
    // five in past lessons, in each of today's half the class signs (each sign from its moment
    // on). Some who signed on time never made the end sign.
    QSet<qint64> own{DemoSchool::kStartSignPlan, DemoSchool::kEndSignPlan, DemoSchool::kSignedPlan, DemoSchool::kAfternoonPlan,
                     DemoSchool::kLaterPlan,     DemoSchool::kClosedPlan,  DemoSchool::kEnglishEarlyPlan, 9101};
    for (int i = 0; i < 4; ++i) own << DemoSchool::kPastPlans + i;
    for (int i = 0; i < 5; ++i) own << DemoSchool::kMorePastPlans + i;
    int spread = 0;
    for (Lesson& l : m_lessons) {
        if (!l.demoClasses() || l.newDay) continue;
        const bool past = l.day < m_demoDay;
        for (Seat& s : l.seats) {
            if (own.contains(s.planId)) continue;
            const qint64 status = past ? (spread++) % 5 : (spread++) % 2;
            const courseparts::ClassmateSigns signs =
                courseparts::classmateSigns(s.stdId, l.id, status, l.beginAt(), l.endAt(), status == 2 || s.stdId % 3 != 0);
            s.firstSign = signs.first;
            s.lastSign = signs.last;
            seedState(l, s, status);
        }
    }
}

void LessonRegister::seedOtherClasses()
{
    // Every other class's lessons of its two courses: the states go round 0-4 across weeks,
    // courses, students and classes, so that every state shows at every level of the reports.
    QHash<qint64, QList<int>> lessonsOf;
    for (int i = 0; i < m_lessons.size(); ++i) {
        const Lesson& l = m_lessons.at(i);
        if (l.demoClasses() || l.newDay) continue;
        for (qint64 classId : l.classIds) lessonsOf[classId] << i;
    }
    const QList<DemoSchool::SchoolClass> classes = DemoSchool::classes(m_fixtureDir);
    for (int ci = 0; ci < classes.size(); ++ci) {
        const qint64 classId = classes.at(ci).classId;
        const QList<DemoSchool::Student> roster = DemoSchool::roster(classId, m_fixtureDir);
        const QList<qint64> courses = DemoSchool::classCourses(classId, m_fixtureDir);
        for (int k = 0; k < roster.size(); ++k) {
            const qint64 stdId = roster.at(k).stdId;
            for (int i : lessonsOf.value(classId)) {
                Lesson& l = m_lessons[i];
                const auto seat = std::find_if(l.seats.begin(), l.seats.end(), [&](const Seat& s) { return s.stdId == stdId; });
                if (seat == l.seats.end()) continue;
                const int c = int(courses.indexOf(l.courseId));
                const qint64 status = (l.week + 2 * c + k + ci) % 5;
                const courseparts::ClassmateSigns signs = courseparts::classmateSigns(stdId, l.id, status, l.beginAt(), l.endAt());
                seat->firstSign = signs.first;
                seat->lastSign = signs.last;
                seedState(l, *seat, status);
            }
        }
    }
}

void LessonRegister::seedEvaluations(Lesson& l)
{
    // Classmates evaluate a lesson of the demo academy: some of those who attended it, of varied
    // levels and tags, from ten minutes after its end on; none the lesson that nobody rated.
    static const int kLevels[] = {5, 4, 4, 3, 5, 2, 4, 5, 1, 3};
    if (std::none_of(l.classIds.cbegin(), l.classIds.cend(), [this](qint64 c) { return m_evaluatedClasses.contains(c); })) return;
    const bool unrated = l.id == kUnratedLesson;
    const QDateTime opens = DemoSchool::evaluationOpens(l.endAt());
    QList<Seat*> attending;
    for (Seat& s : l.seats) {
        if (s.stdId != DemoAccounts::kStudentRecordId && s.attended()) attending << &s;
    }
    const int wanted = l.demoPlanId ? 6 + int(l.id % 5) : 1 + int(l.id % 3);
    const int others = unrated ? 0 : std::min(wanted, int(attending.size()));
    // The demo student's own (of the term's seeded days: today's 大学物理 and every other earlier
    // lesson he attended) comes first, as the evaluations open, and the classmates' follow it
    // one every five minutes: so a clock standing just after the opening already reads his, as
    // the walkthrough has him evaluated, and no two evaluations share a minute. A new day's are
    // the student's own to evaluate.
    Seat* own = nullptr;
    if (l.demoPlanId && !l.newDay) {
        for (Seat& s : l.seats) {
            if (s.planId != l.demoPlanId || !s.attended()) continue;
            const bool evaluated = l.day == m_demoDay ? l.demoPlanId == DemoSchool::kSignedPlan : (l.number % 2 == 1 && !unrated);
            if (evaluated) own = &s;
        }
    }
    if (own) own->evaluation = Evaluation{4, {1, 5}, opens, m_nextEvaluation++};
    const int first = own ? 1 : 0;
    for (int j = 0; j < others; ++j) {
        Evaluation e;
        e.level = kLevels[(l.id + j) % 10];
        e.tagIds = {qint64(j % 10) + 1};
        if (j % 2 == 0) e.tagIds << qint64((j + 4) % 10) + 1;
        if (j % 3 == 1) e.tagIds << qint64((j + 7) % 10) + 1;
        e.time = opens.addSecs(300 * (first + j));
        e.order = m_nextEvaluation++;
        attending.at(j)->evaluation = e;
    }
}
