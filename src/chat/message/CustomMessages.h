#pragma once
// The system's own chat message types: the notices through which the server tells users of
// friend and group events, profile and e-mail changes, activity, dormitory, course, leave and
// trial-sign events, school notices and app updates. The client only receives them.
//
// Each type is a content class of the messaging kit, told apart by its exact class. It has
// an object name, a storage flag (3: stored and counted as unread; 0: only handed to the
// receive path), one payload field and a digest. The body on the wire is the payload's JSON
// object itself; a body that is not a JSON object, or lacks a key the payload requires,
// leaves the payload absent, and the digest is then built from empty values. Digests are
// computed on each call; those naming a group read the user's groups at that moment.
#include "chat/model/FriendGroupPayloads.h"
#include "chat/model/NoticePayloads.h"
#include "platform/im/IMMessage.h"
#include "platform/im/IMMessageContent.h"
#include "session/model/BaseGroupInfo.h"
#include "session/model/BaseUserInfoBO.h"
#include "session/model/GroupInfoBO.h"
#include "session/model/GroupUserInfoBO.h"

#include <QJsonDocument>
#include <optional>

namespace CustomMessageBody {
// The payload's JSON, compact, in UTF-8; nothing when the payload is absent.
template <class Payload>
QByteArray encode(const std::optional<Payload>& payload)
{
    return payload ? QJsonDocument(payload->toJsonObject()).toJson(QJsonDocument::Compact) : QByteArray();
}
// The payload of a body; absent for no body, a body that is not a JSON object, or a missing
// required key.
template <class Payload>
std::optional<Payload> decode(const QByteArray& data)
{
    return data.isEmpty() ? std::nullopt : Payload::fromJsonData(data);
}
} // namespace CustomMessageBody

// The payload field of a type, under its own name, and the body's encoding and decoding.
#define SA_CUSTOM_MESSAGE_PAYLOAD(Payload, field)                                                  \
public:                                                                                           \
    std::optional<Payload> field;                                                                 \
    QByteArray encode() const override { return CustomMessageBody::encode(field); }               \
    void decodeWithData(const QByteArray& data) override { field = CustomMessageBody::decode<Payload>(data); }

// A type of flag 3 with its payload and digest.
#define SA_STORED_MESSAGE(Class, NAME, Payload, field)                                             \
    class Class : public IMMessageContent {                                                       \
        IM_MESSAGE_CONTENT_TYPE(NAME, IMMessagePersistentCounted)                                 \
        SA_CUSTOM_MESSAGE_PAYLOAD(Payload, field)                                                 \
        QString conversationDigest() const override;                                              \
    };

// A type of flag 0: it only travels through the receive path and has no digest of its own.
#define SA_RECEIVE_ONLY_MESSAGE(Class, NAME, Payload, field)                                       \
    class Class : public IMMessageContent {                                                       \
        IM_MESSAGE_CONTENT_TYPE(NAME, IMMessagePersistentNone)                                    \
        SA_CUSTOM_MESSAGE_PAYLOAD(Payload, field)                                                 \
    };

// ---- friends, groups, profiles, e-mail ----
SA_STORED_MESSAGE(AddFriendRequestMessage, "QV:AddFriendRequestMsg", AddFriendReq, request)
SA_STORED_MESSAGE(AddFriendRequestResultMessage, "QV:AddFriendRequestResultMsg", AddFriendReqResult, result)
SA_RECEIVE_ONLY_MESSAGE(FriendDeletedMessage, "QV:FriendDeletedMsg", BaseUserInfoBO, userInfo)
SA_STORED_MESSAGE(GroupDismissedMessage, "QV:GroupDismissedMsg", BaseGroupInfo, groupInfo)
SA_RECEIVE_ONLY_MESSAGE(GroupInfoModifiedMessage, "QV:GroupInfoModifiedMsg", GroupInfoBO, groupInfo)
SA_STORED_MESSAGE(GroupKickMemberMessage, "QV:GroupKickMemberMsg", GroupKickMember, groupKickMember)
SA_STORED_MESSAGE(GroupKickMessage, "QV:GroupKickMsg", GroupKick, groupKick)
SA_RECEIVE_ONLY_MESSAGE(GroupMemberAddedMessage, "QV:GroupMemberAddedMsg", BaseUserInfoBO, memberInfo)
SA_STORED_MESSAGE(GroupMemberQuitMessage, "QV:GroupMemberQuitMsg", QuitGroup, quitGroup)
SA_RECEIVE_ONLY_MESSAGE(GroupMemberReducedMessage, "QV:GroupMemberReducedMsg", GroupMemberReduced, memberReduced)
SA_STORED_MESSAGE(GroupSetManagersMessage, "QV:GroupSetManagersMsg", GroupSetManager, groupSetManager)
SA_RECEIVE_ONLY_MESSAGE(GroupUserInfoModifiedMessage, "QV:GroupUserInfoModifiedMsg", GroupUserInfoBO, groupUserInfo)
SA_RECEIVE_ONLY_MESSAGE(JoinGroupRequestHandledMessage, "QV:JoinGroupRequestHandledMsg", JoinGroupReqHandled,
                        joinReqHandled)
SA_STORED_MESSAGE(JoinGroupRequestMessage, "QV:JoinGroupRequestMsg", JoinGroupReq, joinGroupReq)
SA_STORED_MESSAGE(JoinGroupRequestResultMessage, "QV:JoinGroupRequestResultMsg", JoinGroupReqResult,
                  joinGroupReqResult)

// An app update is announced; the type has no payload and ignores its body.
class UpdateAppMessage : public IMMessageContent {
    IM_MESSAGE_CONTENT_TYPE("QV:UpdateAppMsg", IMMessagePersistentNone)
public:
    QByteArray encode() const override { return {}; }
    void decodeWithData(const QByteArray&) override {}
};

SA_RECEIVE_ONLY_MESSAGE(UserInfoModifiedMessage, "QV:UserInfoModifiedMsg", BaseUserInfoBO, userInfo)
SA_STORED_MESSAGE(BindEmailMessage, "QV:BindEmailMsg", BindEmail, bindEmail)

// ---- feature notices ----
SA_STORED_MESSAGE(ActivityCommonMessage, "QV:ActivityCommonMsg", ActivityModifiedInfo, activityModifidInfo)
SA_STORED_MESSAGE(ActivityAddMessage, "QV:ActivityAddMsg", ActivityModifiedInfo, activityModifidInfo)
SA_STORED_MESSAGE(ActivityAddStdMessage, "QV:ActivityAddStdMsg", ActivityModifiedInfo, activityModifidInfo)
SA_STORED_MESSAGE(ActivityCancelMessage, "QV:ActivityCancelMsg", ActivityModifiedInfo, activityModifidInfo)
SA_STORED_MESSAGE(ActivityKickStdMessage, "QV:ActivityKickStdMsg", ActivityModifiedInfo, activityModifidInfo)
SA_STORED_MESSAGE(ActivityUpdateMessage, "QV:ActivityUpdateMsg", ActivityModifiedInfo, activityModifidInfo)
SA_STORED_MESSAGE(DormAddMessage, "QV:DormAddMsg", DormitorySignNotification, dormSignNtf)
SA_STORED_MESSAGE(DormUpdateMessage, "QV:DormUpdateMsg", DormitorySignNotification, dormSignNtf)
SA_STORED_MESSAGE(DormCancelMessage, "QV:DormCancelMsg", DormitorySignNotification, dormSignNtf)
SA_STORED_MESSAGE(DormStatusUpdateMessage, "QV:DormStatusUpdateMsg", DormitorySignNotification, dormSignNtf)
SA_STORED_MESSAGE(CourseSignResultMessage, "QV:CourseSignResultMsg", CourseSignResult, courseSignResult)
SA_STORED_MESSAGE(LeaveRequestMessage, "QV:LeaveRequestMsg", LeaveRequest, leaveReq)
SA_STORED_MESSAGE(LeaveReqDealResultMessage, "QV:LeaveReqDealResultMsg", LeaveReqDealResult, LeaveReqResult)
SA_STORED_MESSAGE(TestSignResultMessage, "QV:TestSignResult", TestSignResult, testSignResult)
SA_STORED_MESSAGE(CourseSignStatusUpdateMessage, "QV:ModifyCourseSignStatusMsg", CourseSignStatusUpdate, statusUpdate)
SA_STORED_MESSAGE(SchoolNoticeMessage, "QV:SchoolNoticeMsg", SchoolNotice, schoolNotice)
SA_STORED_MESSAGE(CounselorDorReqSignMessage, "QV:DormSignReqMsg", ReqAgainSignInfNotice, dormSignNtf)
SA_STORED_MESSAGE(TeacherCourseReqSignMessage, "QV:CourseSignReqMsg", TchCourseSignReqDetailDTO, result_t)
SA_STORED_MESSAGE(DormSignFaceResultMessage, "QV:DormSignResultMsg", DormitorySignFaceReqResult, dormSignNtf)
SA_STORED_MESSAGE(ActivitySignFaceResultMessage, "QV:ActivitySignResultMsg", ActivitySignFaceActReqResult,
                  activityModifidInfo)

#undef SA_STORED_MESSAGE
#undef SA_RECEIVE_ONLY_MESSAGE

// The payload of the six activity change notices (common, add, add student, cancel, kick
// student, update), whatever their class; null for another class or an absent payload.
const ActivityModifiedInfo* activityChangeOf(const IMMessage& message);

// The 38 types in the order they are registered with the kit. The app derives its lists of
// notice class names and of silent object names from this one table.
struct CustomMessageType {
    QString className;
    QString objectName;
    int persistentFlag = 0;
    std::function<IMMessageContentPtr()> make;
    // A received message of this type does not raise the app's icon badge (updates that only
    // refresh local data).
    bool silent = false;
};
const QList<CustomMessageType>& customMessageTypeTable();

// Registers the 38 types with the kit's registry, in table order. Call once at start-up,
// before the first connection.
void registerCustomMessageTypes();
