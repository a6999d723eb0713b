#pragma once
// The relation table "user_relation_tb": one row per relation between the logged-in user and
// another user (friendsType 1 friend, 2 deleted friend, 3 the user's own row).
#include "session/db/TableDao.h"
#include "foundation/model/JsonModel.h"

// userId is the owner (the logged-in user), relatedId the other user, friendsDesc the remark.
#define SA_USER_RELATION_FIELDS(F)                                              \
    F(qint64, userId)                                                           \
    F(qint64, relatedId)                                                        \
    F(qint64, friendsType)                                                      \
    F(QString, friendsDesc)

struct UserRelationPO : JsonModel<UserRelationPO> {
    SA_MODEL_MEMBERS(SA_USER_RELATION_FIELDS)
    SA_MODEL(UserRelationPO)
};

class UserRelationDao : public ModelTableDao<UserRelationPO> {
public:
    static UserRelationDao& getInstance();

    // REPLACE on (userId, relatedId); the owner, related id and type must be present.
    bool createOrUpdateUserRelation(const UserRelationPO& relation, DBDatabase& db);
    bool deleteUserRelationById(qint64 userId, qint64 relatedId, DBDatabase& db);
    bool updateUserRelationById(qint64 userId, qint64 relatedId, qint64 type, DBDatabase& db);
    bool updateUserRelationById(qint64 userId, qint64 relatedId, const QString& desc, DBDatabase& db);

    // Every row, whatever its owner; in a unit of work of its own.
    QList<UserRelationPO> queryAll();

    static UserRelationPO getUserRelationFromResultSet(DBResultSet& rs) { return rowOf(rs); }

private:
    UserRelationDao();
};
