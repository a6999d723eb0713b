/*
 * Turns the rows of four already prepared statements into lists of the contact models, with no
 * table object in between. read() drains the statements one after another, and text() converts
 * each nullable text column. Columns are found by position alone, so the code depends on the order
 * in which the tables declare them: a column added or moved there shifts values into the wrong
 * fields without any error. The caller keeps the statements and can pass them again, since each is
 * reset once its rows are read.
 */
#pragma once
// The four contact tables read back with raw SQLite into the same models, columns by index: the
// baseline of the benchmarks that read the contact store.
#include "session/db/GroupRelationDao.h"
#include "session/db/UserRelationDao.h"
#include "session/model/BaseGroupInfo.h"
#include "session/model/BaseUserInfoBO.h"

#include <QList>
#include <QString>
#include <optional>
#include <sqlite3.h>

namespace RawContactRead {

// Keeps NULL apart from an empty string: the first gives nullopt, the second an empty QString. The
// type is asked before the text is fetched, because SQLite leaves it undefined after a conversion.
// fromUtf8 copies the bytes, which SQLite keeps valid only until the next step or reset.
inline std::optional<QString> text(sqlite3_stmt* s, int i)
{
    if (sqlite3_column_type(s, i) == SQLITE_NULL) {
        return std::nullopt;
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
}

// Owns its values outright; nothing in it points back into a statement.
struct Rows {
    QList<BaseUserInfoBO> users;
    QList<UserRelationPO> relations;
    QList<BaseGroupInfo> groups;
    QList<GroupRelationPO> members;
};

// Steps the four prepared "SELECT * FROM <table>" statements to their ends and resets them.
inline Rows read(sqlite3_stmt* users, sqlite3_stmt* relations, sqlite3_stmt* groups, sqlite3_stmt* members)
{
    // The four parameters share one type, so the compiler does not notice two statements passed in
    // the wrong order.
    Rows rows;
    {
        QList<BaseUserInfoBO>& us = rows.users;
        while (sqlite3_step(users) == SQLITE_ROW) {
            BaseUserInfoBO u;
            // Counts through the columns from 0 (userId) to 30 (userPortrait); the assignments
            // below must therefore stay in table order, and dropping one shifts all that follow.
            int i = 0;
            u.userId = sqlite3_column_int64(users, i++);
            u.userBirthday = text(users, i++);
            u.distCityCd = text(users, i++);
            u.distCityName = text(users, i++);
            u.distProvCd = text(users, i++);
            u.distProvName = text(users, i++);
            u.distCountryCd = text(users, i++);
            u.distCountryName = text(users, i++);
            // sqlite3_column_int64 gives 0 for NULL, so unlike the texts a missing number cannot
            // be told from a stored 0.
            u.status = sqlite3_column_int64(users, i++);
            u.userCountry = sqlite3_column_int64(users, i++);
            u.userCountryName = text(users, i++);
            u.userHome = sqlite3_column_int64(users, i++);
            u.userHomeName = text(users, i++);
            u.userNickName = text(users, i++);
            u.userName = text(users, i++);
            u.ryToken = text(users, i++);
            u.userSchoolId = sqlite3_column_int64(users, i++);
            u.userSchoolName = text(users, i++);
            u.userSex = sqlite3_column_int64(users, i++);
            u.userSexName = text(users, i++);
            u.userSign = text(users, i++);
            u.userTel = text(users, i++);
            u.userServiceId = sqlite3_column_int64(users, i++);
            u.userServiceName = text(users, i++);
            u.friendsNum = sqlite3_column_int64(users, i++);
            u.maxFriendsNum = sqlite3_column_int64(users, i++);
            u.groupNum = sqlite3_column_int64(users, i++);
            u.maxGroupNum = sqlite3_column_int64(users, i++);
            u.groupCrtNum = sqlite3_column_int64(users, i++);
            u.maxGroupCrtNum = sqlite3_column_int64(users, i++);
            u.userPortrait = text(users, i++);
            us.append(std::move(u));
        }
        // Back to the start, so that the next call reads from the first row; it also ends this
        // statement's hold on the read.
        sqlite3_reset(users);
        QList<UserRelationPO>& rs = rows.relations;
        while (sqlite3_step(relations) == SQLITE_ROW) {
            UserRelationPO r;
            // Indexes start at 1 here and for the members below: column 0 is not read, as the
            // model is filled from the columns after it.
            r.userId = sqlite3_column_int64(relations, 1);
            r.relatedId = sqlite3_column_int64(relations, 2);
            r.friendsType = sqlite3_column_int64(relations, 3);
            r.friendsDesc = text(relations, 4);
            rs.append(std::move(r));
        }
        sqlite3_reset(relations);
        QList<BaseGroupInfo>& gs = rows.groups;
        while (sqlite3_step(groups) == SQLITE_ROW) {
            BaseGroupInfo g;
            g.groupId = sqlite3_column_int64(groups, 0);
            g.groupName = text(groups, 1);
            g.groupFlag = text(groups, 2);
            g.groupDesc = text(groups, 3);
            g.groupType = sqlite3_column_int64(groups, 4);
            g.groupTypeName = text(groups, 5);
            g.groupTagsId = text(groups, 6);
            g.groupTagsName = text(groups, 7);
            g.crtTime = text(groups, 8);
            g.crtUserId = sqlite3_column_int64(groups, 9);
            g.crtUserName = text(groups, 10);
            gs.append(std::move(g));
        }
        sqlite3_reset(groups);
        QList<GroupRelationPO>& ms = rows.members;
        while (sqlite3_step(members) == SQLITE_ROW) {
            GroupRelationPO m;
            m.groupId = sqlite3_column_int64(members, 1);
            m.memberId = sqlite3_column_int64(members, 2);
            m.groupUserRole = sqlite3_column_int64(members, 3);
            m.groupUserStatus = sqlite3_column_int64(members, 4);
            m.groupUserDesc = text(members, 5);
            ms.append(std::move(m));
        }
        sqlite3_reset(members);
    }
    return rows;
}

} // namespace RawContactRead
