/*
 * Stores who is related to whom, one row per owner and related user, through a single shared
 * object. Inserting and reading whole rows goes through the ModelTableDao base, while deletes and
 * single-column updates run their own statements on the caller's database handle.
 */
#include "session/db/UserRelationDao.h"

UserRelationDao& UserRelationDao::getInstance()
{
    static UserRelationDao instance;
    return instance;
}

// A row number of its own comes first; the owner, related id and type may not be NULL.
UserRelationDao::UserRelationDao()
    : ModelTableDao(QStringLiteral("user_relation_tb"),
                    MergeKey::none(),
                    {{QStringLiteral("userId"), QStringLiteral("INTEGER NOT NULL")},
                     {QStringLiteral("relatedId"), QStringLiteral("INTEGER NOT NULL")},
                     {QStringLiteral("friendsType"), QStringLiteral("INTEGER NOT NULL")}},
                    {QStringLiteral("CREATE unique INDEX idx_user_relation ON %@(userId,relatedId);")},
                    {{QStringLiteral("id"), QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL")}})
{
}

bool UserRelationDao::createOrUpdateUserRelation(const UserRelationPO& r, DBDatabase& db)
{
    // The record carries no "id", so a conflict can only come from the unique index on (userId,
    // relatedId): writing (5, 9, type 1) over (5, 9, type 2) leaves one row, with type 1.
    return replaceRow(r, db);
}

// The ids are bound, never written into the statement text.
bool UserRelationDao::deleteUserRelationById(qint64 userId, qint64 relatedId, DBDatabase& db)
{
    return db.executeUpdate(statement("DELETE FROM %@ WHERE userId=? AND relatedId=?"), {userId, relatedId});
}

bool UserRelationDao::updateUserRelationById(qint64 userId, qint64 relatedId, qint64 type, DBDatabase& db)
{
    // Placeholders are filled by position: the new type goes first because SET precedes WHERE,
    // although it is the last of the method's parameters.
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
    return rows(statement("SELECT * FROM %@;"));
}

SA_MODEL_DEFINE_LIST(UserRelationPO, SA_USER_RELATION_FIELDS)
