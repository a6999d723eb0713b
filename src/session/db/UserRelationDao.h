#pragma once
// The relation table "user_relation_tb": one row per relation between the logged-in user and
// another user (friendsType 1 friend, 2 deleted friend, 3 the user's own row).
#include "session/db/TableDao.h"
#include "foundation/model/JsonModel.h"

struct UserRelationPO : JsonModel<UserRelationPO> {
    std::optional<qint64> userId;     // the owner: the logged-in user
    std::optional<qint64> relatedId;  // the other user
    std::optional<qint64> friendsType;
    std::optional<QString> friendsDesc;  // the remark name
    SA_MODEL(UserRelationPO)
};

class UserRelationDao : public TableDao {
public:
    static UserRelationDao& getInstance();

    // REPLACE on (userId, relatedId); the owner, related id and type must be present.
    bool createOrUpdateUserRelation(const UserRelationPO& relation, DBDatabase& db);
    bool deleteUserRelationById(qint64 userId, qint64 relatedId, DBDatabase& db);
    bool updateUserRelationById(qint64 userId, qint64 relatedId, qint64 type, DBDatabase& db);
    bool updateUserRelationById(qint64 userId, qint64 relatedId, const QString& desc, DBDatabase& db);

    // Every row, whatever its owner; in a unit of work of its own.
    QList<UserRelationPO> queryAll();

    static UserRelationPO getUserRelationFromResultSet(DBResultSet& rs);

private:
    UserRelationDao();
    const QString m_replaceSql;
};
