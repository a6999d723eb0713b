#pragma once
// The demo student's lessons as the demo school's lists hold them: only those that have begun by
// the clock (a lesson not yet begun is in no list and no count). Header only: the suites that
// include it link the devserver library.
//
//   DemoLessons::begun(demoDay, now).size()          // every list of the term so far
//   DemoLessons::begun(demoDay, now, now.date())     // today's
#include "devserver/DemoSchool.h"

#include <QDateTime>
#include <QList>

namespace DemoLessons {

// The demo student's lessons around the demo day `demoDay` begun by `now`; with `day`, only
// those of that day.
inline QList<DemoSchool::Lesson> begun(const QDate& demoDay, const QDateTime& now, const QDate& day = {})
{
    QList<DemoSchool::Lesson> out;
    for (const DemoSchool::Lesson& l : DemoSchool::studentLessons(demoDay)) {
        if (l.beginAt() <= now && (!day.isValid() || l.day == day)) out << l;
    }
    return out;
}

} // namespace DemoLessons
