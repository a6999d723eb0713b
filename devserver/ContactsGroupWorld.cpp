#include "ContactsGroupWorld.h"

#include <QJsonArray>

namespace ContactsGroupWorld {

namespace {
const QString kSchoolName = QStringLiteral("江城理工大学");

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
    if (portrait) user.insert("userPortrait", QStringLiteral("http://127.0.0.1:8866/static/portrait/%1.png").arg(userId));
    return user;
}

QJsonObject withTel(QJsonObject user, const QString& tel)
{
    user.insert("userTel", tel);
    return user;
}

QJsonObject asFriend(QJsonObject user, const QString& remark)
{
    user.insert("friendsType", 1);
    user.insert("friendsDesc", remark);
    return user;
}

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
    return QJsonObject{{"userId", userId}};
}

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
                       {"crtTime", QStringLiteral("2018-10-08 19:30:00")},
                       {"groupDesc", desc},
                       {"groupFlag", QStringLiteral("http://127.0.0.1:8866/static/group/%1.png").arg(groupId)},
                       {"groupUserList", members}};
}
} // namespace

QList<QPair<qint64, QJsonObject>> additions()
{
    const QJsonObject me = known(10001);
    const QJsonObject wei = known(10002);
    const QJsonObject alice = person(10011, QStringLiteral("alice"), QStringLiteral("艾丽"), 2, QStringLiteral("Keep calm and code on"));
    const QJsonObject emile = person(10012, QStringLiteral("Émile"), QStringLiteral("埃米尔"), 1,
                                     QStringLiteral("交换生，来自里昂，喜欢拍照"));
    const QJsonObject zhou = person(10013, QStringLiteral("3号床老周"), QStringLiteral("周强"), 1, QString(), false);
    const QJsonObject fan = person(10014, QStringLiteral("张小凡"), QStringLiteral("张小凡"), 1, QStringLiteral("凡事尽力"));
    const QJsonObject lin = person(10015, QStringLiteral("林木"), QStringLiteral("林木森"), 2, QStringLiteral("班级事务找我"));
    // Members of the student's own group who are not friends: with and without phones.
    const QJsonObject bai = withTel(person(10021, QStringLiteral("白露"), QStringLiteral("白露"), 2, QStringLiteral("早起的鸟儿")),
                                    QStringLiteral("13612340021"));
    const QJsonObject chen = person(10022, QStringLiteral("陈思远"), QStringLiteral("陈思远"), 1, QString());
    const QJsonObject zhao = withTel(person(10023, QStringLiteral("赵磊"), QStringLiteral("赵磊"), 1, QStringLiteral("C++ 爱好者")),
                                     QStringLiteral("13612340023"));
    const QJsonObject ben = person(10024, QStringLiteral("ben"), QStringLiteral("本杰明"), 1, QString(), false);

    const QJsonObject studentPart{
        {"userFriendsList", QJsonArray{asFriend(alice, QString()), asFriend(emile, QString()), asFriend(zhou, QString()),
                                       asFriend(fan, QString()), asFriend(lin, QStringLiteral("班长"))}},
        {"userGroupList",
         QJsonArray{group(kManagedGroupId, QStringLiteral("校篮球队"), 2, QStringLiteral("社团群"), QStringLiteral("2,5,8,1"),
                          QStringLiteral("运动,旅行,读书,学习"), 10002, QStringLiteral("张伟"),
                          QStringLiteral("每周二、周四晚七点在东区体育馆训练，比赛前加练。新队员请先找队长报名，"
                                         "训练请自带球鞋和水。"),
                          QJsonArray{asMember(wei, 1, QStringLiteral("队长阿伟")), asMember(me, 2, QStringLiteral("副队长")),
                                     asMember(fan, 3, QString()), asMember(alice, 3, QStringLiteral("啦啦队")),
                                     asMember(lin, 3, QString())}),
                    // The student's second own group: a second manager and plain members under
                    // several letters and "#", with and without phones and card names.
                    group(kTeamGroupId, QStringLiteral("算法竞赛小组"), 3, QStringLiteral("兴趣群"), QStringLiteral("7,1,3"),
                          QStringLiteral("编程,学习,音乐"), 10001, QStringLiteral("李晓明"),
                          QStringLiteral("每周三晚上机房刷题，周末模拟赛，备战区域赛。"),
                          QJsonArray{asMember(me, 1, QString()), asMember(lin, 2, QStringLiteral("副组长")),
                                     asMember(wei, 3, QString()), asMember(alice, 3, QString()), asMember(emile, 3, QString()),
                                     asMember(zhou, 3, QString()), asMember(fan, 3, QStringLiteral("小凡")),
                                     asMember(bai, 3, QStringLiteral("白露-大二")), asMember(chen, 3, QString()),
                                     asMember(zhao, 3, QString()), asMember(ben, 3, QString())})}}};
    const QJsonObject strangerPart{
        {"userGroupList",
         QJsonArray{group(kStrangeGroupId, QStringLiteral("摄影爱好者协会"), 3, QStringLiteral("兴趣群"), QStringLiteral("4,5"),
                          QStringLiteral("摄影,旅行"), 10012, QStringLiteral("埃米尔"), QStringLiteral("周末一起扫街拍照，交流后期技巧"),
                          QJsonArray{asMember(emile, 1, QString()), asMember(zhou, 3, QString())})}}};
    return {{10001, studentPart}, {10012, strangerPart}};
}

} // namespace ContactsGroupWorld
