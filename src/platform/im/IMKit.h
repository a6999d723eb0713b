#pragma once
// The kit's app-facing layer over the shared client: the options the app sets at start-up,
// the user, group and group-member information sources with their caches, and the current
// user's display information. Screens of the kit read names and portraits through it.
#include "platform/im/IMClient.h"

#include <QHash>
#include <QMutex>
#include <QSize>
#include <functional>
#include <optional>

// Posted when a cache entry changes (object: the user id, the group id, or
// "<groupId>/<userId>" for a member), so that open lists redraw the row.
inline const QString kIMUserInfoUpdatedNotification = QStringLiteral("IMKitUserInfoUpdatedNotification");
inline const QString kIMGroupInfoUpdatedNotification = QStringLiteral("IMKitGroupInfoUpdatedNotification");
inline const QString kIMGroupUserInfoUpdatedNotification = QStringLiteral("IMKitGroupUserInfoUpdatedNotification");

using IMUserInfoCompletion = std::function<void(const std::optional<IMUserInfo>&)>;
using IMGroupInfoCompletion = std::function<void(const std::optional<IMGroupInfo>&)>;

// The app answers these when the kit needs a name or portrait it has not cached. A source may
// answer at once or later, on any thread; a source that finds nothing may pass none, or (for
// groups) never answer.
class IMUserInfoDataSource {
public:
    virtual ~IMUserInfoDataSource() = default;
    virtual void getUserInfoWithUserId(const QString& userId, IMUserInfoCompletion completion) = 0;
};

class IMGroupInfoDataSource {
public:
    virtual ~IMGroupInfoDataSource() = default;
    virtual void getGroupInfoWithGroupId(const QString& groupId, IMGroupInfoCompletion completion) = 0;
};

class IMGroupUserInfoDataSource {
public:
    virtual ~IMGroupUserInfoDataSource() = default;
    virtual void getUserInfoWithUserId(const QString& userId, const QString& groupId, IMUserInfoCompletion completion) = 0;
};

class IMKit {
public:
    static IMKit& getInstance();
    IMKit(const IMKit&) = delete;
    IMKit& operator=(const IMKit&) = delete;

    IMClient& client() const { return *m_client; }
    void initWithAppKey(const QString& appKey) { m_client->initWithAppKey(appKey); }

    // Start-up options.
    void setGlobalConversationPortraitSize(const QSize& size);
    QSize globalConversationPortraitSize() const;
    void setGlobalMessagePortraitSize(const QSize& size);
    QSize globalMessagePortraitSize() const;
    void setPortraitImageViewCornerRadius(double radius);
    double portraitImageViewCornerRadius() const;
    void setEnableTypingStatus(bool enable);
    bool enableTypingStatus() const;
    void setShowUnknownMessage(bool show) { m_client->setShowUnknownMessage(show); }
    bool showUnknownMessage() const { return m_client->showUnknownMessage(); }
    void setShowUnknownMessageNotification(bool show) { m_client->setShowUnknownMessageNotification(show); }
    bool showUnknownMessageNotification() const { return m_client->showUnknownMessageNotification(); }
    void setDeviceToken(const QString& token) { m_client->setDeviceToken(token); }

    // Delegates: the connection status and receiving belong to the client.
    void setConnectionStatusDelegate(IMConnectionStatusDelegate* delegate) { m_client->setConnectionStatusDelegate(delegate); }
    void setReceiveMessageDelegate(IMReceiveMessageDelegate* delegate) { m_client->setReceiveMessageDelegate(delegate); }
    void setUserInfoDataSource(IMUserInfoDataSource* source);
    void setGroupInfoDataSource(IMGroupInfoDataSource* source);
    void setGroupUserInfoDataSource(IMGroupUserInfoDataSource* source);

    // The logged-in user's display information (also put into the user cache).
    void setCurrentUserInfo(const IMUserInfo& userInfo);
    std::optional<IMUserInfo> currentUserInfo() const;

    // Caches.
    void refreshUserInfoCache(const IMUserInfo& userInfo, const QString& userId);
    void refreshGroupInfoCache(const IMGroupInfo& groupInfo, const QString& groupId);
    void refreshGroupUserInfoCache(const IMUserInfo& userInfo, const QString& userId, const QString& groupId);
    std::optional<IMUserInfo> getUserInfoCache(const QString& userId) const;
    std::optional<IMGroupInfo> getGroupInfoCache(const QString& groupId) const;
    std::optional<IMUserInfo> getGroupUserInfoCache(const QString& userId, const QString& groupId) const;
    void clearUserInfoCache();
    void clearGroupInfoCache();
    void clearGroupUserInfoCache();

    // Lookups: the cache, else the source (whose answer is cached). The completion runs at
    // once for a cached entry, else where the source answers. Asks for the same entry while
    // the source is still answering share that one request.
    void userInfo(const QString& userId, IMUserInfoCompletion completion);
    void groupInfo(const QString& groupId, IMGroupInfoCompletion completion);
    // A member's information in a group; without a member entry, the user's own information.
    void groupUserInfo(const QString& userId, const QString& groupId, IMUserInfoCompletion completion);

    // For tests of screens: a kit over another client (not owned), and back to the shared one.
    void useClient(IMClient* client);

private:
    IMKit();
    template <class Info>
    struct Lookup {
        QHash<QString, Info> cache;
        QHash<QString, QList<std::function<void(const std::optional<Info>&)>>> waiting;
        QHash<QString, qint64> askedAt;
    };
    template <class Info>
    void lookup(Lookup<Info>& table, const QString& key,
                std::function<void(const std::optional<Info>&)> completion,
                const std::function<bool(std::function<void(const std::optional<Info>&)>)>& ask);
    template <class Info>
    void refresh(Lookup<Info>& table, const QString& key, const Info& info, const QString& notification);

    IMClient* m_client;
    mutable QMutex m_mutex;
    QSize m_conversationPortraitSize{46, 46};
    QSize m_messagePortraitSize{40, 40};
    double m_cornerRadius = 4;
    bool m_typingStatus = false;
    IMUserInfoDataSource* m_userSource = nullptr;
    IMGroupInfoDataSource* m_groupSource = nullptr;
    IMGroupUserInfoDataSource* m_groupUserSource = nullptr;
    std::optional<IMUserInfo> m_currentUser;
    Lookup<IMUserInfo> m_users;
    Lookup<IMGroupInfo> m_groups;
    Lookup<IMUserInfo> m_members;   // key "<groupId>/<userId>"
};
