#include "session/db/GroupInfoDao.h"

GroupInfoDao& GroupInfoDao::getInstance()
{
    static GroupInfoDao instance;
    return instance;
}

// groupType and crtUserId hold numbers, but the stored table declares them TEXT: the values
// are bound as integers and read back as such.
GroupInfoDao::GroupInfoDao()
    : ModelTableDao(QStringLiteral("group_info_tb"),
                    MergeKey{QStringLiteral("groupId")},
                    {{QStringLiteral("groupId"), QStringLiteral("INTEGER PRIMARY KEY NOT NULL")},
                     {QStringLiteral("groupType"), QStringLiteral("TEXT")},
                     {QStringLiteral("crtUserId"), QStringLiteral("TEXT")}},
                    {QStringLiteral("CREATE unique INDEX idx_groupId ON %@(groupId);")})
{
}

bool GroupInfoDao::createOrUpdateGroupInfo(const BaseGroupInfo& g, DBDatabase& db)
{
    return replaceRow(g, db);
}

bool GroupInfoDao::deleteGroupInfoById(qint64 groupId, DBDatabase& db)
{
    return db.executeUpdate(statement("DELETE FROM %@ WHERE groupId=?;"), {groupId});
}

// The fields a group's owner edits; the type name, tag names and creator keep their values.
bool GroupInfoDao::updateGroupInfo(const BaseGroupInfo& g, DBDatabase& db)
{
    return db.executeUpdate(
        statement("UPDATE %@ SET groupName=?,groupFlag=?,groupDesc=?,groupType=?,groupTagsId=? WHERE groupId=?;"),
        {g.groupName, g.groupFlag, g.groupDesc, g.groupType, g.groupTagsId, g.groupId});
}

bool GroupInfoDao::updateGroupInfoById(qint64 groupId, const QString& key, const QString& text, DBDatabase& db)
{
    return updateColumn(key, text, "groupId", groupId, db);
}

bool GroupInfoDao::updateGroupInfoById(qint64 groupId, const QString& key, qint64 number, DBDatabase& db)
{
    return updateColumn(key, number, "groupId", groupId, db);
}

std::optional<BaseGroupInfo> GroupInfoDao::queryGroupInfoById(qint64 groupId)
{
    return firstRow(statement("SELECT * FROM %@ WHERE groupId=?;"), {groupId});
}

QList<BaseGroupInfo> GroupInfoDao::queryAll()
{
    return rows(statement("SELECT * FROM %@ ;"));
}
