#pragma once
// What the login reads and writes of the session's whole user information and of the
// messaging kit's user, in one place.
#include "foundation/store/ServiceProtocol.h"
#include "session/model/BaseUserInfoBO.h"

#include <functional>
#include <optional>

namespace LoginSession {
void setCurUserId(qint64 userId);
std::optional<BaseUserInfoBO> curUserInfo();
// The chat resources loaded with the enumerations and provinces.
ServiceProtocol* chatResources();
// Asks the server for a new chat token of the user (kept in the current user and its row).
void getNewRCToken(qint64 userId, std::function<void(const QString& token)> success,
                   std::function<void(qint64 code, const QString& message)> failure);
// Tells the messaging kit who the connected user is.
void setKitCurrentUserInfo(const BaseUserInfoBO& user);
} // namespace LoginSession
