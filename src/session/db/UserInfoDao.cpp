#include "session/db/UserInfoDao.h"

namespace {
const char* const kTable = "use_info_tb";
const char* const kCreate =
    "CREATE TABLE IF NOT EXISTS use_info_tb (userId INTEGER PRIMARY KEY NOT NULL, userBirthday TEXT, "
    "distCityCd TEXT, distCityName TEXT, distProvCd TEXT, distProvName TEXT, distCountryCd TEXT, "
    "distCountryName TEXT, status INTEGER, userCountry INTEGER, userCountryName TEXT, userHome INTEGER, "
    "userHomeName TEXT, userNickName TEXT, userName TEXT, ryToken TEXT, userSchoolId INTEGER, "
    "userSchoolName TEXT, userSex TEXT, userSexName TEXT, userSign TEXT, userTel TEXT, userServiceId INTEGER, "
    "userServiceName TEXT, friendsNum INTEGER, maxFriendsNum INTEGER, groupNum INTEGER, maxGroupNum INTEGER, "
    "groupCrtNum INTEGER, maxGroupCrtNum INTEGER, userPortrait TEXT)";
const char* const kIndex = "CREATE unique INDEX idx_userId ON %@(userId);";
// The columns a whole row is written with, in the order writeRow() binds them.
const char* const kRowColumns =
    "userId, userBirthday, distCityCd, distCityName, distProvCd, distProvName, distCountryCd, distCountryName, "
    "status, userCountry, userCountryName, userHome, userHomeName, userNickName, userName, ryToken, userSchoolId, "
    "userSchoolName, userSex, userSexName, userSign, userTel, userServiceId, userServiceName, friendsNum, "
    "maxFriendsNum, groupNum, maxGroupNum, groupCrtNum, maxGroupCrtNum, userPortrait";

QString placeholders()
{
    const qsizetype count = QString::fromLatin1(kRowColumns).count(QLatin1Char(',')) + 1;
    QStringList marks;
    marks.fill(QStringLiteral("?"), count);
    return marks.join(QLatin1Char(','));
}

// An insert that, for a stored user, sets each column only from a value that is there: a NULL
// (a field the record does not carry) keeps what the row holds.
QString mergeStatement()
{
    QStringList sets;
    for (const QString& column : QString::fromLatin1(kRowColumns).split(QStringLiteral(", "))) {
        if (column != QLatin1String("userId")) sets << QStringLiteral("%1=ifnull(excluded.%1, %1)").arg(column);
    }
    return QStringLiteral("INSERT INTO %@ (%1) VALUES (%2) ON CONFLICT(userId) DO UPDATE SET %3")
        .arg(QLatin1String(kRowColumns), placeholders(), sets.join(QStringLiteral(", ")));
}
} // namespace

UserInfoDao& UserInfoDao::getInstance()
{
    static UserInfoDao instance;
    return instance;
}

UserInfoDao::UserInfoDao()
    : TableDao(QString::fromLatin1(kTable), QString::fromLatin1(kCreate),
               {QString::fromLatin1(kIndex)})
    , m_replaceSql(statement(QStringLiteral("REPLACE INTO %@ (%1) VALUES (%2)")
                                 .arg(QLatin1String(kRowColumns), placeholders())
                                 .toUtf8()
                                 .constData()))
    , m_mergeSql(statement(mergeStatement().toUtf8().constData()))
    , m_deleteSql(statement("DELETE FROM %@ WHERE userId=?;"))
    , m_queryByIdSql(statement("SELECT * FROM %@ WHERE userId=?;"))
    , m_queryAllSql(statement("SELECT * FROM %@ ;"))
{
}

bool UserInfoDao::createOrUpdateUserInfo(const BaseUserInfoBO& user, DBDatabase& db)
{
    return writeRow(m_replaceSql, user, db);
}

bool UserInfoDao::mergeUserInfo(const BaseUserInfoBO& user, DBDatabase& db)
{
    return writeRow(m_mergeSql, user, db);
}

bool UserInfoDao::writeRow(const QString& sql, const BaseUserInfoBO& u, DBDatabase& db)
{
    return db.executeUpdate(sql,
        {u.userId, u.userBirthday, u.distCityCd, u.distCityName, u.distProvCd, u.distProvName, u.distCountryCd,
         u.distCountryName, u.status, u.userCountry, u.userCountryName, u.userHome, u.userHomeName, u.userNickName,
         u.userName, u.ryToken, u.userSchoolId, u.userSchoolName, u.userSex, u.userSexName, u.userSign, u.userTel,
         u.userServiceId, u.userServiceName, u.friendsNum, u.maxFriendsNum, u.groupNum, u.maxGroupNum, u.groupCrtNum,
         u.maxGroupCrtNum, u.userPortrait});
}

bool UserInfoDao::deleteUserInfoById(qint64 userId, DBDatabase& db)
{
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
    std::optional<BaseUserInfoBO> user;
    read([&](DBDatabase& db) {
        DBResultSet rs = db.executeQuery(m_queryByIdSql, {userId});
        if (rs.next()) {
            user = getUserInfoFromResultSet(rs);
        }
    });
    return user;
}

QList<BaseUserInfoBO> UserInfoDao::queryAll()
{
    QList<BaseUserInfoBO> users;
    queryAll([&users](BaseUserInfoBO&& user) { users.append(std::move(user)); });
    return users;
}

void UserInfoDao::queryAll(const std::function<void(BaseUserInfoBO&&)>& each)
{
    read([&](DBDatabase& db) {
        DBResultSet rs = db.executeQuery(m_queryAllSql);
        while (rs.next()) {
            each(getUserInfoFromResultSet(rs));
        }
    });
}

BaseUserInfoBO UserInfoDao::getUserInfoFromResultSet(DBResultSet& rs)
{
    BaseUserInfoBO u;
    // Read in table order, so that each name is found at once.
    u.userId = rs.longLongForColumn("userId");
    u.userBirthday = rs.stringForColumn("userBirthday");
    u.distCityCd = rs.stringForColumn("distCityCd");
    u.distCityName = rs.stringForColumn("distCityName");
    u.distProvCd = rs.stringForColumn("distProvCd");
    u.distProvName = rs.stringForColumn("distProvName");
    u.distCountryCd = rs.stringForColumn("distCountryCd");
    u.distCountryName = rs.stringForColumn("distCountryName");
    u.status = rs.longLongForColumn("status");
    u.userCountry = rs.longLongForColumn("userCountry");
    u.userCountryName = rs.stringForColumn("userCountryName");
    u.userHome = rs.longLongForColumn("userHome");
    u.userHomeName = rs.stringForColumn("userHomeName");
    u.userNickName = rs.stringForColumn("userNickName");
    u.userName = rs.stringForColumn("userName");
    u.ryToken = rs.stringForColumn("ryToken");
    u.userSchoolId = rs.longLongForColumn("userSchoolId");
    u.userSchoolName = rs.stringForColumn("userSchoolName");
    u.userSex = rs.longLongForColumn("userSex");
    u.userSexName = rs.stringForColumn("userSexName");
    u.userSign = rs.stringForColumn("userSign");
    u.userTel = rs.stringForColumn("userTel");
    u.userServiceId = rs.longLongForColumn("userServiceId");
    u.userServiceName = rs.stringForColumn("userServiceName");
    u.friendsNum = rs.longLongForColumn("friendsNum");
    u.maxFriendsNum = rs.longLongForColumn("maxFriendsNum");
    u.groupNum = rs.longLongForColumn("groupNum");
    u.maxGroupNum = rs.longLongForColumn("maxGroupNum");
    u.groupCrtNum = rs.longLongForColumn("groupCrtNum");
    u.maxGroupCrtNum = rs.longLongForColumn("maxGroupCrtNum");
    u.userPortrait = rs.stringForColumn("userPortrait");
    return u;
}
