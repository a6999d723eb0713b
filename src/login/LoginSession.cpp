/*
 * Forwards the login's session calls to the whole user information service and the messaging kit,
 * keeping no state of its own.
 */
#include "LoginSession.h"

#include "platform/im/IMKit.h"
#include "session/service/WholeUserInfoService.h"

namespace LoginSession {

void setCurUserId(qint64 userId)
{
    WholeUserInfoService::getInstance().setCurUserId(userId);
}

std::optional<BaseUserInfoBO> curUserInfo()
{
    const UserInfoPtr user = WholeUserInfoService::getInstance().curUserInfo();
    // The caller gets a copy, so later changes to the service's user do not show in it; no user
    // gives an empty optional.
    return user ? std::optional<BaseUserInfoBO>(*user) : std::nullopt;
}

ServiceProtocol* chatResources()
{
    return &WholeUserInfoService::getInstance();
}

void getNewRCToken(qint64 userId, std::function<void(const QString&)> success,
                   std::function<void(qint64, const QString&)> failure)
{
    WholeUserInfoService::getInstance().getNewRCToken(
        userId, [success](const GetNewRyTokenResult& result) { if (success) success(result.ryToken); },
        [failure](qint64 code, const QString& message) { if (failure) failure(code, message); });
}

void setKitCurrentUserInfo(const BaseUserInfoBO& user)
{
    const RongUserInfo info = user.getRongUserInfo();
    IMKit::getInstance().setCurrentUserInfo(IMUserInfo{info.userId, info.name, info.portraitUri});
}

} // namespace LoginSession
