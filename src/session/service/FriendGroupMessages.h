#pragma once
// The system's own chat message types about the user's friends, groups, profile and e-mail:
// the notices through which the server tells users of friend and group events, profile and
// e-mail changes. The client only receives them. The contacts screens answer the friend and
// group requests; the chat's notice handling keeps the local data up to date with the rest.
//
// Each type is a content class of the messaging kit, told apart by its exact class. It has
// an object name, a storage flag (3: stored and counted as unread; 0: only handed to the
// receive path), one payload field and a digest. The body on the wire is the payload's JSON
// object itself; a body that is not a JSON object, or lacks a key the payload requires,
// leaves the payload absent, and the digest is then built from empty values. Digests are
// computed on each call; those naming a group read the user's groups at that moment.
// The macros below serve every notice type of the client, the feature notices too.
#include "platform/im/IMMessageContent.h"
#include "session/model/BaseGroupInfo.h"
#include "session/model/BaseUserInfoBO.h"
#include "session/model/FriendGroupPayloads.h"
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

SA_RECEIVE_ONLY_MESSAGE(UserInfoModifiedMessage, "QV:UserInfoModifiedMsg", BaseUserInfoBO, userInfo)
SA_STORED_MESSAGE(BindEmailMessage, "QV:BindEmailMsg", BindEmail, bindEmail)
