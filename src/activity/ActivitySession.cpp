/*
 * Reads the student, user and term ids from the shared user info at each call and keeps no copy,
 * so a change of session shows in the next request.
 */
#include "activity/ActivitySession.h"

#include "session/service/WholeUserInfoService.h"

namespace ActivitySession {

std::optional<qint64> stdId()
{
    const auto& student = WholeUserInfoService::getInstance().studentInfo();
    // The student record is tested before its id, since either may be missing.
    if (!student || !student->stdId) return std::nullopt;
    return *student->stdId;
}

std::optional<qint64> userId()
{
    const qint64 userId = WholeUserInfoService::getInstance().curUserId();
    // An id of 0 means that there is no current user.
    if (userId == 0) return std::nullopt;
    return userId;
}

std::optional<qint64> termId()
{
    const auto& term = WholeUserInfoService::getInstance().curTerm();
    if (!term) return std::nullopt;
    return term->termId;
}

} // namespace ActivitySession
