/*
 * Stateless helpers behind the search screens: typed text or form choices become query parameters,
 * and a tapped person becomes a route. Each builder assigns only the parameters its search is
 * about and leaves the others as the query struct creates them.
 */
#include "contacts/SearchQueries.h"
#include "foundation/model/LeadingInteger.h"

namespace SearchQueries {

// Reads the leading digits, so "12ab34" gives 12 and "abc" gives 0.
qint64 typedNumber(const QString& text)
{
    return LeadingInteger::read(text).value;
}

// The id is set even when no number was typed; such a search asks for user 0.
PersonQueryParam personNumberQuery(const QString& typed)
{
    PersonQueryParam param;
    param.userId = typedNumber(typed);
    return param;
}

GroupQueryParam groupNumberQuery(const QString& typed)
{
    GroupQueryParam param;
    param.groupId = typedNumber(typed);
    return param;
}

GroupQueryParam groupTypeQuery(qint64 groupType)
{
    GroupQueryParam param;
    param.groupType = groupType;
    return param;
}

// An empty name and codes below 1 mean no restriction and stay unset, while the city is set in
// every case. With no name, sex 2 and school 0, only the sex and the city are filled in.
PersonQueryParam conditionQuery(const Conditions& conditions)
{
    PersonQueryParam param;
    if (!conditions.nickName.isEmpty()) param.userNickName = conditions.nickName;
    if (conditions.sex >= 1) param.userSex = conditions.sex;
    if (conditions.schoolId >= 1) param.userSchoolId = conditions.schoolId;
    param.distCityCd = distCityCd(conditions.home);
    return param;
}

// A missing home is treated as home 0.
QString distCityCd(const std::optional<qint64>& home)
{
    return QString::number(cityOfHome(home.value_or(0)));
}

QString sexName(qint64 sex)
{
    if (sex == 1) return QStringLiteral("男");
    if (sex == 2) return QStringLiteral("女");
    return QStringLiteral("不限");
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const QList<GroupTile>& groupTiles()
{
    static const QList<GroupTile> tiles{
        {1, QStringLiteral("教学安排"), QStringLiteral("search_group_arrangement")},
        {2, QStringLiteral("学生工作"), QStringLiteral("search_group_student_work")},
        {3, QStringLiteral("院级社团"), QStringLiteral("search_group_institute_organizations")},
        {4, QStringLiteral("校级社团"), QStringLiteral("search_group_college_organizations")},
        {5, QStringLiteral("兴趣部落"), QStringLiteral("search_group_interest")},
        {6, QStringLiteral("同校交友"), QStringLiteral("search_group_make_friend")},
        {7, QStringLiteral("吐槽八卦"), QStringLiteral("search_group_chat")},
        {8, QStringLiteral("私密空间"), QStringLiteral("search_group_private_zone")},
        {9, QStringLiteral("创业交流"), QStringLiteral("search_group_business")},
        {10, QStringLiteral("学习考试"), QStringLiteral("search_group_examination")},
        {11, QStringLiteral("电子竞技"), QStringLiteral("search_group_esports")},
        {12, QStringLiteral("其他"), QStringLiteral("search_group_other")},
    };
    return tiles;
}

PersonRoute personRoute(qint64 rowUserId, const std::optional<qint64>& curUserId, bool isFriend)
{
    // The user's own row opens the own profile: a stranger screen of oneself would offer a
    // friend request to oneself.
    if (curUserId && *curUserId == rowUserId) return PersonRoute::Own;
    // Reached for other people's rows, and for every row when there is no current user; then
    // isFriend alone decides.
    return isFriend ? PersonRoute::Friend : PersonRoute::Stranger;
}

} // namespace SearchQueries
