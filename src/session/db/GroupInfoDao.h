#pragma once
// The group table "group_info_tb": one row per group of the logged-in user. Its columns are the
// group record's fields (BaseGroupInfo).
#include "session/db/TableDao.h"
#include "session/model/BaseGroupInfo.h"

class GroupInfoDao : public ModelTableDao<BaseGroupInfo> {
public:
    static GroupInfoDao& getInstance();

    // REPLACE of the whole row.
    bool createOrUpdateGroupInfo(const BaseGroupInfo& group, DBDatabase& db);
    bool deleteGroupInfoById(qint64 groupId, DBDatabase& db);
    // Name, portrait, introduction, type and tag ids; the type name, tag names and creator
    // keep their stored values.
    bool updateGroupInfo(const BaseGroupInfo& group, DBDatabase& db);
    // One column of the group's row; `key` must be a column of the table.
    bool updateGroupInfoById(qint64 groupId, const QString& key, const QString& text, DBDatabase& db);
    bool updateGroupInfoById(qint64 groupId, const QString& key, qint64 number, DBDatabase& db);

    // Each in a unit of work of its own.
    std::optional<BaseGroupInfo> queryGroupInfoById(qint64 groupId);
    QList<BaseGroupInfo> queryAll();

    static BaseGroupInfo getGroupInfoFromResultSet(DBResultSet& rs) { return rowOf(rs); }

private:
    GroupInfoDao();
};
