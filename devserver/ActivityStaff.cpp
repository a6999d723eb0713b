/*
 * Registers three request handlers on the development server that read or change the in-memory
 * activities shared with the student handlers. Each request first passes one common check of the
 * session's account, then its parameters are checked where it has any, and only then is the
 * world's mutex taken to find the activity or role. The lock is held until the reply is built,
 * because the lookups yield pointers and references into the shared map.
 */
#include "devserver/ActivityWorld.h"

// The staff's side of the activity world: the detail as staff see it, revoking an activity and
// the students of a role.
#include "devserver/ActivityParts.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMutexLocker>
#include <algorithm>

using namespace actparts;

void ActivityWorld::staffRoutes(DevServer& server, const std::shared_ptr<ActivityWorld>& self)
{
    ActivityWorld* w = self.get();
    // Each handler copies this shared pointer, so the raw pointer w stays valid as long as the
    // handler exists.
    const auto keep = self;

    // An empty result means the request may go on; otherwise the caller returns the reply as it
    // stands. A session without a user gets the session-ended reply, while an unknown account or a
    // student gets a refusal.
    const auto staff = [](const DevRequest& r) -> std::optional<DevReply> {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto me = DemoAccounts::find(r.userId);
        if (!me || me->isStudent()) return actRefused(QStringLiteral("无权查看活动报名情况"));
        return std::nullopt;
    };

    server.setHandler(kActService + "getActivityDetailSch", [w, keep, staff](const DevRequest& r) {
        if (auto refusal = staff(r)) return *refusal;
        QMutexLocker lock(&w->m_mutex);
        const Activity* a = w->activityOf(r);
        if (!a) return actBad(QStringLiteral("活动不存在"));
        // The student handler passes its student's record and class here; staff have neither,
        // hence nullopt and 0.
        return DevReply::success(
            QJsonObject{{"activityDetail", actDetail(*w->m_server, *a, w->m_now, std::nullopt, 0)}});
    });

    server.setHandler(kActService + "cancelAct", [w, keep, staff](const DevRequest& r) {
        if (auto refusal = staff(r)) return *refusal;
        const auto userId = devWholeNumber(r.params.value("userId"));
        if (!userId || *userId != r.userId) return actRefused(QStringLiteral("无权代其他用户撤销活动"));
        if (!r.params.value("reason").isString()) return actBad(QStringLiteral("请填写撤销原因"));
        QMutexLocker lock(&w->m_mutex);
        Activity* a = w->activityOf(r);
        if (!a) return actBad(QStringLiteral("活动不存在"));
        // Being staff is not enough: the session's user must have created the activity. This comes
        // before the revoked check, so other staff get the same refusal whether or not it is
        // already revoked.
        if (a->crtUserId != r.userId) return actRefused(QStringLiteral("只有活动的创建者可以撤销活动"));
        if (a->revoked) return actRefused(QStringLiteral("活动已撤销"));
        // Only the flag changes and the sign-ups stay, so the role list below still shows them.
        // From then on stdExitAct and the sign-in refuse this activity.
        a->revoked = true;
        return DevReply::success();
    });

    server.setHandler(kActService + "getActivityRoleStdList", [w, keep, staff](const DevRequest& r) {
        if (auto refusal = staff(r)) return *refusal;
        const auto roleId = devWholeNumber(r.params.value("actRoleId"));
        if (!roleId) return actBad(QStringLiteral("活动角色不存在"));
        QMutexLocker lock(&w->m_mutex);
        for (const Activity& a : w->m_activities) {
            for (const Role& role : a.roles) {
                if (role.actRoleId != *roleId) continue;
                QList<qint64> ids = role.signUps.keys();
                // QHash gives its keys in no fixed order, so they are sorted by sign-up time,
                // earliest first. Equal times fall back to the smaller stdId, which keeps the
                // order stable between requests.
                std::sort(ids.begin(), ids.end(), [&role](qint64 x, qint64 y) {
                    return role.signUps.value(x) != role.signUps.value(y) ? role.signUps.value(x) < role.signUps.value(y)
                                                                         : x < y;
                });
                QJsonArray students;
                for (qint64 stdId : ids) {
                    // The student and the class are the school's.
                    const std::optional<DemoSchool::Student> s = DemoSchool::studentOfRecord(stdId);
                    // Without a student record the class falls back to kClassId, so the row can
                    // still carry class details but no name.
                    const std::optional<DemoSchool::SchoolClass> cls =
                        DemoSchool::schoolClass(s ? s->classId : DemoAccounts::kClassId);
                    // The sign-up's id is made from the role and the student: role 12 and student
                    // 7 give 12007.
                    QJsonObject o{{"signActivityId", role.actRoleId * 1000 + stdId},
                                  {"activityId", QString::number(a.activityId)},
                                  {"actRoleId", QString::number(role.actRoleId)},
                                  {"stdId", stdId},
                                  {"enrollTime", role.signUps.value(stdId).toString(kActTimeFormat)}};
                    if (cls) {
                        o.insert("classId", QString::number(cls->classId));
                        o.insert("className", cls->className);
                        o.insert("grade", cls->grade);
                        o.insert("majorName", cls->majorName);
                        o.insert("academyName", cls->academyName);
                    }
                    if (s) {
                        o.insert("stdCd", s->code);
                        o.insert("stdName", s->name);
                        o.insert("sexName", s->sexName());
                    }
                    const QString resume = role.resumes.value(stdId);
                    // stdEnrollAct stores an empty text when no introduction was sent, and such a
                    // row goes out without the key.
                    if (!resume.isEmpty()) o.insert("stdResume", resume);
                    students.append(o);
                }
                // A role nobody signed up for answers with an empty list; the error below is for
                // an id no role has.
                return DevReply::success(QJsonObject{{"activityRoleStdList", students}});
            }
        }
        return actBad(QStringLiteral("活动角色不存在"));
    });
}
