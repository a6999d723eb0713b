#pragma once
// The demo student's lessons as the demo school's lists hold them: the register's lessons that
// seat him and have begun by the clock (a lesson not yet begun is in no list and no count).
// Header only: the suites that include it link the devserver library.
//
//   DemoLessons::begun(*register, now).size()          // every list of the term so far
//   DemoLessons::begun(*register, now, now.date())     // today's
#include "devserver/DemoAccounts.h"
#include "devserver/LessonRegister.h"

#include <QDateTime>
#include <QList>

namespace DemoLessons {

struct Begun {
    qint64 lessonId = 0;
    qint64 planId = 0;   // the demo student's plan in it
};

// The demo student's lessons of the register begun by `now`; with `day`, only those of that day.
inline QList<Begun> begun(const LessonRegister& reg, const QDateTime& now, const QDate& day = {})
{
    QList<Begun> out;
    for (const LessonRegister::TermLesson& l : reg.lessons()) {
        if (l.beginAt() > now || (day.isValid() && l.day != day)) continue;
        for (const LessonRegister::Seat& s : l.seats) {
            if (s.stdId == DemoAccounts::kStudentRecordId) out << Begun{l.id, s.planId};
        }
    }
    return out;
}

} // namespace DemoLessons
