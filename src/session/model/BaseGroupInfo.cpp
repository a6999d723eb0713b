/*
 * Copies group fields between the group types, reads the tag text and converts a group between its
 * wire form and its in-memory form. Both conversions start from a new object, copy the base fields
 * with initWithBaseGroupInfo and then carry the members over, a list one way and a map the other.
 */
#include "session/model/BaseGroupInfo.h"
#include "foundation/model/LeadingInteger.h"

#include "session/model/GroupInfoBO.h"
#include "session/model/GroupInfoDTO.h"

void BaseGroupInfo::initWithBaseGroupInfo(const BaseGroupInfo* group)
{
    // The cast limits the assignment to the base part, so members that a derived type adds keep
    // their values.
    static_cast<BaseGroupInfo&>(*this) = group ? *group : BaseGroupInfo();
}

QList<qint64> BaseGroupInfo::tagKeys() const
{
    QList<qint64> keys;
    for (const QString& piece : groupTagsId.value_or(QString()).split(QLatin1Char(','))) {
        // Splitting an empty text still yields one empty piece, which would otherwise add key 0;
        // "1,,7" gives 1 and 7.
        if (piece.trimmed().isEmpty()) continue;
        keys << LeadingInteger::read(piece).value;
    }
    return keys;
}

RongGroupInfo BaseGroupInfo::getRongGroupInfo() const
{
    RongGroupInfo info;
    info.groupId = groupId ? QString::number(*groupId) : QString();
    info.groupName = groupName.value_or(QString());
    info.portraitUri = groupFlag.value_or(QString());
    return info;
}

GroupInfoBO GroupInfoDTO::toGroupInfoBO() const
{
    GroupInfoBO bo;
    bo.initWithBaseGroupInfo(this);
    // An absent list leaves the map absent, while an empty list gives an empty map.
    if (groupUserList) {
        GroupInfoBO::MemberDict members;
        for (const GroupUserInfoBO& m : *groupUserList) {
            // A member without an id cannot be looked up; it is kept under 0 like any other key.
            members.insert(m.userId.value_or(0), std::make_shared<GroupUserInfoBO>(m));
        }
        bo.groupMemberDict = std::move(members);
    }
    return bo;
}

GroupInfoDTO GroupInfoBO::toGroupInfoDTO() const
{
    GroupInfoDTO dto;
    dto.initWithBaseGroupInfo(this);
    if (groupMemberDict) {
        QList<GroupUserInfoBO> list;
        list.reserve(groupMemberDict->size());
        for (const auto& m : *groupMemberDict) {
            if (m) {
                list.append(*m);
            }
        }
        dto.groupUserList = std::move(list);
    }
    return dto;
}

SA_MODEL_DEFINE_LIST(BaseGroupInfo, SA_BASE_GROUP_INFO_FIELDS)
