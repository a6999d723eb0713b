/*
 * Builds demo users and groups as JSON in the shape of whole user information. Small builders make
 * a base record for a person or a group, and others add a phone, a friendship or a membership to a
 * copy of a person, so one person can appear in several places with different roles. additions()
 * puts these together into pairs of an owner's user id and that owner's part, and appends two
 * generated parts that give the searches something to find. Someone described elsewhere is
 * referred to by id alone. The results depend only on the constants and tables here, so each call
 * gives the same ids and memberships.
 */
#include "ContactsGroupWorld.h"
#include "devserver/DemoSchool.h"

#include <QJsonArray>

namespace ContactsGroupWorld {

namespace {
const QString kSchoolName = QStringLiteral("江城理工大学");

// Base profile of a user, always placed in school 1001. Only sex 1 is named 男; any other value is
// named 女, so pass 1 or 2.
QJsonObject person(qint64 userId, const QString& nickName, const QString& userName, qint64 sex, const QString& sign,
                   bool portrait = true)
{
    QJsonObject user{{"userId", userId},
                     {"userNickName", nickName},
                     {"userName", userName},
                     {"userSex", sex},
                     {"userSexName", sex == 1 ? QStringLiteral("男") : QStringLiteral("女")},
                     {"userSign", sign},
                     {"userSchoolId", 1001},
                     {"userSchoolName", kSchoolName},
                     {"status", 1}};
    // Without a portrait the key is left out altogether, not set to an empty string.
    if (portrait) user.insert("userPortrait", DemoSchool::portraitOf(userId));
    return user;
}

// The user comes in by value, here and in the two functions below, so the caller's object stays as
// it was. A person not passed through here has no "userTel" key at all.
QJsonObject withTel(QJsonObject user, const QString& tel)
{
    user.insert("userTel", tel);
    return user;
}

// The remark is the name the owner gives this friend, kept apart from the nick name; an empty one
// means no remark, as for alice, while 林木 is given 表姐.
QJsonObject asFriend(QJsonObject user, const QString& remark)
{
    user.insert("friendsType", 1);
    user.insert("friendsDesc", remark);
    return user;
}

// Role 1 is the group's creator, 2 a manager and 3 a plain member; card is the name shown within
// this group and may be empty. As the fields go into a copy, wei can be creator of one group and
// plain member of another.
QJsonObject asMember(QJsonObject user, qint64 role, const QString& card)
{
    user.insert("groupUserRole", role);
    user.insert("groupUserStatus", 2);
    user.insert("groupUserDesc", card);
    return user;
}

// A user the fixture files already describe: named by id only, so that the profile stays theirs.
QJsonObject known(qint64 userId)
{
    // Serves for the generated search people too, whose profiles searchPeoplePart gives in full.
    return QJsonObject{{"userId", userId}};
}

// tags and tagNames are parallel comma lists and must keep the same order: "2,5,8,1" goes with
// 运动,旅行,读书,学习. creatorId should be the user whose role in members is 1, as it is for every group
// here; nothing in this function checks it. The picture path follows from the id, so group 3004
// gets static/group/3004.png.
QJsonObject group(qint64 groupId, const QString& name, qint64 type, const QString& typeName, const QString& tags,
                  const QString& tagNames, qint64 creatorId, const QString& creatorName, const QString& desc,
                  const QJsonArray& members)
{
    return QJsonObject{{"groupId", groupId},
                       {"groupName", name},
                       {"groupType", type},
                       {"groupTypeName", typeName},
                       {"groupTagsId", tags},
                       {"groupTagsName", tagNames},
                       {"crtUserId", creatorId},
                       {"crtUserName", creatorName},
                       {"crtTime", QStringLiteral("2025-10-08 19:30:00")},
                       {"groupDesc", desc},
                       {"groupFlag", QStringLiteral("static/group/%1.png").arg(groupId)},
                       {"groupUserList", members}};
}

// People to find by condition: nick names that all hold "同学", both sexes, mostly of school
// 1001, most from 武汉 (home 420100, the demo student's own city) and some from 宜昌 and 长沙, so
// that a condition search of the student's city runs over more than one page.
QPair<qint64, QJsonObject> searchPeoplePart()
{
    // The position in this list fixes a person's id, sex, portrait, home and school, so inserting
    // a name in the middle changes all who follow. The length has to stay 30, which
    // searchGroupsPart relies on when it picks members.
    static const QStringList names = {
        QStringLiteral("雨桐"), QStringLiteral("子轩"), QStringLiteral("欣妍"), QStringLiteral("浩然"), QStringLiteral("梓涵"),
        QStringLiteral("宇航"), QStringLiteral("诗琪"), QStringLiteral("俊杰"), QStringLiteral("思雨"), QStringLiteral("博文"),
        QStringLiteral("佳怡"), QStringLiteral("明轩"), QStringLiteral("雅静"), QStringLiteral("天宇"), QStringLiteral("若曦"),
        QStringLiteral("志强"), QStringLiteral("梦瑶"), QStringLiteral("嘉豪"), QStringLiteral("婉清"), QStringLiteral("泽宇"),
        QStringLiteral("语嫣"), QStringLiteral("晨阳"), QStringLiteral("可馨"), QStringLiteral("文博"), QStringLiteral("心怡"),
        QStringLiteral("俊熙"), QStringLiteral("紫萱"), QStringLiteral("昊天"), QStringLiteral("书瑶"), QStringLiteral("一鸣")};
    QJsonArray people;
    for (int i = 0; i < names.size(); ++i) {
        // Ids run without gaps from 10101 for 雨桐 to 10130 for 一鸣.
        const qint64 userId = kFirstSearchPersonId + i;
        const qint64 sex = i % 2 == 0 ? 2 : 1;
        // Even positions are female and odd ones male, which gives fifteen of each. Every seventh
        // person has no portrait: positions 6, 13, 20 and 27, that is ids 10107, 10114, 10121 and
        // 10128.
        QJsonObject user = person(userId, names.at(i) + QStringLiteral("同学"), names.at(i), sex, QString(), i % 7 != 6);
        // Positions 0 to 23 live in 武汉, 24 to 26 in 宜昌 and 27 to 29 in 长沙: 24, 3 and 3 people.
        const qint64 home = i < 24 ? 420100 : (i < 27 ? 420500 : 430100);
        user.insert("userHome", home);
        // Positions 9, 19 and 29 move to a second school. The inserts replace what person() had
        // set, and id and name must change together.
        if (i % 10 == 9) {
            user.insert("userSchoolId", 1002);
            user.insert("userSchoolName", QStringLiteral("南湖师范学院"));
        }
        people.append(user);
    }
    // Known to the world as users only: nobody's friends, in no group.
    return {10001, QJsonObject{{"userHideList", people}}};
}

// Groups to find by category: eleven more of type 3 (院级社团), so that the category runs over
// two pages, and two of type 10 (学习考试); the demo student is in none of them (the student's
// own groups 3002 and 3006 are of type 3 as well). The types are the twelve categories of the
// find screen, named as the IM_GROUP_TYPE enumeration names them; most have no group at all.
QPair<qint64, QJsonObject> searchGroupsPart()
{
    struct Seed {
        qint64 type;
        const char* name;
        const char* desc;
    };
    // The row's position decides the group's id, creator and members, so new rows belong at the
    // end: one put in the middle would shift the ids after it.
    static const Seed seeds[] = {
        {3, "吉他弹唱社", "每周五晚上琴房见，零基础也欢迎"},
        {3, "桌游俱乐部", "狼人杀、三国杀、卡坦岛，周末约局"},
        {3, "晨跑打卡群", "每天早上六点半操场集合，风雨无阻"},
        {3, "动漫研究会", "新番讨论、漫展组团、同人创作"},
        {3, "书法练习小组", "楷书行书都有，老师每周点评作业"},
        {3, "羽毛球约球群", "东区体育馆，周二周四晚上有场地"},
        {3, "电影赏析会", "每月两次放映会，映后一起聊聊"},
        {3, "烘焙爱好者", "分享配方和失败经验，偶尔团购材料"},
        {3, "天文观测社", "晴朗的夜晚去北山看星星"},
        {3, "摄影外拍小队", "周末外拍，器材不限，手机也行"},
        {3, "围棋交流群", "业余段位对弈，欢迎新手旁观"},
        {10, "高数互助小组", "期末前每晚答疑，整理历年真题"},
        {10, "四六级备考群", "每日单词打卡，周末模考"},
    };
    // Indexed directly by a group's type. The empty first entry is there because types start at 1,
    // and a seed's type must stay within 1 to 12, since the lookup has no bounds check.
    static const QString typeNames[] = {QString(), QStringLiteral("教学安排"), QStringLiteral("学生工作"),
                                        QStringLiteral("院级社团"), QStringLiteral("校级社团"), QStringLiteral("兴趣部落"),
                                        QStringLiteral("同校交友"), QStringLiteral("吐槽八卦"), QStringLiteral("私密空间"),
                                        QStringLiteral("创业交流"), QStringLiteral("学习考试"), QStringLiteral("电子竞技"),
                                        QStringLiteral("其他")};
    QJsonArray groups;
    qint64 groupId = kFirstSearchGroupId;
    int i = 0;
    for (const Seed& seed : seeds) {
        // Creators rotate among five people, ids 10102, 10104, 10106, 10108 and 10110, so the
        // sixth group is again created by 10102.
        const QJsonObject creator = known(kFirstSearchPersonId + (i % 5) * 2 + 1);
        QJsonArray members{asMember(creator, 1, QString())};
        for (int k = 0; k < 3; ++k) {
            // Steps of 7 keep the three picks distinct. For the first group (i = 0) the offsets
            // are 2, 9 and 16, so ids 10103, 10110 and 10117. The remainder by 30 keeps each id
            // within the people of searchPeoplePart.
            const qint64 memberId = kFirstSearchPersonId + (i + k * 7 + 2) % 30;
            // Keeps the creator from being listed twice, once with role 1 and once with role 3. It
            // happens in the second group: for i = 1 the creator and the first pick are both
            // 10104, so that group has three members and the others four.
            if (memberId != creator.value("userId").toInteger()) members.append(asMember(known(memberId), 3, QString()));
        }
        // Ids count up from 3101 to 3113. The creator's name is left empty because known() holds
        // only the id.
        groups.append(group(groupId++, QString::fromUtf8(seed.name), seed.type, typeNames[seed.type], QStringLiteral("1"),
                            QStringLiteral("学习"), creator.value("userId").toInteger(), QString(), QString::fromUtf8(seed.desc),
                            members));
        ++i;
    }
    // One pair carries all thirteen groups, under 10102, the creator of the first. The other
    // groups have their own creators in "crtUserId" and in their member lists.
    return {kFirstSearchPersonId + 1, QJsonObject{{"userGroupList", groups}}};
}
} // namespace

QList<QPair<qint64, QJsonObject>> additions()
{
    // These two have profiles elsewhere; only their friendships and roles are of interest here.
    const QJsonObject me = known(10001);
    const QJsonObject wei = known(10002);
    const QJsonObject alice = person(kAlice, QStringLiteral("alice"), QStringLiteral("艾丽"), 2, QStringLiteral("Keep calm and code on"));
    const QJsonObject emile = person(kEmile, QStringLiteral("Émile"), QStringLiteral("埃米尔"), 1,
                                     QStringLiteral("交换生，来自里昂，喜欢拍照"));
    const QJsonObject zhou = person(kZhou, QStringLiteral("3号床老周"), QStringLiteral("周强"), 1, QString(), false);
    const QJsonObject fan = person(kFan, QStringLiteral("张小凡"), QStringLiteral("张小凡"), 1, QStringLiteral("凡事尽力"));
    const QJsonObject lin = person(10015, QStringLiteral("林木"), QStringLiteral("林木森"), 2, QStringLiteral("班级事务找我"));
    // Members of the student's own group who are not friends: with and without phones.
    const QJsonObject bai = withTel(person(10021, QStringLiteral("白露"), QStringLiteral("白露"), 2, QStringLiteral("早起的鸟儿")),
                                    QStringLiteral("13612340021"));
    const QJsonObject chen = person(10022, QStringLiteral("陈思远"), QStringLiteral("陈思远"), 1, QString());
    const QJsonObject zhao = withTel(person(10023, QStringLiteral("赵磊"), QStringLiteral("赵磊"), 1, QStringLiteral("C++ 爱好者")),
                                     QStringLiteral("13612340023"));
    const QJsonObject ben = person(10024, QStringLiteral("ben"), QStringLiteral("本杰明"), 1, QString(), false);

    // The same person objects serve the friend list and both groups. Friend fields and member
    // fields go onto separate copies, so lin's remark 表姐 does not turn up in a group, nor the card
    // 副组长 in the friend list.
    const QJsonObject studentPart{
        {"userFriendsList", QJsonArray{asFriend(alice, QString()), asFriend(emile, QString()), asFriend(zhou, QString()),
                                       asFriend(fan, QString()), asFriend(lin, QStringLiteral("表姐"))}},
        {"userGroupList",
         QJsonArray{group(kManagedGroupId, QStringLiteral("校篮球队"), 4, QStringLiteral("校级社团"), QStringLiteral("2,5,8,1"),
                          QStringLiteral("运动,旅行,读书,学习"), 10002, QStringLiteral("张伟"),
                          QStringLiteral("每周二、周四晚七点在东区体育馆训练，比赛前加练。新队员请先找队长报名，"
                                         "训练请自带球鞋和水。"),
                          QJsonArray{asMember(wei, 1, QStringLiteral("队长阿伟")), asMember(me, 2, QStringLiteral("副队长")),
                                     asMember(fan, 3, QString()), asMember(alice, 3, QStringLiteral("啦啦队")),
                                     asMember(lin, 3, QString())}),
                    // The student's second own group: a second manager and plain members under
                    // several letters and "#", with and without phones and card names.
                    group(kTeamGroupId, QStringLiteral("算法竞赛小组"), 3, QStringLiteral("院级社团"), QStringLiteral("7,1,3"),
                          QStringLiteral("编程,学习,音乐"), 10001, QStringLiteral("李晓明"),
                          QStringLiteral("每周三晚上机房刷题，周末模拟赛，备战区域赛。"),
                          QJsonArray{asMember(me, 1, QString()), asMember(lin, 2, QStringLiteral("副组长")),
                                     asMember(wei, 3, QString()), asMember(alice, 3, QString()), asMember(emile, 3, QString()),
                                     asMember(zhou, 3, QString()), asMember(fan, 3, QStringLiteral("小凡")),
                                     asMember(bai, 3, QStringLiteral("白露-大二")), asMember(chen, 3, QString()),
                                     asMember(zhao, 3, QString()), asMember(ben, 3, QString())})}}};
    // Owned by Émile, not by the student, so that the group exists while the student is not among
    // its members.
    const QJsonObject strangerPart{
        {"userGroupList",
         QJsonArray{group(kStrangeGroupId, QStringLiteral("摄影爱好者协会"), 3, QStringLiteral("院级社团"), QStringLiteral("4,5"),
                          QStringLiteral("摄影,旅行"), kEmile, QStringLiteral("埃米尔"), QStringLiteral("周末一起扫街拍照，交流后期技巧"),
                          QJsonArray{asMember(emile, 1, QString()), asMember(zhou, 3, QString())})}}};
    // 学生会: the demo teacher leads it, the student's classmate chairs it.
    const QJsonObject teacher = known(20001);
    // bai is reused with the full profile, while 10013 is given by id only. The student 10001 must
    // stay out of this list, because joining this group is meant to go through a request.
    const QJsonObject unionPart{
        {"userGroupList",
         QJsonArray{group(kStudentUnionGroupId, QStringLiteral("学生会"), 4, QStringLiteral("校级社团"), QStringLiteral("2,1"),
                          QStringLiteral("运动,学习"), 20001, QStringLiteral("王芳"),
                          QStringLiteral("校学生会工作交流群，活动通知与分工安排在此发布。"),
                          QJsonArray{asMember(teacher, 1, QStringLiteral("指导老师")), asMember(wei, 2, QStringLiteral("主席")),
                                     asMember(known(10013), 3, QString()), asMember(bai, 3, QString())})}}};
    // The list order is the seeding order. The generated people stand before the generated groups,
    // which name them by id only.
    return {{10001, studentPart}, {kEmile, strangerPart}, {20001, unionPart}, searchPeoplePart(), searchGroupsPart()};
}

} // namespace ContactsGroupWorld
