#pragma once
// What the student's and the staff's sides of the activity world share: the service path, the
// time format, the refusals, the sign-up rules and the detail's JSON.
#include "devserver/ActivityWorld.h"
#include "devserver/DevServer.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <algorithm>
#include <optional>

namespace actparts {
inline const QString kActService = QStringLiteral("velmora-webapp/app/service/activityService/");
inline const QString kActTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

inline DevReply actRefused(const QString& message) { return DevReply::failure(ActivityWorld::kRefused, message); }
inline DevReply actBad(const QString& message) { return DevReply::failure(ActivityWorld::kBadRequest, message); }

// The sign-up period holds strictly after its begin and up to its end.
inline bool actEnrollOpen(const ActivityWorld::Role& role, const QDateTime& now)
{
    return role.enrollBegin.isValid() && now > role.enrollBegin && (!role.enrollEnd.isValid() || now <= role.enrollEnd);
}

inline bool actIsIn(const ActivityWorld::Activity& a, qint64 stdId)
{
    return std::any_of(a.roles.begin(), a.roles.end(),
                       [stdId](const ActivityWorld::Role& r) { return r.signUps.contains(stdId); });
}

// Why the student may not sign up for the role now; empty when it may.
inline QString actEnrollRefusal(const ActivityWorld::Activity& a, const ActivityWorld::Role& role, qint64 stdId,
                                qint64 classId, const QDateTime& now)
{
    if (a.revoked) return QStringLiteral("活动已撤销");
    if (a.isMust != 0) return QStringLiteral("该活动由学校统一安排，无需报名");
    if (!role.needsEnroll) return QStringLiteral("该角色无需报名");
    if (actIsIn(a, stdId)) return QStringLiteral("您已报名该活动");
    if (!actEnrollOpen(role, now)) return QStringLiteral("不在报名时间内");
    if (role.classRangeId != 0 && role.classRangeId != classId) return QStringLiteral("您不在该角色的报名范围内");
    if (role.limitNum && role.signUps.size() >= *role.limitNum) return QStringLiteral("报名人数已满");
    return QString();
}

// The detail of an activity as of `now`; for a student (`stdId`, of class `classId`) each role
// also says whether the student holds it and may sign up for it.
QJsonObject actDetail(const DevServer& server, const ActivityWorld::Activity& a, const QDateTime& now, std::optional<qint64> stdId,
                      qint64 classId);
} // namespace actparts
