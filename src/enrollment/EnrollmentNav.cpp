/*
 * Turns a screen away when the optional student id is absent; an id of 0 counts as present.
 */
#include "enrollment/EnrollmentNav.h"

#include "foundation/ui/ScreenLeave.h"

namespace EnrollmentNav {

bool refuseWithoutStudent(UIViewController* screen, const std::optional<qint64>& stdId)
{
    if (stdId) return false;
    ScreenLeave::alertThenLeave(kNewStudentsOnly, screen);
    return true;
}

} // namespace EnrollmentNav
