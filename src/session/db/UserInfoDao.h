#pragma once
// The user table "use_info_tb": one row per known user. Its columns are the user record's
// fields (BaseUserInfoBO).
#include "session/db/TableDao.h"
#include "session/model/BaseUserInfoBO.h"

class UserInfoDao : public ModelTableDao<BaseUserInfoBO> {
public:
    static UserInfoDao& getInstance();

    // REPLACE of the whole row: fields absent in `user` become NULL.
    bool createOrUpdateUserInfo(const BaseUserInfoBO& user, DBDatabase& db);
    // The row of a record received from outside (a notice, a member list, a request): the stored
    // row takes the fields `user` carries and keeps the others (the record's own merge,
    // takeFieldsOf); a new user is written as it is. `kept`, when given, gets the record the row
    // now holds (it may be `user` itself). False, and nothing written, when the stored row
    // cannot be read.
    bool mergeUserInfo(const BaseUserInfoBO& user, DBDatabase& db, BaseUserInfoBO* kept = nullptr);
    bool deleteUserInfoById(qint64 userId, DBDatabase& db);
    // One column of the user's row; `key` must be a column of the table.
    bool updateUserInfoById(qint64 userId, const QString& key, const QString& text, DBDatabase& db);
    bool updateUserInfoById(qint64 userId, const QString& key, qint64 number, DBDatabase& db);

    // Each in a unit of work of its own.
    std::optional<BaseUserInfoBO> queryUserInfoById(qint64 userId);
    QList<BaseUserInfoBO> queryAll();
    // The same row by row, each handed over as it is read (no list of every user at once).
    void queryAll(const std::function<void(BaseUserInfoBO&&)>& each);

    static BaseUserInfoBO getUserInfoFromResultSet(DBResultSet& rs) { return rowOf(rs); }

private:
    UserInfoDao();
    const QString m_deleteSql;
    const QString m_queryByIdSql;
    const QString m_queryAllSql;
};
