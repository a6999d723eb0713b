/*
 * Stores user records in one table through a single shared object, each public method handing its
 * work to the ModelTableDao base or to one prepared statement text. The constructor builds the
 * delete and select texts once, and later calls reuse them with the user id as a parameter.
 * Writers work on the database handle the caller passes in, while the reads take none.
 */
#include "session/db/UserInfoDao.h"

UserInfoDao& UserInfoDao::getInstance()
{
    static UserInfoDao instance;
    return instance;
}

// userSex holds a number, but the stored table declares it TEXT: the value is bound as an
// integer and read back as one.
UserInfoDao::UserInfoDao()
    : ModelTableDao(QStringLiteral("use_info_tb"),
                    MergeKey{QStringLiteral("userId")},
                    {{QStringLiteral("userId"), QStringLiteral("INTEGER PRIMARY KEY NOT NULL")},
                     {QStringLiteral("userSex"), QStringLiteral("TEXT")}},
                    {QStringLiteral("CREATE unique INDEX idx_userId ON %@(userId);")})
    , m_deleteSql(statement("DELETE FROM %@ WHERE userId=?;"))
    , m_queryByIdSql(statement("SELECT * FROM %@ WHERE userId=?;"))
    , m_queryAllSql(statement("SELECT * FROM %@ ;"))
{
}

bool UserInfoDao::createOrUpdateUserInfo(const BaseUserInfoBO& user, DBDatabase& db)
{
    return replaceRow(user, db);
}

bool UserInfoDao::mergeUserInfo(const BaseUserInfoBO& user, DBDatabase& db, BaseUserInfoBO* kept)
{
    return mergeRow(user, db, kept);
}

bool UserInfoDao::deleteUserInfoById(qint64 userId, DBDatabase& db)
{
    // The braces fill the single placeholder of the statement, so the id never becomes part of the
    // SQL text.
    return db.executeUpdate(m_deleteSql, {userId});
}

bool UserInfoDao::updateUserInfoById(qint64 userId, const QString& key, const QString& text, DBDatabase& db)
{
    return updateColumn(key, text, "userId", userId, db);
}

bool UserInfoDao::updateUserInfoById(qint64 userId, const QString& key, qint64 number, DBDatabase& db)
{
    return updateColumn(key, number, "userId", userId, db);
}

std::optional<BaseUserInfoBO> UserInfoDao::queryUserInfoById(qint64 userId)
{
    return firstRow(m_queryByIdSql, {userId});
}

QList<BaseUserInfoBO> UserInfoDao::queryAll()
{
    return rows(m_queryAllSql);
}

void UserInfoDao::queryAll(const std::function<void(BaseUserInfoBO&&)>& each)
{
    // The empty braces are the parameter list, as this statement has no placeholder.
    eachRow(m_queryAllSql, {}, each);
}
