/*
 * Gives the notice types their digest texts and keeps the one table that describes each custom
 * message type. A digest is either a fixed text or built from the payload, where absent parts
 * become empty text. registerCustomMessageTypes() walks the table and hands each row's object
 * name, storage flag and factory to the kit's registry, so a type without a row is not registered
 * there. activityChangeOf() works on messages already decoded and finds the payload shared by the
 * activity change notices.
 */
#include "chat/message/CustomMessages.h"

namespace {

// An absent argument is written as the empty text.
QString text(const std::optional<QString>& value)
{
    return value.value_or(QString());
}

// Two levels can be absent, the payload and the activity inside it, and both are checked before
// the name is read; the name itself may be absent too.
QString activityName(const std::optional<ActivityModifiedInfo>& info)
{
    return info && info->activityDetail ? text(info->activityDetail->activityName) : QString();
}

} // namespace

// Shows the wording the notice brings along, unlike the other activity changes, which put the
// activity's name into a fixed sentence.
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

// The digests from here on that return a fixed text do not look at the payload, so they read the
// same when it is absent. The update and the status update of a check share one wording.
QString DormAddMessage::conversationDigest() const { return QStringLiteral("有新的查寝签到发起"); }
QString DormUpdateMessage::conversationDigest() const { return QStringLiteral("查寝签到信息变更通知"); }
QString DormCancelMessage::conversationDigest() const { return QStringLiteral("查寝签到取消通知"); }
QString DormStatusUpdateMessage::conversationDigest() const { return QStringLiteral("查寝签到信息变更通知"); }
QString CourseSignResultMessage::conversationDigest() const { return QStringLiteral("上课签到结果通知"); }
QString LeaveRequestMessage::conversationDigest() const { return QStringLiteral("请假通知"); }
QString LeaveReqDealResultMessage::conversationDigest() const { return QStringLiteral("请假处理通知"); }
QString TestSignResultMessage::conversationDigest() const { return QStringLiteral("模拟签到结果通知"); }
QString CourseSignStatusUpdateMessage::conversationDigest() const { return QStringLiteral("上课签到状态变更"); }

// The title alone; the content is not used as a substitute when the title is absent.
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
// The two short forms differ only in the silent flag. The class name is taken from the macro
// argument as text, so renaming a class also changes its className in the table.
#define SA_CUSTOM_MESSAGE_TYPE(Class) SA_CUSTOM_MESSAGE_TYPE_OF(Class, false)
#define SA_SILENT_MESSAGE_TYPE(Class) SA_CUSTOM_MESSAGE_TYPE_OF(Class, true)

// The list is built on the first call and lives until the program ends, so the returned reference
// and pointers to its rows stay valid.
const QList<CustomMessageType>& customMessageTypeTable()
{
    // Rows fill CustomMessageType by position: a change to the order of its fields must be made in
    // the macro too. The order of the rows is the order of registration.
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
        // Passes the factory, not an object, so each call of it makes a fresh, empty content. The
        // silent flag is not passed on; it is read from the table.
        registry.registerType(type.objectName, type.persistentFlag, type.make);
    }
}

// The result points into the message's content, so it must not be kept longer than that content.
// ActivitySignFaceResultMessage has a field of the same name but with another payload type, and
// gives null here.
const ActivityModifiedInfo* activityChangeOf(const IMMessage& message)
{
    // The notice classes are separate types that share only the field's name and type, so each is
    // tried in turn and the address of its field is kept.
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
    // Null info means no class matched, and an empty *info means the notice came without a
    // payload. Otherwise the first star reaches the optional and the second its value, whose
    // address is returned.
    return info && *info ? &**info : nullptr;
}
