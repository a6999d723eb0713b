#pragma once
// What the session tells the messaging kit: the names and portraits it shows for users,
// groups and group members, and the conversations it removes. The service talks to the kit
// only through this, so that tests can record the calls and their order.
#include "session/model/RongInfo.h"

class IMKitBridge {
public:
    virtual ~IMKitBridge() = default;
    virtual void refreshUserInfoCache(const RongUserInfo& info, const QString& userId) = 0;
    virtual void refreshGroupInfoCache(const RongGroupInfo& info, const QString& groupId) = 0;
    virtual void refreshGroupUserInfoCache(const RongUserInfo& info, const QString& userId,
                                           const QString& groupId) = 0;
    // Deletes the conversation's messages and removes it from the list.
    virtual void removeConversation(int conversationType, const QString& targetId) = 0;
};

// The bridge of the app: the shared messaging kit and its client.
class AppIMKitBridge : public IMKitBridge {
public:
    static AppIMKitBridge& getInstance();

    void refreshUserInfoCache(const RongUserInfo& info, const QString& userId) override;
    void refreshGroupInfoCache(const RongGroupInfo& info, const QString& groupId) override;
    void refreshGroupUserInfoCache(const RongUserInfo& info, const QString& userId, const QString& groupId) override;
    void removeConversation(int conversationType, const QString& targetId) override;

private:
    AppIMKitBridge() = default;
};
