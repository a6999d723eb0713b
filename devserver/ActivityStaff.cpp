#include "devserver/ActivityWorld.h"

// The staff's side of the activity world: the detail as staff see it, revoking an activity and
// the students of a role.
#include "devserver/ActivityParts.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMutexLocker>
#include <algorithm>

using namespace actparts;

namespace {
// The students who sign up in the demo: the demo student and three classmates of 软件1601.
struct ActStudent {
    qint64 stdId;
    const char* cd;
    const char* name;
    const char* sex;
};
const ActStudent kActStudents[] = {{501, "2016010101", "李晓明", "男"},
                                   {502, "2016010102", "张伟", "男"},
                                   {504, "2016010108", "吴俊杰", "男"},
                                   {505, "2016010109", "郑佳怡", "女"}};
const ActStudent* actStudent(qint64 stdId)
{
    for (const ActStudent& s : kActStudents) {
        if (s.stdId == stdId) return &s;
    }
    return nullptr;
}
} // namespace

void ActivityWorld::staffRoutes(DevServer& server, const std::shared_ptr<ActivityWorld>& self)
{
    ActivityWorld* w = self.get();
    const auto keep = self;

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
        return DevReply::success(
            QJsonObject{{"activityDetail", actDetail(*a, w->m_now, std::nullopt, 0)}});
    });

    server.setHandler(kActService + "cancelAct", [w, keep, staff](const DevRequest& r) {
        if (auto refusal = staff(r)) return *refusal;
        const auto userId = devWholeNumber(r.params.value("userId"));
        if (!userId || *userId != r.userId) return actRefused(QStringLiteral("无权代其他用户撤销活动"));
        if (!r.params.value("reason").isString()) return actBad(QStringLiteral("请填写撤销原因"));
        QMutexLocker lock(&w->m_mutex);
        Activity* a = w->activityOf(r);
        if (!a) return actBad(QStringLiteral("活动不存在"));
        if (a->crtUserId != r.userId) return actRefused(QStringLiteral("只有活动的创建者可以撤销活动"));
        if (a->revoked) return actRefused(QStringLiteral("活动已撤销"));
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
                std::sort(ids.begin(), ids.end(), [&role](qint64 x, qint64 y) {
                    return role.signUps.value(x) != role.signUps.value(y) ? role.signUps.value(x) < role.signUps.value(y)
                                                                         : x < y;
                });
                QJsonArray students;
                for (qint64 stdId : ids) {
                    const ActStudent* s = actStudent(stdId);
                    QJsonObject o{{"signActivityId", role.actRoleId * 1000 + stdId},
                                  {"activityId", QString::number(a.activityId)},
                                  {"actRoleId", QString::number(role.actRoleId)},
                                  {"stdId", stdId},
                                  {"classId", QString::number(DemoAccounts::kClassId)},
                                  {"className", QStringLiteral("软件1601")},
                                  {"grade", 2016},
                                  {"majorName", QStringLiteral("软件工程")},
                                  {"academyName", QStringLiteral("计算机科学与技术学院")},
                                  {"enrollTime", role.signUps.value(stdId).toString(kActTimeFormat)}};
                    if (s) {
                        o.insert("stdCd", QString::fromUtf8(s->cd));
                        o.insert("stdName", QString::fromUtf8(s->name));
                        o.insert("sexName", QString::fromUtf8(s->sex));
                    }
                    const QString resume = role.resumes.value(stdId);
                    if (!resume.isEmpty()) o.insert("stdResume", resume);
                    students.append(o);
                }
                return DevReply::success(QJsonObject{{"activityRoleStdList", students}});
            }
        }
        return actBad(QStringLiteral("活动角色不存在"));
    });
}
