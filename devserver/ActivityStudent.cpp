#include "devserver/ActivityWorld.h"

// The student's side of the activity world: the detail as the student sees it, signing up and
// withdrawing, and the on-the-spot sign-in (questions, answers, the face photo).
#include "devserver/ActivityParts.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/LessonRegister.h"
#include "devserver/UploadStore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMutexLocker>
#include <algorithm>
#include <variant>

using namespace actparts;

void ActivityWorld::studentRoutes(DevServer& server, const std::shared_ptr<ActivityWorld>& self)
{
    ActivityWorld* w = self.get();
    const auto keep = self;

    // The session's student: the account, or a refusal when the session is another's or the
    // stdId sent is not its own.
    const auto student = [](const DevRequest& r) -> std::variant<DemoAccounts::Account, DevReply> {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto me = DemoAccounts::find(r.userId);
        const auto stdId = devWholeNumber(r.params.value("stdId"));
        if (!me || !me->isStudent() || !stdId || *stdId != me->recordId) {
            return actRefused(QStringLiteral("无权代其他学生操作"));
        }
        return *me;
    };

    server.setHandler(kActService + "getActivityDetailStd", [w, keep, student](const DevRequest& r) {
        const auto who = student(r);
        if (const auto* refusal = std::get_if<DevReply>(&who)) return *refusal;
        const auto& me = std::get<DemoAccounts::Account>(who);
        QMutexLocker lock(&w->m_mutex);
        const Activity* a = w->activityOf(r);
        if (!a) return actBad(QStringLiteral("活动不存在"));
        return DevReply::success(
            QJsonObject{{"activityDetail", actDetail(*w->m_server, *a, w->m_now, me.recordId, me.classId)}});
    });

    server.setHandler(kActService + "stdEnrollAct", [w, keep, student](const DevRequest& r) {
        const auto who = student(r);
        if (const auto* refusal = std::get_if<DevReply>(&who)) return *refusal;
        const auto& me = std::get<DemoAccounts::Account>(who);
        const auto roleId = devWholeNumber(r.params.value("actRoleId"));
        const QJsonValue resume = r.params.value("stdResume");
        if (!roleId) return actBad(QStringLiteral("活动角色不存在"));
        if (!resume.isString() && !resume.isUndefined() && !resume.isNull()) return actBad(QStringLiteral("自我介绍格式错误"));
        if (resume.toString().size() > 500) return actBad(QStringLiteral("自我介绍过长"));
        QMutexLocker lock(&w->m_mutex);
        for (Activity& a : w->m_activities) {
            for (Role& role : a.roles) {
                if (role.actRoleId != *roleId) continue;
                const QDateTime now = w->m_now;
                const QString refusal = actEnrollRefusal(a, role, me.recordId, me.classId, now);
                if (!refusal.isEmpty()) return actRefused(refusal);
                role.signUps.insert(me.recordId, now);
                role.resumes.insert(me.recordId, resume.toString());
                return DevReply::success();
            }
        }
        return actBad(QStringLiteral("活动角色不存在"));
    });

    server.setHandler(kActService + "stdExitAct", [w, keep, student](const DevRequest& r) {
        const auto who = student(r);
        if (const auto* refusal = std::get_if<DevReply>(&who)) return *refusal;
        const auto& me = std::get<DemoAccounts::Account>(who);
        QMutexLocker lock(&w->m_mutex);
        Activity* a = w->activityOf(r);
        if (!a) return actBad(QStringLiteral("活动不存在"));
        const QDateTime now = w->m_now;
        for (Role& role : a->roles) {
            if (!role.signUps.contains(me.recordId)) continue;
            if (a->revoked) return actRefused(QStringLiteral("活动已撤销"));
            if (!actEnrollOpen(role, now)) return actRefused(QStringLiteral("不在报名时间内，无法取消报名"));
            role.signUps.remove(me.recordId);
            role.resumes.remove(me.recordId);
            return DevReply::success();
        }
        return actRefused(QStringLiteral("您未报名该活动"));
    });

    signRoutes(server, self);
}

// ---- the on-the-spot sign-in ----

namespace {
const QString kActUpload = QStringLiteral("velmora-webapp/app/upload/image/");

// The question bank of the sign-in: three single-choice questions and two multiple-choice ones.
const QList<ActivityWorld::Question>& actQuestionBank()
{
    static const QList<ActivityWorld::Question> bank = [] {
        using Q = ActivityWorld::Question;
        QList<Q> b;
        b.append(Q{701, 1, QStringLiteral("活动签到需要在什么时间内完成？"),
                   {{7011, QStringLiteral("签到时间窗口内")}, {7012, QStringLiteral("活动结束一周后")}, {7013, QStringLiteral("任意时间")}},
                   {7011}});
        b.append(Q{702, 1, QStringLiteral("本次活动的签到地点是哪里？"),
                   {{7021, QStringLiteral("第一食堂")}, {7022, QStringLiteral("学生活动中心")}, {7023, QStringLiteral("校外")}},
                   {7022}});
        b.append(Q{703, 1, QStringLiteral("代替他人签到是否允许？"),
                   {{7031, QStringLiteral("允许")}, {7032, QStringLiteral("不允许")}},
                   {7032}});
        b.append(Q{704, 2, QStringLiteral("参加活动时应当做到哪些？"),
                   {{7041, QStringLiteral("遵守活动秩序")}, {7042, QStringLiteral("按时签到签退")}, {7043, QStringLiteral("中途随意离场")}},
                   {7041, 7042}});
        b.append(Q{705, 2, QStringLiteral("下列哪些属于校级活动的主办方？"),
                   {{7051, QStringLiteral("校团委")}, {7052, QStringLiteral("校学生会")}, {7053, QStringLiteral("校外商家")}},
                   {7051, 7052}});
        return b;
    }();
    return bank;
}

// Minutes of a window width ("30"); 0 when unreadable.
qint64 actMinutes(const QString& text)
{
    bool ok = false;
    const qint64 m = text.trimmed().toLongLong(&ok);
    return ok && m > 0 ? m : 0;
}
} // namespace

std::optional<ActivityWorld::Question> ActivityWorld::question(qint64 id)
{
    return SignQuestions::find(actQuestionBank(), id);
}

bool ActivityWorld::signWindowOpen(const Activity& a, qint64 signType, const QDateTime& at)
{
    if (signType == 1) {
        return a.begin.addSecs(-60 * actMinutes(a.signBeginBefore)) < at && at < a.begin.addSecs(60 * actMinutes(a.signBeginAfter));
    }
    if (signType == 2) {
        return a.end.addSecs(-60 * actMinutes(a.signEndBefore)) < at && at < a.end.addSecs(60 * actMinutes(a.signEndAfter));
    }
    return false;
}

QList<ActivityWorld::Sign> ActivityWorld::signs() const
{
    QMutexLocker lock(&m_mutex);
    return m_signs;
}

QList<Whereabouts::Place> ActivityWorld::placesOf(qint64 stdId) const
{
    QMutexLocker lock(&m_mutex);
    QList<Whereabouts::Place> places;
    for (const Activity& a : m_activities) {
        const QString what = QStringLiteral("活动“%1”").arg(a.name);
        const auto signedRole = [&](const Sign& s) {
            return s.stdId == stdId && std::any_of(a.roles.cbegin(), a.roles.cend(), [&](const Role& role) { return s.actRoleId == role.actRoleId; });
        };
        if (a.begin.date() != a.end.date()) {
            // Over days: each sign holds the student at its place at the moment it was made (that
            // day's session); signing up holds nobody day and night.
            for (const Sign& s : m_signs) {
                if (signedRole(s) && s.at.isValid()) places << Whereabouts::Place{Whereabouts::Kind::Activity, what, s.at, s.at, true};
            }
            continue;
        }
        bool due = false;
        for (const Role& role : a.roles) due |= !a.revoked && role.signUps.contains(stdId);
        const bool signedIt = std::any_of(m_signs.cbegin(), m_signs.cend(), signedRole);
        if (due || signedIt) places << Whereabouts::Place{Whereabouts::Kind::Activity, what, a.begin, a.end, signedIt};
    }
    return places;
}

void ActivityWorld::signRoutes(DevServer& server, const std::shared_ptr<ActivityWorld>& self)
{
    ActivityWorld* w = self.get();
    const auto keep = self;

    // The session's student record, or a refusal when the session is another's, or the stdId
    // (and, for the photo, the userId) sent is not the session's own.
    const auto signer = [](const DevRequest& r, bool withUserId) -> std::variant<qint64, DevReply> {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto me = DemoAccounts::find(r.userId);
        const auto stdId = devWholeNumber(r.params.value("stdId"));
        if (!me || !me->isStudent() || !stdId || *stdId != me->recordId) {
            return actRefused(QStringLiteral("无权代其他学生签到"));
        }
        if (withUserId) {
            const auto userId = devWholeNumber(r.params.value("userId"));
            if (!userId || *userId != r.userId) return actRefused(QStringLiteral("无权代其他学生签到"));
        }
        return me->recordId;
    };
    // The role and sign type sent, checked under the world's lock: a role of a live activity
    // that the student holds (or that needs no sign-up), and its window open now.
    const auto signRefusal = [w](const DevRequest& r, qint64 stdId) -> std::optional<DevReply> {
        const auto roleId = devWholeNumber(r.params.value("actRoleId"));
        const auto signType = devWholeNumber(r.params.value("signType"));
        if (!signType || (*signType != 1 && *signType != 2)) return actBad(QStringLiteral("签到类型错误"));
        for (const Activity& a : std::as_const(w->m_activities)) {
            for (const Role& role : a.roles) {
                if (!roleId || role.actRoleId != *roleId) continue;
                if (a.revoked) return actRefused(QStringLiteral("活动已撤销"));
                if (role.needsEnroll && !role.signUps.contains(stdId)) return actRefused(QStringLiteral("您未报名该活动角色"));
                // A sign is recorded once: after it, neither questions, answers nor photos count.
                const bool alreadySigned = std::any_of(w->m_signs.cbegin(), w->m_signs.cend(), [&](const Sign& s) {
                    return s.stdId == stdId && s.actRoleId == role.actRoleId && s.signType == *signType;
                });
                if (alreadySigned) return actRefused(QStringLiteral("您已完成该次签到"));
                if (!signWindowOpen(a, *signType, w->m_now)) {
                    return DevReply::failure(kNotInWindow, QStringLiteral("不在活动签到时间范围内"));
                }
                return std::nullopt;
            }
        }
        return actBad(QStringLiteral("活动角色不存在"));
    };
    // Nobody signs two places at once: an activity held within one day is not signed by a student
    // who signed a place (a lesson, a night check, a moment of an activity over days) that meets
    // its hours; an activity over days is not signed at a moment that lies in such a place (its
    // sign stands for that day's session, held at the moment it is made). Nor by a student on an
    // agreed leave over those hours, as a lesson or a night check is not: he is away. Asked
    // without the world's lock held (the others take their own).
    const auto signedElsewhere = [w](const DevRequest& r, qint64 stdId) -> std::optional<DevReply> {
        if (!w->m_places && !w->m_register) return std::nullopt;
        const auto roleId = devWholeNumber(r.params.value("actRoleId"));
        std::optional<QPair<QDateTime, QDateTime>> hours;
        {
            QMutexLocker lock(&w->m_mutex);
            for (const Activity& a : std::as_const(w->m_activities)) {
                const bool holds = std::any_of(a.roles.cbegin(), a.roles.cend(), [&](const Role& role) { return roleId && role.actRoleId == *roleId; });
                if (!holds) continue;
                hours = a.begin.date() == a.end.date() ? qMakePair(a.begin, a.end) : qMakePair(w->m_now, w->m_now);
            }
        }
        if (!hours) return std::nullopt;
        // A moment (an activity over days) is the second it is made in.
        const QDateTime until = hours->second > hours->first ? hours->second : hours->first.addSecs(1);
        if (w->m_register && w->m_register->leaveOver(stdId, hours->first, until)) return actRefused(QStringLiteral("您已请假，无需签到"));
        if (!w->m_places) return std::nullopt;
        const auto there = w->m_places->meeting(Whereabouts::Kind::Activity, stdId, hours->first, hours->second, true);
        if (!there) return std::nullopt;
        return actRefused(there->signedThereText());
    };
    const auto servedKey = [](qint64 stdId, const DevRequest& r) {
        return QStringLiteral("%1/%2/%3")
            .arg(stdId)
            .arg(devWholeNumber(r.params.value("actRoleId")).value_or(0))
            .arg(devWholeNumber(r.params.value("signType")).value_or(0));
    };

    server.setHandler(kActService + "getRandomQuestion", [w, keep, signer, signRefusal, signedElsewhere, servedKey](const DevRequest& r) {
        const auto who = signer(r, false);
        if (const auto* refusal = std::get_if<DevReply>(&who)) return *refusal;
        const qint64 stdId = std::get<qint64>(who);
        QMutexLocker lock(&w->m_mutex);
        if (auto refusal = signRefusal(r, stdId)) return *refusal;
        lock.unlock();
        if (auto refusal = signedElsewhere(r, stdId)) return *refusal;
        lock.relock();
        // Two single-choice questions and one multiple-choice question, turning through the bank.
        const int n = w->m_questionRequests++;
        const QList<qint64> ids{701 + n % 3, 701 + (n + 1) % 3, 704 + n % 2};
        const QJsonArray list = w->m_served.serve(servedKey(stdId, r), actQuestionBank(), ids, w->m_now, true);
        return DevReply::success(QJsonObject{{"questionList", list}});
    });

    server.setHandler(kActService + "answerQuestion", [w, keep, signer, signRefusal, signedElsewhere, servedKey](const DevRequest& r) {
        const auto who = signer(r, false);
        if (const auto* refusal = std::get_if<DevReply>(&who)) return *refusal;
        const qint64 stdId = std::get<qint64>(who);
        if (!r.params.value("answerList").isArray()) return actBad(QStringLiteral("答案格式错误"));
        QMutexLocker lock(&w->m_mutex);
        if (auto refusal = signRefusal(r, stdId)) return *refusal;
        lock.unlock();
        if (auto refusal = signedElsewhere(r, stdId)) return *refusal;
        lock.relock();
        const QString key = servedKey(stdId, r);
        const ServedQuestionSets::Judged judged = w->m_served.answer(key, actQuestionBank(), r.params.value("answerList"), w->m_now);
        if (judged.refusal == ServedQuestionSets::kLateText) w->m_judgedWrong.insert(key);   // the photo may follow
        if (!judged.refusal.isEmpty()) return actRefused(judged.refusal);
        const bool right = judged.right;
        if (right) {
            Sign s;
            s.stdId = stdId;
            s.actRoleId = devWholeNumber(r.params.value("actRoleId")).value_or(0);
            s.signType = devWholeNumber(r.params.value("signType")).value_or(0);
            s.at = w->m_now;
            w->m_signs.append(s);
            w->m_judgedWrong.remove(key);
        } else if (judged.served) {
            w->m_judgedWrong.insert(key);
        }
        return DevReply::success(QJsonObject{{"isCorrect", right ? QStringLiteral("1") : QStringLiteral("0")}});
    });

    UploadStore* store = &server.uploads();
    // The photo is the student's second road to a sign, after answers judged wrong: without
    // such an answer (none given, or already signed by right answers) it records nothing.
    server.setHandler(kActUpload + "stdActivitySignUploadService", [w, keep, signer, signRefusal, signedElsewhere, servedKey, store](const DevRequest& r) {
        const auto who = signer(r, true);
        if (const auto* refusal = std::get_if<DevReply>(&who)) return *refusal;
        const qint64 stdId = std::get<qint64>(who);
        const QString key = servedKey(stdId, r);
        QMutexLocker lock(&w->m_mutex);
        if (auto refusal = signRefusal(r, stdId)) return *refusal;
        lock.unlock();
        if (auto refusal = signedElsewhere(r, stdId)) return *refusal;
        lock.relock();
        if (!w->m_judgedWrong.contains(key)) return actRefused(QStringLiteral("请先完成签到答题"));
        QString error;
        const QList<UploadStore::Stored> kept = store->keep(r, &error);
        if (kept.isEmpty()) return actBad(error);
        w->m_judgedWrong.remove(key);
        const UploadStore::Stored& stored = kept.first();
        Sign s;
        s.stdId = stdId;
        s.actRoleId = devWholeNumber(r.params.value("actRoleId")).value_or(0);
        s.signType = devWholeNumber(r.params.value("signType")).value_or(0);
        s.at = w->m_now;
        s.byPhoto = true;
        s.partName = stored.partName;
        s.contentType = stored.contentType;
        s.format = stored.format;
        s.size = stored.size;
        w->m_signs.append(s);
        return DevReply::success(QJsonObject{{"path", stored.path}});
    });
}
