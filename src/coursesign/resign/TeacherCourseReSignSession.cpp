/*
 * Reads the logged-in staff member and current term from the session and returns them as one
 * copied pair, or nothing if either is missing.
 */
#include "coursesign/resign/TeacherCourseReSignSession.h"

#include "session/service/WholeUserInfoService.h"

std::optional<TeacherCourseReSignSession::Who> TeacherCourseReSignSession::current()
{
    const auto& session = WholeUserInfoService::getInstance();
    const auto& staff = session.staffInfo();
    const auto& term = session.curTerm();
    // The order of the tests matters, as each pointer-like value is checked before it is read. A
    // term id of 0 counts as no term.
    if (!staff || !staff->staffId || !term || term->termId == 0) return std::nullopt;
    return Who{*staff->staffId, term->termId};
}
