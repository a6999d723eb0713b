#include "IMKitBridge.h"

#include "platform/im/IMKit.h"

namespace {
IMUserInfo kitUser(const RongUserInfo& info)
{
    return IMUserInfo{info.userId, info.name, info.portraitUri};
}
} // namespace

AppIMKitBridge& AppIMKitBridge::getInstance()
{
    static AppIMKitBridge bridge;
    return bridge;
}

void AppIMKitBridge::refreshUserInfoCache(const RongUserInfo& info, const QString& userId)
{
    IMKit::getInstance().refreshUserInfoCache(kitUser(info), userId);
}

void AppIMKitBridge::refreshGroupInfoCache(const RongGroupInfo& info, const QString& groupId)
{
    IMKit::getInstance().refreshGroupInfoCache(IMGroupInfo{info.groupId, info.groupName, info.portraitUri}, groupId);
}

void AppIMKitBridge::refreshGroupUserInfoCache(const RongUserInfo& info, const QString& userId,
                                               const QString& groupId)
{
    IMKit::getInstance().refreshGroupUserInfoCache(kitUser(info), userId, groupId);
}

void AppIMKitBridge::removeConversation(int conversationType, const QString& targetId)
{
    IMClient& client = IMKit::getInstance().client();
    client.clearMessages(conversationType, targetId);
    client.removeConversation(conversationType, targetId);
}
