#pragma once
// A chat group as the server and the local database hold it.
#include "foundation/model/JsonModel.h"
#include "session/model/RongInfo.h"

struct BaseGroupInfo : JsonModel<BaseGroupInfo> {
    std::optional<QString> groupTypeName;
    std::optional<QString> crtTime;
    std::optional<qint64> crtUserId;
    std::optional<QString> crtUserName;
    std::optional<QString> groupDesc;
    std::optional<QString> groupFlag;      // portrait address
    std::optional<qint64> groupId;
    std::optional<QString> groupName;
    std::optional<QString> groupTagsId;    // tag ids joined with commas
    std::optional<QString> groupTagsName;
    std::optional<qint64> groupType;

    SA_MODEL(BaseGroupInfo)

    BaseGroupInfo() = default;
    BaseGroupInfo(const BaseGroupInfo&) = default;
    BaseGroupInfo& operator=(const BaseGroupInfo&) = default;
    BaseGroupInfo(BaseGroupInfo&&) noexcept = default;
    BaseGroupInfo& operator=(BaseGroupInfo&&) noexcept = default;
    virtual ~BaseGroupInfo() = default;

    // Replaces the 11 group fields with those of `group` (all absent when there is none).
    void initWithBaseGroupInfo(const BaseGroupInfo* group);
    // The tag text ("1,7") as keys of the group-tag enumeration, in the group's order: the one
    // reading of the text. A blank piece is no tag; a piece reads as its leading integer (0 when
    // it has none). No text gives no tags.
    QList<qint64> tagKeys() const;

    RongGroupInfo getRongGroupInfo() const;
};
