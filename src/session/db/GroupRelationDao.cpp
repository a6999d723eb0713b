#include "session/db/GroupRelationDao.h"

GroupRelationDao& GroupRelationDao::getInstance()
{
    static GroupRelationDao instance;
    return instance;
}

GroupRelationDao::GroupRelationDao()
    : TableDao(QStringLiteral("group_relation_tb"),
               QStringLiteral("CREATE TABLE IF NOT EXISTS group_relation_tb (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
                              "groupId INTEGER NOT NULL, memberId INTEGER NOT NULL, groupUserRole INTEGER NOT NULL, "
                              "groupUserStatus INTEGER NOT NULL, groupUserDesc TEXT)"),
               {QStringLiteral("CREATE unique INDEX uq_idx_group_relation ON %@(groupId,memberId);"),
                QStringLiteral("CREATE INDEX idx_group_relation ON %@(groupId);")})
    , m_replaceSql(statement(
          "REPLACE INTO %@ (groupId, memberId, groupUserRole, groupUserStatus, groupUserDesc) VALUES (?,?,?,?,?)"))
{
}

bool GroupRelationDao::createOrUpdateGroupRelation(const GroupRelationPO& r, DBDatabase& db)
{
    return db.executeUpdate(m_replaceSql, {r.groupId, r.memberId, r.groupUserRole, r.groupUserStatus, r.groupUserDesc});
}

bool GroupRelationDao::deleteGroupRelationById(qint64 groupId, DBDatabase& db)
{
    return db.executeUpdate(statement("DELETE FROM %@ WHERE groupId=?;"), {groupId});
}

bool GroupRelationDao::deleteGroupRelationById(qint64 groupId, qint64 memberId, DBDatabase& db)
{
    return db.executeUpdate(statement("DELETE FROM %@ WHERE groupId=? AND memberId=?"), {groupId, memberId});
}

bool GroupRelationDao::updateGroupRelationByIdRole(qint64 groupId, qint64 memberId, qint64 role, DBDatabase& db)
{
    return db.executeUpdate(statement("UPDATE %@ SET groupUserRole=? WHERE groupId=? AND memberId=? ;"),
                            {role, groupId, memberId});
}

bool GroupRelationDao::updateGroupRelationByIdStatus(qint64 groupId, qint64 memberId, qint64 status, DBDatabase& db)
{
    return db.executeUpdate(statement("UPDATE %@ SET groupUserStatus=? WHERE groupId=? AND memberId=? ;"),
                            {status, groupId, memberId});
}

bool GroupRelationDao::updateGroupRelationByIdDesc(qint64 groupId, qint64 memberId, const QString& desc, DBDatabase& db)
{
    return db.executeUpdate(statement("UPDATE %@ SET groupUserDesc=? WHERE groupId=? AND memberId=? ;"),
                            {desc, groupId, memberId});
}

QList<GroupRelationPO> GroupRelationDao::queryRows(const QString& sql, const QList<DBValue>& args, qsizetype expected)
{
    QList<GroupRelationPO> rows;
    rows.reserve(expected);   // a hint: a write between the count and the read only costs a copy
    read([&](DBDatabase& db) {
        DBResultSet rs = db.executeQuery(sql, args);
        while (rs.next()) {
            rows.append(getGroupRelationFromResultSet(rs));
        }
    });
    return rows;
}

QList<GroupRelationPO> GroupRelationDao::queryAll()
{
    // Every membership of every group (tens of thousands at start-up): counted first, so that
    // the list is made once at its size instead of being copied each time it outgrows itself.
    qsizetype count = 0;
    read([&](DBDatabase& db) {
        DBResultSet rs = db.executeQuery(statement("SELECT count(*) AS n FROM %@;"));
        if (rs.next()) count = qsizetype(rs.longLongForColumn("n"));
    });
    return queryRows(statement("SELECT * FROM %@;"), {}, count);
}

// The ids are bound, never written into the statement text.
QList<GroupRelationPO> GroupRelationDao::queryByGroupId(qint64 groupId)
{
    return queryRows(statement("SELECT * FROM %@ WHERE groupId = ?;"), {groupId});
}

GroupRelationPO GroupRelationDao::queryWithGroupId(qint64 groupId, qint64 memberId)
{
    const QList<GroupRelationPO> rows =
        queryRows(statement("SELECT * FROM %@ WHERE groupId = ? AND memberId = ?;"), {groupId, memberId});
    return rows.isEmpty() ? GroupRelationPO() : rows.last();
}

GroupRelationPO GroupRelationDao::getGroupRelationFromResultSet(DBResultSet& rs)
{
    GroupRelationPO r;
    r.groupId = rs.longLongForColumn("groupId");
    r.memberId = rs.longLongForColumn("memberId");
    r.groupUserRole = rs.longLongForColumn("groupUserRole");
    r.groupUserStatus = rs.longLongForColumn("groupUserStatus");
    r.groupUserDesc = rs.stringForColumn("groupUserDesc");
    return r;
}

SA_MODEL_DEFINE(GroupRelationPO,
    SA_FIELD(groupId),
    SA_FIELD(memberId),
    SA_FIELD(groupUserRole),
    SA_FIELD(groupUserStatus),
    SA_FIELD(groupUserDesc))
