/*
 * Keeps the kit's display settings and answers lookups of users, groups and group members from
 * three cache tables. The lookups share one template: a cached entry is answered at once, while a
 * miss joins the list waiting for that key and asks the matching data source. The source's answer
 * fills the cache and completes everyone on the list. The refresh calls write the cache directly
 * and post a notification. One mutex guards settings, sources and tables, and it is released
 * before a completion, a source or a notification runs, so these may call back into the kit.
 */
#include "platform/im/IMKit.h"

#include "platform/notification/NotificationCenter.h"

#include <chrono>

namespace {
// A source that has not answered after this long is asked again.
constexpr qint64 kRetryAfterMs = 5000;

// How long a source has kept a lookup waiting is a span of real time, read on the steady clock:
// the time of day (the app's clock, which a demo start sets and a test stops) says nothing of
// it, and a clock set back must not keep a lookup waiting for hours.
qint64 steadyMsecs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString memberKey(const QString& userId, const QString& groupId)
{
    // User "7" in group "42" gives "42/7". The member refresh also posts this combined key with
    // its notification, so observers there receive it instead of a plain user id.
    return groupId + QLatin1Char('/') + userId;
}
} // namespace

IMKit& IMKit::getInstance()
{
    static IMKit kit;
    return kit;
}

IMKit::IMKit() : m_client(&IMClient::getInstance()) {}

void IMKit::useClient(IMClient* client)
{
    QMutexLocker lock(&m_mutex);
    // Null goes back to the shared client, so m_client is not left null.
    m_client = client ? client : &IMClient::getInstance();
}

// The getter's return type drops the const reference of Type: the value is copied while the lock
// is held, where a reference would be read after its release.
#define IMKIT_PROPERTY(Type, getter, setter, member)          \
    void IMKit::setter(Type value)                            \
    {                                                         \
        QMutexLocker lock(&m_mutex);                          \
        member = value;                                       \
    }                                                         \
    std::remove_cvref_t<Type> IMKit::getter() const           \
    {                                                         \
        QMutexLocker lock(&m_mutex);                          \
        return member;                                        \
    }

IMKIT_PROPERTY(const QSize&, globalConversationPortraitSize, setGlobalConversationPortraitSize, m_conversationPortraitSize)
IMKIT_PROPERTY(const QSize&, globalMessagePortraitSize, setGlobalMessagePortraitSize, m_messagePortraitSize)
IMKIT_PROPERTY(double, portraitImageViewCornerRadius, setPortraitImageViewCornerRadius, m_cornerRadius)
IMKIT_PROPERTY(bool, enableTypingStatus, setEnableTypingStatus, m_typingStatus)
#undef IMKIT_PROPERTY

void IMKit::setUserInfoDataSource(IMUserInfoDataSource* source)
{
    // Lookups copy this pointer and call it after releasing the lock, so a replaced source must
    // stay alive until calls already under way have returned.
    QMutexLocker lock(&m_mutex);
    m_userSource = source;
}

void IMKit::setGroupInfoDataSource(IMGroupInfoDataSource* source)
{
    QMutexLocker lock(&m_mutex);
    m_groupSource = source;
}

void IMKit::setGroupUserInfoDataSource(IMGroupUserInfoDataSource* source)
{
    QMutexLocker lock(&m_mutex);
    m_groupUserSource = source;
}

void IMKit::setCurrentUserInfo(const IMUserInfo& userInfo)
{
    {
        QMutexLocker lock(&m_mutex);
        m_currentUser = userInfo;
    }
    // Info without an id still becomes the current user, but it has no key to be cached under.
    if (!userInfo.userId.isEmpty()) {
        refreshUserInfoCache(userInfo, userInfo.userId);
    }
}

std::optional<IMUserInfo> IMKit::currentUserInfo() const
{
    QMutexLocker lock(&m_mutex);
    return m_currentUser;
}

template <class Info>
void IMKit::refresh(Lookup<Info>& table, const QString& key, const Info& info, const QString& notification)
{
    {
        QMutexLocker lock(&m_mutex);
        // Lookups already waiting for this key are not completed here. They go on waiting for
        // their source, and info it brings then replaces this entry.
        table.cache.insert(key, info);
    }
    NotificationCenter::defaultCenter().postNotificationName(notification, key);
}

void IMKit::refreshUserInfoCache(const IMUserInfo& userInfo, const QString& userId)
{
    refresh(m_users, userId, userInfo, kIMUserInfoUpdatedNotification);
}

void IMKit::refreshGroupInfoCache(const IMGroupInfo& groupInfo, const QString& groupId)
{
    refresh(m_groups, groupId, groupInfo, kIMGroupInfoUpdatedNotification);
}

void IMKit::refreshGroupUserInfoCache(const IMUserInfo& userInfo, const QString& userId, const QString& groupId)
{
    refresh(m_members, memberKey(userId, groupId), userInfo, kIMGroupUserInfoUpdatedNotification);
}

std::optional<IMUserInfo> IMKit::getUserInfoCache(const QString& userId) const
{
    QMutexLocker lock(&m_mutex);
    // Reads the cache only: a miss gives none and does not ask the source.
    auto it = m_users.cache.constFind(userId);
    return it == m_users.cache.cend() ? std::nullopt : std::optional<IMUserInfo>(*it);
}

std::optional<IMGroupInfo> IMKit::getGroupInfoCache(const QString& groupId) const
{
    QMutexLocker lock(&m_mutex);
    auto it = m_groups.cache.constFind(groupId);
    return it == m_groups.cache.cend() ? std::nullopt : std::optional<IMGroupInfo>(*it);
}

std::optional<IMUserInfo> IMKit::getGroupUserInfoCache(const QString& userId, const QString& groupId) const
{
    QMutexLocker lock(&m_mutex);
    auto it = m_members.cache.constFind(memberKey(userId, groupId));
    return it == m_members.cache.cend() ? std::nullopt : std::optional<IMUserInfo>(*it);
}

void IMKit::clearUserInfoCache()
{
    QMutexLocker lock(&m_mutex);
    // Waiting lookups are kept and still get their answer; the next lookup of a dropped user asks
    // the source again.
    m_users.cache.clear();
}

void IMKit::clearGroupInfoCache()
{
    QMutexLocker lock(&m_mutex);
    m_groups.cache.clear();
}

void IMKit::clearGroupUserInfoCache()
{
    QMutexLocker lock(&m_mutex);
    m_members.cache.clear();
}

template <class Info>
void IMKit::lookup(Lookup<Info>& table, const QString& key, std::function<void(const std::optional<Info>&)> completion,
                   const std::function<bool(std::function<void(const std::optional<Info>&)>)>& ask)
{
    using Completion = std::function<void(const std::optional<Info>&)>;
    {
        QMutexLocker lock(&m_mutex);
        if (auto it = table.cache.constFind(key); it != table.cache.cend()) {
            // Copied before unlocking, because another thread may change or clear the table while
            // the completion runs.
            const Info info = *it;
            lock.unlock();
            if (completion) {
                completion(info);
            }
            return;
        }
        const qint64 now = steadyMsecs();
        // With a first ask at 1000 ms, a lookup at 4000 only joins the list (3000 < 5000), while
        // one at 6000 asks again and restarts the span. This is worked out before the append
        // below, which itself creates the entry being tested for.
        const bool asking = table.waiting.contains(key) && now - table.askedAt.value(key) < kRetryAfterMs;
        table.waiting[key].append(std::move(completion));
        if (asking) {
            return;
        }
        table.askedAt.insert(key, now);
    }
    // Called without the lock, since a source may answer on the spot and the answer takes the
    // mutex itself.
    const bool asked = ask([this, &table, key](const std::optional<Info>& info) {
        QList<Completion> waiting;
        {
            QMutexLocker lock(&m_mutex);
            // An answer of none is passed on but not cached, so the next lookup asks again.
            if (info) {
                table.cache.insert(key, *info);
            }
            // Taking the list completes each waiter once. After a repeated ask, the later answer
            // finds only lookups that joined since, or an empty list, and otherwise just updates
            // the cache.
            waiting = table.waiting.take(key);
            table.askedAt.remove(key);
        }
        for (const Completion& c : waiting) {
            if (c) {
                c(info);
            }
        }
    });
    if (!asked) {
        // No source: answer none to everyone waiting.
        QList<Completion> waiting;
        {
            QMutexLocker lock(&m_mutex);
            waiting = table.waiting.take(key);
            table.askedAt.remove(key);
        }
        for (const Completion& c : waiting) {
            if (c) {
                c(std::nullopt);
            }
        }
    }
}

void IMKit::userInfo(const QString& userId, IMUserInfoCompletion completion)
{
    lookup<IMUserInfo>(m_users, userId, std::move(completion), [this, userId](IMUserInfoCompletion answer) {
        IMUserInfoDataSource* source;
        {
            QMutexLocker lock(&m_mutex);
            source = m_userSource;
        }
        // False makes lookup answer none to all waiters, so a missing source leaves nobody
        // waiting.
        if (!source || userId.isEmpty()) {
            return false;
        }
        source->getUserInfoWithUserId(userId, std::move(answer));
        return true;
    });
}

void IMKit::groupInfo(const QString& groupId, IMGroupInfoCompletion completion)
{
    lookup<IMGroupInfo>(m_groups, groupId, std::move(completion), [this, groupId](IMGroupInfoCompletion answer) {
        IMGroupInfoDataSource* source;
        {
            QMutexLocker lock(&m_mutex);
            source = m_groupSource;
        }
        if (!source || groupId.isEmpty()) {
            return false;
        }
        source->getGroupInfoWithGroupId(groupId, std::move(answer));
        return true;
    });
}

void IMKit::groupUserInfo(const QString& userId, const QString& groupId, IMUserInfoCompletion completion)
{
    // No member info for the group falls back to the user's general info. That result is cached
    // under the user alone, so the next lookup of this member asks the group source again.
    lookup<IMUserInfo>(m_members, memberKey(userId, groupId), [this, userId, completion](const std::optional<IMUserInfo>& info) {
        if (info) {
            if (completion) {
                completion(info);
            }
            return;
        }
        userInfo(userId, completion);
    }, [this, userId, groupId](IMUserInfoCompletion answer) {
        IMGroupUserInfoDataSource* source;
        {
            QMutexLocker lock(&m_mutex);
            source = m_groupUserSource;
        }
        if (!source || userId.isEmpty()) {
            return false;
        }
        source->getUserInfoWithUserId(userId, groupId, std::move(answer));
        return true;
    });
}
