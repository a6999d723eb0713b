/*
 * Builds the same JSON object on each call: wholeInfo() takes the common profile fields of each
 * person from user() and adds what depends on the part played, as friend, group member or owner.
 * The owner has id 10001, friends count up from 100000 and members from 200000, so no id occurs
 * twice. The load benchmark relies on this when it expects kFriends + kGroups * kMembers + 1
 * users: 45,001 in a full run, 50 + 4 * 10 + 1 = 91 in a smoke run.
 */
#pragma once
// The account of the largest school the client serves, generated: 5,000 friends and 200 groups
// of 200 members (45,000 users), each with the profile fields the server sends. Shared by the
// benchmarks of the whole-user load and of the start-up from the local store.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "support/BenchSupport.h"

namespace LargeSchool {

constexpr qint64 kOwner = 10001;
inline const int kFriends = BenchSupport::sized(5000, 50);
inline const int kGroups = BenchSupport::sized(200, 4);
inline const int kMembers = BenchSupport::sized(200, 10);

inline QJsonObject user(qint64 id)
{
    // Texts are derived from the id, so they differ between users as real ones do; the phone
    // number pads it to eight digits, 100000 giving 13800100000.
    return QJsonObject{
        {"userId", id},
        {"userNickName", QStringLiteral("同学%1").arg(id)},
        {"userName", QStringLiteral("姓名%1").arg(id)},
        {"userPortrait", QStringLiteral("https://img.example/portrait/%1.jpg").arg(id)},
        {"userTel", QStringLiteral("138%1").arg(id, 8, 10, QLatin1Char('0'))},
        {"userSign", QStringLiteral("好好学习，天天向上")},
        {"userSchoolId", 1001},
        {"userSchoolName", QStringLiteral("示范大学")},
        {"userSex", id % 2 + 1},
        {"distProvCd", "110000"},
        {"distProvName", QStringLiteral("北京市")},
        {"status", 1},
    };
}

// The "userWholeInfo" object of the reply.
inline QJsonObject wholeInfo()
{
    QJsonArray friends;
    for (int i = 0; i < kFriends; ++i) {
        QJsonObject f = user(100000 + i);
        f.insert("friendsType", 1);
        // A remark goes to i = 0, 3, 6 and so on; the others send an empty string.
        f.insert("friendsDesc", i % 3 ? QString() : QStringLiteral("备注%1").arg(i));
        friends.append(f);
    }
    QJsonArray groups;
    // Runs on across the groups: restarting it for each would repeat members and shrink the user
    // count.
    qint64 nextMember = 200000;
    for (int g = 0; g < kGroups; ++g) {
        QJsonArray members;
        for (int m = 0; m < kMembers; ++m) {
            QJsonObject u = user(nextMember++);
            u.insert("groupUserRole", m == 0 ? 1 : 3);
            u.insert("groupUserStatus", 2);
            u.insert("groupUserDesc", m % 4 ? QString() : QStringLiteral("名片%1").arg(m));
            members.append(u);
        }
        groups.append(QJsonObject{{"groupId", 5000 + g},
                                  {"groupName", QStringLiteral("群组%1").arg(g)},
                                  {"groupType", 2},
                                  {"groupTagsId", "1,2"},
                                  {"crtUserId", kOwner},
                                  {"groupUserList", members}});
    }
    QJsonObject own = user(kOwner);
    own.insert("ryToken", "token");
    return QJsonObject{{"userInfo", own},
                       {"userFriendsList", friends},
                       {"userGroupList", groups},
                       {"sysUserInfo", QJsonObject{{"userId", kOwner}, {"userType", 1}, {"schoolId", 1001}}}};
}

} // namespace LargeSchool
