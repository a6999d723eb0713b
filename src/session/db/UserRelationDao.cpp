#include "session/db/UserRelationDao.h"

UserRelationDao& UserRelationDao::getInstance()
{
    static UserRelationDao instance;
    return instance;
}

UserRelationDao::UserRelationDao()
    : TableDao(QStringLiteral("user_relation_tb"),
               QStringLiteral("CREATE TABLE IF NOT EXISTS user_relation_tb (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
                              "userId INTEGER NOT NULL, relatedId INTEGER NOT NULL, friendsType INTEGER NOT NULL, "
                              "friendsDesc TEXT)"),
               {QStringLiteral("CREATE unique INDEX idx_user_relation ON %@(userId,relatedId);")})
    , m_replaceSql(statement("REPLACE INTO %@ (userId, relatedId, friendsType, friendsDesc) VALUES (?,?,?,?)"))
{
}

bool UserRelationDao::createOrUpdateUserRelation(const UserRelationPO& r, DBDatabase& db)
{
    return db.executeUpdate(m_replaceSql, {r.userId, r.relatedId, r.friendsType, r.friendsDesc});
}

// The ids are bound, never written into the statement text.
bool UserRelationDao::deleteUserRelationById(qint64 userId, qint64 relatedId, DBDatabase& db)
{
    return db.executeUpdate(statement("DELETE FROM %@ WHERE userId=? AND relatedId=?"), {userId, relatedId});
}

bool UserRelationDao::updateUserRelationById(qint64 userId, qint64 relatedId, qint64 type, DBDatabase& db)
{
    return db.executeUpdate(statement("UPDATE %@ SET friendsType = ? WHERE userId=? AND relatedId=? ;"),
                            {type, userId, relatedId});
}

bool UserRelationDao::updateUserRelationById(qint64 userId, qint64 relatedId, const QString& desc, DBDatabase& db)
{
    return db.executeUpdate(statement("UPDATE %@ SET friendsDesc=? WHERE userId=? AND relatedId=? ;"),
                            {desc, userId, relatedId});
}

QList<UserRelationPO> UserRelationDao::queryAll()
{
    QList<UserRelationPO> rows;
    read([&](DBDatabase& db) {
        DBResultSet rs = db.executeQuery(statement("SELECT * FROM %@;"));
        while (rs.next()) {
            rows.append(getUserRelationFromResultSet(rs));
        }
    });
    return rows;
}

UserRelationPO UserRelationDao::getUserRelationFromResultSet(DBResultSet& rs)
{
    UserRelationPO r;
    r.userId = rs.longLongForColumn("userId");
    r.relatedId = rs.longLongForColumn("relatedId");
    r.friendsType = rs.longLongForColumn("friendsType");
    r.friendsDesc = rs.stringForColumn("friendsDesc");
    return r;
}

SA_MODEL_DEFINE(UserRelationPO,
    SA_FIELD(userId),
    SA_FIELD(relatedId),
    SA_FIELD(friendsType),
    SA_FIELD(friendsDesc))
