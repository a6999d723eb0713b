/*
 * Builds the short text that stands for each stored notice. All digests but the e-mail one read
 * their payload, put empty text for what is absent and fill a fixed sentence. People's names come
 * from the payload, while a group's name comes either from the payload or, by id, from the
 * session's group dictionary. The manager notice also asks the session who the current user is.
 * Digests that touch the session have to run on the GUI thread, which is asserted where assertions
 * are enabled.
 */
#include "session/service/FriendGroupMessages.h"

#include "platform/dispatch/Dispatch.h"
#include "session/service/WholeUserInfoService.h"

namespace {

// An absent argument is written as the empty text.
QString text(const std::optional<QString>& value)
{
    return value.value_or(QString());
}

template <class Payload, class Get>
QString textOf(const std::optional<Payload>& payload, Get get)
{
    return payload ? text(get(*payload)) : QString();
}

QString nickName(const std::optional<BaseUserInfoBO>& user)
{
    return user ? text(user->userNickName) : QString();
}

// The name of one of the user's groups; empty for a group that is not the user's.
// The session belongs to the GUI thread; the messaging kit asks for digests there.
QString userGroupName(std::optional<qint64> groupId)
{
    Q_ASSERT_X(Dispatch::isMainThread(), "conversationDigest", "the session is read on the GUI thread only");
    const auto& groups = WholeUserInfoService::getInstance().curUserGroupDict();
    if (!groupId || !groups) return {};
    // An unknown id yields a null pointer, which the next line turns into empty text.
    const GroupInfoPtr group = groups->value(*groupId);
    return group ? text(group->groupName) : QString();
}

std::optional<qint64> currentUserId()
{
    Q_ASSERT_X(Dispatch::isMainThread(), "conversationDigest", "the session is read on the GUI thread only");
    const WholeUserInfoService& session = WholeUserInfoService::getInstance();
    if (const UserInfoPtr me = session.curUserInfo()) return me->userId;
    return std::nullopt;
}

// Compared with dealStatus in the two result notices; a different value takes the agreement
// wording.
constexpr qint64 kRefused = 3;
constexpr qint64 kManagerRole = 2;

} // namespace

QString AddFriendRequestMessage::conversationDigest() const
{
    return QStringLiteral("%1申请加您为好友").arg(request ? nickName(request->userInfo) : QString());
}

QString AddFriendRequestResultMessage::conversationDigest() const
{
    const QString who = result ? nickName(result->userInfo) : QString();
    if (result && result->dealStatus == kRefused) return QStringLiteral("%1拒绝了您的好友申请").arg(who);
    return QStringLiteral("%1同意了您的好友申请").arg(who);
}

QString GroupDismissedMessage::conversationDigest() const
{
    return QStringLiteral("%1群组已被解散").arg(textOf(groupInfo, [](const BaseGroupInfo& g) { return g.groupName; }));
}

QString GroupKickMemberMessage::conversationDigest() const
{
    const GroupKickMember p = groupKickMember.value_or(GroupKickMember{});
    // The multi-argument arg() fills all places in one pass, so a nickname that itself contains %2
    // stays as it is. The group id is passed on only from a payload that is present, so that a
    // default id is not looked up.
    return QStringLiteral("%1被%2移出%3群组")
        .arg(text(p.userInfo.userNickName), p.dealUserNickName, userGroupName(groupKickMember ? p.groupId : std::optional<qint64>()));
}

QString GroupKickMessage::conversationDigest() const
{
    const GroupKick p = groupKick.value_or(GroupKick{});
    // The group's name comes with the payload, so this digest does not need the session.
    return QStringLiteral("您被%1移出群组%2").arg(p.dealUserNickName, text(p.groupInfo.groupName));
}

QString GroupMemberQuitMessage::conversationDigest() const
{
    const QuitGroup p = quitGroup.value_or(QuitGroup{});
    return QStringLiteral("%1退出了%2群组")
        .arg(text(p.userInfo.userNickName), userGroupName(quitGroup ? p.groupId : std::optional<qint64>()));
}

QString GroupSetManagersMessage::conversationDigest() const
{
    const GroupUserInfoBO subject = groupSetManager ? groupSetManager->groupUserInfo : GroupUserInfoBO();
    const QString group = groupSetManager ? userGroupName(groupSetManager->groupId) : QString();
    // Role 2 reads as having been made a manager; another role, or none, reads as the position
    // being withdrawn.
    const bool made = subject.groupUserRole.value_or(0) == kManagerRole;
    const std::optional<qint64> me = currentUserId();
    // Both ids must be known, so two missing ids do not count as a match. For member 7 the text
    // addresses the reader when the current user is 7, and names the member when it is 8.
    if (subject.userId && me && *subject.userId == *me) {
        return made ? QStringLiteral("您成为%1管理员").arg(group) : QStringLiteral("您被撤销%1管理员身份").arg(group);
    }
    const QString who = text(subject.userNickName);
    return made ? QStringLiteral("%1成为%2管理员").arg(who, group) : QStringLiteral("%1被撤销%2管理员身份").arg(who, group);
}

QString JoinGroupRequestMessage::conversationDigest() const
{
    const JoinGroupReq p = joinGroupReq.value_or(JoinGroupReq{});
    return QStringLiteral("%1申请加入群组%2")
        .arg(text(p.userInfo.userNickName), userGroupName(joinGroupReq ? p.groupId : std::optional<qint64>()));
}

QString JoinGroupRequestResultMessage::conversationDigest() const
{
    const QString who = joinGroupReqResult ? joinGroupReqResult->dealUserNickName : QString();
    const QString group = joinGroupReqResult && joinGroupReqResult->groupInfo
                              ? text(joinGroupReqResult->groupInfo->groupName) : QString();
    if (joinGroupReqResult && joinGroupReqResult->dealStatus == kRefused) {
        return QStringLiteral("%1拒绝了您加入%2的申请").arg(who, group);
    }
    return QStringLiteral("%1同意您加入%2的申请").arg(who, group);
}

QString BindEmailMessage::conversationDigest() const
{
    // The text is fixed, so it is the same whether or not the payload could be read.
    return QStringLiteral("邮箱绑定成功");
}
