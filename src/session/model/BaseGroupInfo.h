#pragma once
// A chat group as the server and the local database hold it.
#include "foundation/model/JsonModel.h"
#include "session/model/RongInfo.h"

// The group record's fields, written once (see SA_BASE_USER_INFO_FIELDS), in the order of the
// stored table's columns. groupFlag is the portrait's address, groupTagsId the tag ids joined
// with commas.
#define SA_BASE_GROUP_INFO_FIELDS(F)                                                        \
    F(qint64, groupId)                                                                      \
    F(QString, groupName)                                                                   \
    F(QString, groupFlag)                                                                   \
    F(QString, groupDesc)                                                                   \
    F(qint64, groupType)                                                                    \
    F(QString, groupTypeName)                                                               \
    F(QString, groupTagsId)                                                                 \
    F(QString, groupTagsName)                                                               \
    F(QString, crtTime)                                                                     \
    F(qint64, crtUserId)                                                                    \
    F(QString, crtUserName)

struct BaseGroupInfo : JsonModel<BaseGroupInfo> {
    SA_MODEL_MEMBERS(SA_BASE_GROUP_INFO_FIELDS)

    SA_MODEL(BaseGroupInfo)

    BaseGroupInfo() = default;
    BaseGroupInfo(const BaseGroupInfo&) = default;
    BaseGroupInfo& operator=(const BaseGroupInfo&) = default;
    BaseGroupInfo(BaseGroupInfo&&) noexcept = default;
    BaseGroupInfo& operator=(BaseGroupInfo&&) noexcept = default;
    virtual ~BaseGroupInfo() = default;

    // Replaces the group fields with those of `group` (all absent when there is none).
    void initWithBaseGroupInfo(const BaseGroupInfo* group);
    // The tag text ("1,7") as keys of the group-tag enumeration, in the group's order: the one
    // reading of the text. A blank piece is no tag; a piece reads as its leading integer (0 when
    // it has none). No text gives no tags.
    QList<qint64> tagKeys() const;

    RongGroupInfo getRongGroupInfo() const;
};
