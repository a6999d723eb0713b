#pragma once
// The membership table "group_relation_tb": one row per member of a group, with the member's
// role (1 owner, 2 manager, 3 member), status and card name.
#include "session/db/TableDao.h"
#include "foundation/model/JsonModel.h"

#define SA_GROUP_RELATION_FIELDS(F)                                             \
    F(qint64, groupId)                                                          \
    F(qint64, memberId)                                                         \
    F(qint64, groupUserRole)                                                    \
    F(qint64, groupUserStatus)                                                  \
    F(QString, groupUserDesc)

struct GroupRelationPO : JsonModel<GroupRelationPO> {
    SA_MODEL_MEMBERS(SA_GROUP_RELATION_FIELDS)
    SA_MODEL(GroupRelationPO)
};

class GroupRelationDao : public ModelTableDao<GroupRelationPO> {
public:
    static GroupRelationDao& getInstance();

    // REPLACE on (groupId, memberId); the ids, role and status must be present.
    bool createOrUpdateGroupRelation(const GroupRelationPO& relation, DBDatabase& db);
    // Every membership of the group.
    bool deleteGroupRelationById(qint64 groupId, DBDatabase& db);
    bool deleteGroupRelationById(qint64 groupId, qint64 memberId, DBDatabase& db);
    bool updateGroupRelationByIdRole(qint64 groupId, qint64 memberId, qint64 role, DBDatabase& db);
    bool updateGroupRelationByIdStatus(qint64 groupId, qint64 memberId, qint64 status, DBDatabase& db);
    bool updateGroupRelationByIdDesc(qint64 groupId, qint64 memberId, const QString& desc, DBDatabase& db);

    // Each in a unit of work of its own.
    QList<GroupRelationPO> queryAll();
    QList<GroupRelationPO> queryByGroupId(qint64 groupId);
    // The membership, or a row object with every field absent when there is none.
    GroupRelationPO queryWithGroupId(qint64 groupId, qint64 memberId);

    static GroupRelationPO getGroupRelationFromResultSet(DBResultSet& rs) { return rowOf(rs); }

private:
    GroupRelationDao();
};
