#include "session/db/GroupInfoDao.h"

GroupInfoDao& GroupInfoDao::getInstance()
{
    static GroupInfoDao instance;
    return instance;
}

GroupInfoDao::GroupInfoDao()
    : TableDao(QStringLiteral("group_info_tb"),
               QStringLiteral("CREATE TABLE IF NOT EXISTS group_info_tb (groupId INTEGER PRIMARY KEY NOT NULL, "
                              "groupName TEXT, groupFlag TEXT, groupDesc TEXT, groupType TEXT, groupTypeName TEXT, "
                              "groupTagsId TEXT, groupTagsName TEXT, crtTime TEXT, crtUserId TEXT, crtUserName TEXT)"),
               {QStringLiteral("CREATE unique INDEX idx_groupId ON %@(groupId);")})
    , m_replaceSql(statement("REPLACE INTO %@ (groupId, groupName, groupFlag, groupDesc, groupType, groupTypeName, "
                             "groupTagsId, groupTagsName, crtTime, crtUserId, crtUserName) VALUES (?,?,?,?,?,?,?,?,?,?,?)"))
{
}

bool GroupInfoDao::createOrUpdateGroupInfo(const BaseGroupInfo& g, DBDatabase& db)
{
    return db.executeUpdate(m_replaceSql, {g.groupId, g.groupName, g.groupFlag, g.groupDesc, g.groupType, g.groupTypeName,
                                           g.groupTagsId, g.groupTagsName, g.crtTime, g.crtUserId, g.crtUserName});
}

bool GroupInfoDao::deleteGroupInfoById(qint64 groupId, DBDatabase& db)
{
    return db.executeUpdate(statement("DELETE FROM %@ WHERE groupId=?;"), {groupId});
}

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
    std::optional<BaseGroupInfo> group;
    read([&](DBDatabase& db) {
        DBResultSet rs = db.executeQuery(statement("SELECT * FROM %@ WHERE groupId=?;"), {groupId});
        if (rs.next()) {
            group = getGroupInfoFromResultSet(rs);
        }
    });
    return group;
}

QList<BaseGroupInfo> GroupInfoDao::queryAll()
{
    QList<BaseGroupInfo> groups;
    read([&](DBDatabase& db) {
        DBResultSet rs = db.executeQuery(statement("SELECT * FROM %@ ;"));
        while (rs.next()) {
            groups.append(getGroupInfoFromResultSet(rs));
        }
    });
    return groups;
}

BaseGroupInfo GroupInfoDao::getGroupInfoFromResultSet(DBResultSet& rs)
{
    BaseGroupInfo g;
    g.groupId = rs.longLongForColumn("groupId");
    g.groupName = rs.stringForColumn("groupName");
    g.groupFlag = rs.stringForColumn("groupFlag");
    g.groupDesc = rs.stringForColumn("groupDesc");
    g.groupType = rs.longLongForColumn("groupType");
    g.groupTypeName = rs.stringForColumn("groupTypeName");
    g.groupTagsId = rs.stringForColumn("groupTagsId");
    g.groupTagsName = rs.stringForColumn("groupTagsName");
    g.crtTime = rs.stringForColumn("crtTime");
    g.crtUserId = rs.longLongForColumn("crtUserId");
    g.crtUserName = rs.stringForColumn("crtUserName");
    return g;
}
