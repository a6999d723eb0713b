#pragma once
// The rules of the person and group searches, apart from their screens: the queries each search
// sends, the home-code arithmetic of the condition form, the category tiles of the find screen
// and which screen a found person opens.
#include "session/service/IMHttpModels.h"

#include <QList>
#include <QString>
#include <optional>

namespace SearchQueries {

// "未搜索到任何结果": every search that finds nothing.
inline const QString kNothingFound = QStringLiteral("未搜索到任何结果");
inline const QString kResultTitle = QStringLiteral("查找结果");

// A number typed into a search bar, read as a C integer conversion reads it: the leading
// digits count (after blanks and a sign), and text without them is 0.
qint64 typedNumber(const QString& text);
// The person number search: `userId` alone.
PersonQueryParam personNumberQuery(const QString& typed);
// The group number search: `groupId` alone.
GroupQueryParam groupNumberQuery(const QString& typed);
// The category search: `groupType` alone.
GroupQueryParam groupTypeQuery(qint64 groupType);

// The condition form's choices.
struct Conditions {
    QString nickName;            // as typed; empty: any
    qint64 sex = 0;              // 0 any, 1 male, 2 female
    qint64 schoolId = 0;         // 0 any, else the school's orgId
    std::optional<qint64> home;  // six-digit home code; none: no home
};
// Only the set fields: the nick name when not empty (untrimmed), the sex 1 or 2, the school,
// and always `distCityCd` (the city code, "0" without a home).
PersonQueryParam conditionQuery(const Conditions& conditions);

// Home codes: six digits, the province in the first two, the city in the first four.
inline qint64 provinceOfHome(qint64 home) { return home / 10000; }
inline qint64 cityOfHome(qint64 home) { return home / 100; }
inline qint64 homeOfCity(qint64 cityCode) { return cityCode * 100; }
// The decimal text of the city code that the condition search sends ("0" for no home).
QString distCityCd(const std::optional<qint64>& home);
// "男" for 1, "女" for 2, "不限" for anything else.
QString sexName(qint64 sex);

// One category tile of the find screen: its group type (its tag), name and picture.
struct GroupTile {
    qint64 groupType = 0;
    QString name;
    QString picture;   // empty: no picture of its own
};
// The twelve tiles in their order (types 1 to 12), fixed in the client.
const QList<GroupTile>& groupTiles();

// Which screen a found person opens: the user's own profile, the friend screen or the
// stranger screen.
enum class PersonRoute { Own, Friend, Stranger };
PersonRoute personRoute(qint64 rowUserId, const std::optional<qint64>& curUserId, bool isFriend);

} // namespace SearchQueries
