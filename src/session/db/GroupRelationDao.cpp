/*
 * Keeps group memberships, one row for each pair of group and member. The constructor passes
 * declarations and indexes to the base class, which makes or extends the table and prepares the
 * whole-row write. Writers run on the caller's handle, so several can share one unit of work.
 * Queries open their own and must stay outside one.
 */
#include "session/db/GroupRelationDao.h"

GroupRelationDao& GroupRelationDao::getInstance()
{
    static GroupRelationDao instance;
    return instance;
}

// A row number of its own comes first; the ids, role and status may not be NULL.
GroupRelationDao::GroupRelationDao()
    : ModelTableDao(QStringLiteral("group_relation_tb"),
                    MergeKey::none(),
                    {{QStringLiteral("groupId"), QStringLiteral("INTEGER NOT NULL")},
                     {QStringLiteral("memberId"), QStringLiteral("INTEGER NOT NULL")},
                     {QStringLiteral("groupUserRole"), QStringLiteral("INTEGER NOT NULL")},
                     {QStringLiteral("groupUserStatus"), QStringLiteral("INTEGER NOT NULL")}},
                    {QStringLiteral("CREATE unique INDEX uq_idx_group_relation ON %@(groupId,memberId);"),
                     QStringLiteral("CREATE INDEX idx_group_relation ON %@(groupId);")},
                    {{QStringLiteral("id"), QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL")}})
{
}

bool GroupRelationDao::createOrUpdateGroupRelation(const GroupRelationPO& r, DBDatabase& db)
{
    // The unique index on (groupId, memberId) is what makes this replace: a second write for group
    // 7, member 9 removes the first row and inserts another with a new id. An absent groupUserDesc
    // overwrites the stored one with NULL.
    return replaceRow(r, db);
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
    // Values are bound in placeholder order, the SET value first. A pair with no stored row
    // changes nothing; no membership is made here.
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

QList<GroupRelationPO> GroupRelationDao::queryAll()
{
    // Every membership of every group (tens of thousands at start-up): counted first, so that
    // the list is made once at its size instead of being copied each time it outgrows itself.
    qsizetype count = 0;
    // Count and rows are read in separate units of work, so the count may be stale by the second
    // read. It only sizes the list; 0 merely reserves nothing.
    read([&](DBDatabase& db) {
        DBResultSet rs = db.executeQuery(statement("SELECT count(*) AS n FROM %@;"));
        if (rs.next()) count = qsizetype(rs.longLongForColumn("n"));
    });
    return rows(statement("SELECT * FROM %@;"), {}, count);
}

// The ids are bound, never written into the statement text.
QList<GroupRelationPO> GroupRelationDao::queryByGroupId(qint64 groupId)
{
    return rows(statement("SELECT * FROM %@ WHERE groupId = ?;"), {groupId});
}

GroupRelationPO GroupRelationDao::queryWithGroupId(qint64 groupId, qint64 memberId)
{
    // The unique index allows one row at most for the pair.
    return firstRow(statement("SELECT * FROM %@ WHERE groupId = ? AND memberId = ?;"), {groupId, memberId})
        .value_or(GroupRelationPO());
}

// The same field list declares the struct's members, and the table's columns follow from it.
SA_MODEL_DEFINE_LIST(GroupRelationPO, SA_GROUP_RELATION_FIELDS)
