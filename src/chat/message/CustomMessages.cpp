#include "chat/message/CustomMessages.h"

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

constexpr qint64 kRefused = 3;
constexpr qint64 kManagerRole = 2;

QString activityName(const std::optional<ActivityModifiedInfo>& info)
{
    return info && info->activityDetail ? text(info->activityDetail->activityName) : QString();
}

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
    return QStringLiteral("%1被%2移出%3群组")
        .arg(text(p.userInfo.userNickName), p.dealUserNickName, userGroupName(groupKickMember ? p.groupId : std::optional<qint64>()));
}

QString GroupKickMessage::conversationDigest() const
{
    const GroupKick p = groupKick.value_or(GroupKick{});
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
    const bool made = subject.groupUserRole.value_or(0) == kManagerRole;
    const std::optional<qint64> me = currentUserId();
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
    return QStringLiteral("邮箱绑定成功");
}

QString ActivityCommonMessage::conversationDigest() const
{
    return activityModifidInfo ? text(activityModifidInfo->msg) : QString();
}

QString ActivityAddMessage::conversationDigest() const
{
    return QStringLiteral("%1 已发起").arg(activityName(activityModifidInfo));
}

QString ActivityAddStdMessage::conversationDigest() const
{
    return QStringLiteral("您已加入%1活动").arg(activityName(activityModifidInfo));
}

QString ActivityCancelMessage::conversationDigest() const
{
    return QStringLiteral("%1 已取消").arg(activityName(activityModifidInfo));
}

QString ActivityKickStdMessage::conversationDigest() const
{
    return QStringLiteral("%1资格已被取消").arg(activityName(activityModifidInfo));
}

QString ActivityUpdateMessage::conversationDigest() const
{
    return QStringLiteral("%1 发生变更").arg(activityName(activityModifidInfo));
}

QString DormAddMessage::conversationDigest() const { return QStringLiteral("有新的查寝签到发起"); }
QString DormUpdateMessage::conversationDigest() const { return QStringLiteral("查寝签到信息变更通知"); }
QString DormCancelMessage::conversationDigest() const { return QStringLiteral("查寝签到取消通知"); }
QString DormStatusUpdateMessage::conversationDigest() const { return QStringLiteral("查寝签到信息变更通知"); }
QString CourseSignResultMessage::conversationDigest() const { return QStringLiteral("上课签到结果通知"); }
QString LeaveRequestMessage::conversationDigest() const { return QStringLiteral("请假通知"); }
QString LeaveReqDealResultMessage::conversationDigest() const { return QStringLiteral("请假处理通知"); }
QString TestSignResultMessage::conversationDigest() const { return QStringLiteral("模拟签到结果通知"); }
QString CourseSignStatusUpdateMessage::conversationDigest() const { return QStringLiteral("上课签到状态变更"); }

QString SchoolNoticeMessage::conversationDigest() const
{
    return schoolNotice ? text(schoolNotice->title) : QString();
}

QString CounselorDorReqSignMessage::conversationDigest() const { return QStringLiteral("查寝补签处理结果通知"); }
QString TeacherCourseReqSignMessage::conversationDigest() const { return QStringLiteral("上课补签处理结果通知"); }
QString DormSignFaceResultMessage::conversationDigest() const { return QStringLiteral("查寝签到结果通知"); }
QString ActivitySignFaceResultMessage::conversationDigest() const { return QStringLiteral("活动签到结果通知"); }

// ---- the table ----

#define SA_CUSTOM_MESSAGE_TYPE_OF(Class, silent)                                                   \
    CustomMessageType{QStringLiteral(#Class), Class::getObjectName(), Class::persistentFlag(),     \
                      [] { return IMMessageContentPtr(std::make_shared<Class>()); }, silent}
#define SA_CUSTOM_MESSAGE_TYPE(Class) SA_CUSTOM_MESSAGE_TYPE_OF(Class, false)
#define SA_SILENT_MESSAGE_TYPE(Class) SA_CUSTOM_MESSAGE_TYPE_OF(Class, true)

const QList<CustomMessageType>& customMessageTypeTable()
{
    static const QList<CustomMessageType> table{
        SA_CUSTOM_MESSAGE_TYPE(AddFriendRequestMessage),
        SA_CUSTOM_MESSAGE_TYPE(AddFriendRequestResultMessage),
        SA_SILENT_MESSAGE_TYPE(FriendDeletedMessage),
        SA_CUSTOM_MESSAGE_TYPE(GroupDismissedMessage),
        SA_SILENT_MESSAGE_TYPE(GroupInfoModifiedMessage),
        SA_CUSTOM_MESSAGE_TYPE(GroupKickMemberMessage),
        SA_CUSTOM_MESSAGE_TYPE(GroupKickMessage),
        SA_SILENT_MESSAGE_TYPE(GroupMemberAddedMessage),
        SA_CUSTOM_MESSAGE_TYPE(GroupMemberQuitMessage),
        SA_SILENT_MESSAGE_TYPE(GroupMemberReducedMessage),
        SA_CUSTOM_MESSAGE_TYPE(GroupSetManagersMessage),
        SA_SILENT_MESSAGE_TYPE(GroupUserInfoModifiedMessage),
        SA_CUSTOM_MESSAGE_TYPE(JoinGroupRequestHandledMessage),
        SA_CUSTOM_MESSAGE_TYPE(JoinGroupRequestMessage),
        SA_CUSTOM_MESSAGE_TYPE(JoinGroupRequestResultMessage),
        SA_SILENT_MESSAGE_TYPE(UpdateAppMessage),
        SA_SILENT_MESSAGE_TYPE(UserInfoModifiedMessage),
        SA_CUSTOM_MESSAGE_TYPE(BindEmailMessage),
        SA_CUSTOM_MESSAGE_TYPE(ActivityCommonMessage),
        SA_CUSTOM_MESSAGE_TYPE(ActivityAddMessage),
        SA_CUSTOM_MESSAGE_TYPE(ActivityAddStdMessage),
        SA_CUSTOM_MESSAGE_TYPE(ActivityCancelMessage),
        SA_CUSTOM_MESSAGE_TYPE(ActivityKickStdMessage),
        SA_CUSTOM_MESSAGE_TYPE(ActivityUpdateMessage),
        SA_CUSTOM_MESSAGE_TYPE(DormAddMessage),
        SA_CUSTOM_MESSAGE_TYPE(DormUpdateMessage),
        SA_CUSTOM_MESSAGE_TYPE(DormCancelMessage),
        SA_CUSTOM_MESSAGE_TYPE(DormStatusUpdateMessage),
        SA_CUSTOM_MESSAGE_TYPE(CourseSignResultMessage),
        SA_CUSTOM_MESSAGE_TYPE(LeaveRequestMessage),
        SA_CUSTOM_MESSAGE_TYPE(LeaveReqDealResultMessage),
        SA_CUSTOM_MESSAGE_TYPE(TestSignResultMessage),
        SA_CUSTOM_MESSAGE_TYPE(CourseSignStatusUpdateMessage),
        SA_CUSTOM_MESSAGE_TYPE(SchoolNoticeMessage),
        SA_CUSTOM_MESSAGE_TYPE(CounselorDorReqSignMessage),
        SA_CUSTOM_MESSAGE_TYPE(TeacherCourseReqSignMessage),
        SA_CUSTOM_MESSAGE_TYPE(DormSignFaceResultMessage),
        SA_CUSTOM_MESSAGE_TYPE(ActivitySignFaceResultMessage),
    };
    return table;
}

#undef SA_CUSTOM_MESSAGE_TYPE
#undef SA_SILENT_MESSAGE_TYPE
#undef SA_CUSTOM_MESSAGE_TYPE_OF

void registerCustomMessageTypes()
{
    IMContentRegistry& registry = IMContentRegistry::getInstance();
    for (const CustomMessageType& type : customMessageTypeTable()) {
        registry.registerType(type.objectName, type.persistentFlag, type.make);
    }
}

const ActivityModifiedInfo* activityChangeOf(const IMMessage& message)
{
    const std::optional<ActivityModifiedInfo>* info = nullptr;
    if (const auto* m = message.contentAs<ActivityCommonMessage>()) {
        info = &m->activityModifidInfo;
    } else if (const auto* m = message.contentAs<ActivityAddMessage>()) {
        info = &m->activityModifidInfo;
    } else if (const auto* m = message.contentAs<ActivityAddStdMessage>()) {
        info = &m->activityModifidInfo;
    } else if (const auto* m = message.contentAs<ActivityCancelMessage>()) {
        info = &m->activityModifidInfo;
    } else if (const auto* m = message.contentAs<ActivityKickStdMessage>()) {
        info = &m->activityModifidInfo;
    } else if (const auto* m = message.contentAs<ActivityUpdateMessage>()) {
        info = &m->activityModifidInfo;
    }
    return info && *info ? &**info : nullptr;
}
