// The staff side of the dormitory check world: the school tree's classes, the staff's own seeded
// checks, and the routes by which staff list, publish, change and delete checks and change a
// student's sign state.
#include "devserver/DormCheckWorld.h"

#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckParts.h"
#include "devserver/UploadStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QStringList>

#include <algorithm>

using namespace dormparts;

// ---- The staff side ----

namespace {
constexpr qint64 kDormNoSuchCheck = 5104;
constexpr qint64 kDormEnded = 5105;
constexpr qint64 kDormClash = 5106;
const QString kDormDateFormat = QStringLiteral("yyyy-MM-dd");

// The class ids of a "classList": numbers or decimal texts; nullopt when one does not read.
std::optional<QList<qint64>> dormClassIds(const QJsonValue& value)
{
    QList<qint64> ids;
    for (const QJsonValue& v : value.toArray()) {
        bool ok = v.isDouble();
        const qint64 id = v.isDouble() ? qint64(v.toDouble()) : v.toString().trimmed().toLongLong(&ok);
        if (!ok) return std::nullopt;
        if (!ids.contains(id)) ids << id;
    }
    return ids;
}

QString dormStaffName(qint64 userId)
{
    const QString name = DemoSchool::nameOfUser(userId);
    if (!name.isEmpty()) return name;
    const auto a = DemoAccounts::find(userId);
    return a ? a->loginName : QString();
}
} // namespace

void DormCheckWorld::loadClasses(const QString& fixtureDir)
{
    QHash<qint64, OrgClass> classes;
    QList<qint64> order;
    for (const DemoSchool::SchoolClass& c : DemoSchool::classes(fixtureDir)) {
        classes.insert(c.classId, {c.classId, c.className, c.academyId, c.academyName});
        order << c.classId;
    }
    QMutexLocker lock(&m_mutex);
    m_classes = classes;
    m_classOrder = order;
    m_fixtureDir = fixtureDir;
}

QList<DormCheckWorld::Seeded> DormCheckWorld::newEntries(qint64 rpt, const QList<qint64>& classIds, bool mixed)
{
    // The school's roster of each class; the demo class's students all start unsigned. Mixed:
    // signed or not (a student on leave has a leave behind it, which the caller knows).
    QList<Seeded> list;
    for (qint64 classId : classIds) {
        int k = 0;
        for (const DemoSchool::Student& st : DemoSchool::roster(classId, m_fixtureDir)) {
            Record r;
            r.signDorId = m_nextEntry++;
            r.rptSignDorId = rpt;
            r.userId = st.userId;
            r.stdId = st.stdId;
            r.stdName = st.name;
            r.classId = classId;
            list.append({r, mixed && classId != kClassId ? (rpt + classId + k) % 2 : 0, {}});
            ++k;
        }
    }
    return list;
}

void DormCheckWorld::seedStaffChecks()
{
    const QDate today = m_register->demoDay();
    struct Seed {
        bool byCounselor;
        int dayOffset;      // from today
        QList<qint64> classes;
        bool late = false;  // at 22:35-23:00, after the night check the same person holds that evening
    };
    // 7021-7026: not yet open, open now (two academies), and ended ones. Nobody holds two checks
    // at once: the counselor's check of 软件2302 three days ago follows her night check of 软件2301.
    const Seed seeds[kStaffCheckCount] = {
        {false, 1, {302, 303}}, {false, 0, {303, 319}}, {true, 2, {304}},
        {true, -3, {302}, true}, {false, -5, {304, 305}}, {false, 3, {306, 320}},
    };
    for (int i = 0; i < kStaffCheckCount; ++i) {
        const Seed& sd = seeds[i];
        if (closedDay(today.addDays(sd.dayOffset))) continue;   // the school is closed: no check that evening
        Check c;
        c.rptSignDorId = kStaffChecks + i;
        // A counselor's check is one of the counselor of its classes: the demo counselor's checks
        // are all of his class (seed()), these of the other classes are their counselor's.
        const std::optional<DemoSchool::Staff> counselor =
            sd.byCounselor ? DemoSchool::counselorOf(sd.classes.first(), m_fixtureDir) : std::nullopt;
        c.staffUserId = counselor ? counselor->userId : DemoAccounts::kTeacher;
        c.staffId = counselor ? counselor->staffId : DemoAccounts::kTeacherRecordId;
        c.staffName = counselor ? counselor->name : dormStaffName(c.staffUserId);
        c.orgName = DemoSchool::academyName(DemoAccounts::kAcademyId);
        c.classIds = sd.classes;
        QStringList names;
        for (qint64 id : sd.classes) names << m_classes.value(id).className;
        c.classRangeName = names.join(QLatin1Char(','));
        c.signDate = today.addDays(sd.dayOffset);
        c.begin = QDateTime(c.signDate, sd.late ? QTime(22, 35) : DemoSchool::nightCheckBegin());
        c.end = QDateTime(c.signDate, sd.late ? QTime(23, 0) : DemoSchool::nightCheckEnd());
        c.crtTime = QDateTime(today.addDays(qMin(sd.dayOffset, 0) - 1), QTime(9, 10 + i));
        c.addressId = kOtherAddress;
        // The checks of today and before hold signs (each showing from its time on); a student away
        // on an agreed leave that night signed nothing (the entry reads 请假 from the leave).
        QList<Seeded> entries = newEntries(c.rptSignDorId, c.classIds, sd.dayOffset <= 0);
        for (Seeded& e : entries) {
            if (leaveOver(e.record.stdId, c)) e.status = 0;
            if (e.status == 1) e.signedAt = c.begin.addSecs(600);
        }
        if (c.rptSignDorId == kStaffOpenCheck) entries[0].status = 5;   // a state the client does not know
        addCheck(c, entries);
    }
}

QString DormCheckWorld::clashOf(const Check& c) const
{
    const auto window = [](const Check& o) {
        return o.begin.toString(QStringLiteral("MM-dd HH:mm")) + QLatin1Char('-') + o.end.toString(QStringLiteral("HH:mm"));
    };
    const auto overlaps = [&c](const Check& o) {
        return o.rptSignDorId != c.rptSignDorId && o.begin < c.end && c.begin < o.end;
    };
    // The publisher's own first, then the classes'.
    for (const Check& o : m_checks) {
        if (overlaps(o) && o.staffUserId == c.staffUserId) {
            return QStringLiteral("您在%1已有查寝，同一时间只能发起一个查寝").arg(window(o));
        }
    }
    for (const Check& o : m_checks) {
        if (!overlaps(o)) continue;
        for (qint64 id : c.classIds) {
            if (o.classIds.contains(id)) {
                return QStringLiteral("%1在%2已有查寝，同一班级同一时间只能有一个查寝")
                    .arg(m_classes.value(id).className, window(o));
            }
        }
    }
    return QString();
}

QString DormCheckWorld::dueElsewhere(const Check& c) const
{
    if (!m_places) return QString();
    QString fixtureDir;
    {
        QMutexLocker lock(&m_mutex);
        fixtureDir = m_fixtureDir;
    }
    // Nobody is in two places at once: as with its classes' lessons, a check may not ask a student
    // to sign in the dormitory while due at an activity.
    for (qint64 classId : c.classIds) {
        for (const DemoSchool::Student& st : DemoSchool::roster(classId, fixtureDir)) {
            const auto there = m_places->meeting(Whereabouts::Kind::DormCheck, st.stdId, c.begin, c.end, false);
            if (there) return QStringLiteral("查寝时间与%1时间冲突").arg(there->what);
        }
    }
    return QString();
}

QList<qint64> DormCheckWorld::checkIds() const
{
    QMutexLocker lock(&m_mutex);
    QList<qint64> ids = m_checks.keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}

QList<DormCheckWorld::Entry> DormCheckWorld::entriesOf(qint64 rptSignDorId) const
{
    QMutexLocker lock(&m_mutex);
    return readCheck(rptSignDorId);
}

QJsonObject DormCheckWorld::staffRow(const Check& c) const
{
    qint64 due = 0, done = 0, leave = 0, open = 0;
    for (const Entry& e : readCheck(c.rptSignDorId)) {
        ++due;
        if (e.signStatus == 1) ++done;
        else if (e.signStatus == 2) ++leave;
        else ++open;
    }
    QStringList classIds;
    for (qint64 id : c.classIds) classIds << QString::number(id);
    const qint64 state = dorStatus(c);
    return QJsonObject{
        {"rptSignDorId", c.rptSignDorId},
        {"signDorDate", c.signDate.toString(kDormDateFormat)},
        {"beginTime", dormTime(c.begin)},
        {"endTime", dormTime(c.end)},
        {"crtTime", dormTime(c.crtTime)},
        {"staffId", c.staffId},
        {"staffName", c.staffName},
        {"orgName", c.orgName},
        {"userOrg", c.orgName},
        {"classRangId", classIds.join(QLatin1Char(','))},
        {"classRangeName", c.classRangeName},
        {"dorStatus", state},
        {"dorStatusName", dormCheckStatusName(state)},
        {"signRate", due ? 100.0 * done / due : 0.0},
        {"shouldSignCnt", due},
        {"signCnt", done},
        {"unSignCnt", open},
        {"leaveCnt", leave},
    };
}

void DormCheckWorld::staffRoutes(DevServer& server, const std::shared_ptr<DormCheckWorld>& self)
{
    DormCheckWorld* w = self.get();
    const auto keep = self;
    // Staff of the demo school only, acting for themselves.
    const auto refused = [](const DevRequest& r, const QJsonObject& params) -> std::optional<DevReply> {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto me = DemoAccounts::find(r.userId);
        if (!me || me->isStudent()) return DevReply::failure(kDormRefused, QStringLiteral("仅教职工可以管理查寝"));
        if (dormInt(params, "userId") != r.userId) return dormNotYours();
        return std::nullopt;
    };
    // The window and range of a publish or update; an error text when they do not hold.
    const auto readCheck = [w](const QJsonObject& p, Check& c) -> QString {
        const QDateTime begin = QDateTime::fromString(p.value("beginTime").toString(), kDormTimeFormat);
        const QDateTime end = QDateTime::fromString(p.value("endTime").toString(), kDormTimeFormat);
        const QDate day = QDate::fromString(p.value("signDate").toString(), kDormDateFormat);
        if (!begin.isValid() || !end.isValid() || !day.isValid()) return QStringLiteral("签到时间格式错误");
        if (end <= begin) return QStringLiteral("结束时间须晚于开始时间");
        // The school holds no check on a day it is closed (the dormitories empty for the holiday):
        // nor one whose window runs on into such a day past midnight.
        if (w->closedDay(day)) return QStringLiteral("放假期间不安排查寝");
        for (QDate d = begin.date(); d <= end.date(); d = d.addDays(1)) {
            if (w->closedDay(d)) return QStringLiteral("放假期间不安排查寝");
        }
        const std::optional<QList<qint64>> ids = dormClassIds(p.value("classList"));
        if (!ids || ids->isEmpty()) return QStringLiteral("请选择签到范围");
        for (qint64 id : *ids) {
            if (!w->m_classes.contains(id)) return QStringLiteral("签到范围中有不存在的班级");
        }
        // Nobody is in two places at once: a check's window may not meet a lesson of a class it
        // calls, on any of its days (the register answers for days still to come by the week's
        // pattern), or its students would be asked to sign in the dormitory while in class (nor an
        // activity they are due at: dueElsewhere, asked once the lock is let go).
        for (qint64 id : *ids) {
            for (QDate d = begin.date(); d <= end.date(); d = d.addDays(1)) {
                for (const LessonRegister::TermLesson& l : w->m_register->lessonsOf(id, d)) {
                    if (Whereabouts::meets(begin, end, l.beginAt(), l.endAt())) return QStringLiteral("查寝时间与上课时间冲突");
                }
            }
        }
        c.begin = begin;
        c.end = end;
        c.signDate = day;
        c.classIds = *ids;
        c.classRangeName = p.value("rangName").toString();
        return QString();
    };

    server.setHandler(kDormService + "getSignDormitoryList", [w, keep, refused](const DevRequest& r) {
        const QJsonObject q = r.params.value("queryPara").toObject();
        if (auto no = refused(r, q)) return *no;
        const qint64 pageNo = qMax<qint64>(1, dormInt(r.params, "pageNo"));
        const qint64 pageSize = std::clamp<qint64>(dormInt(r.params, "pageSize"), 1, 100);
        const bool mine = q.value("myType").toString() == QLatin1String("1");
        const bool earliestFirst = q.value("timeSortType").toString() == QLatin1String("1");
        const std::optional<QList<qint64>> classes = q.contains("classList") ? dormClassIds(q.value("classList"))
                                                                               : std::optional<QList<qint64>>();
        const QDate crtFrom = QDate::fromString(q.value("crtTimeBegin").toString(), kDormDateFormat);
        const QDate crtTo = QDate::fromString(q.value("crtTimeEnd").toString(), kDormDateFormat);
        const QDateTime signFrom = QDateTime::fromString(q.value("signTimeBegin").toString(), QStringLiteral("yyyy-MM-dd HH:mm"));
        QDateTime signTo = QDateTime::fromString(q.value("signTimeEnd").toString(), QStringLiteral("yyyy-MM-dd HH:mm"));
        if (signTo.isValid()) signTo = signTo.addSecs(59);
        QMutexLocker lock(&w->m_mutex);
        QList<Check> list;
        for (const Check& c : std::as_const(w->m_checks)) {
            if (mine && c.staffUserId != r.userId) continue;
            if (classes && !classes->isEmpty()
                && std::none_of(classes->begin(), classes->end(), [&](qint64 id) { return c.classIds.contains(id); })) {
                continue;
            }
            if (crtFrom.isValid() && c.crtTime.date() < crtFrom) continue;
            if (crtTo.isValid() && c.crtTime.date() > crtTo) continue;
            if (signFrom.isValid() && c.begin < signFrom) continue;
            if (signTo.isValid() && c.begin > signTo) continue;
            list << c;
        }
        std::sort(list.begin(), list.end(), [earliestFirst](const Check& a, const Check& b) {
            if (a.begin != b.begin) return earliestFirst ? a.begin < b.begin : b.begin < a.begin;
            return a.rptSignDorId < b.rptSignDorId;
        });
        QJsonArray rows;
        for (qint64 i = (pageNo - 1) * pageSize; i < qMin<qint64>(list.size(), pageNo * pageSize); ++i) {
            rows.append(w->staffRow(list.at(i)));
        }
        return DevReply::success(QJsonObject{{"signDorPageList",
                                              QJsonObject{{"pageNo", QString::number(pageNo)},
                                                          {"pageSize", QString::number(pageSize)},
                                                          {"total", QString::number(list.size())},
                                                          {"rows", rows}}}});
    });

    server.setHandler(kDormService + "publishSignDormitory", [w, keep, refused, readCheck](const DevRequest& r) {
        if (auto no = refused(r, r.params)) return *no;
        QMutexLocker lock(&w->m_mutex);
        Check c;
        const QString error = readCheck(r.params, c);
        if (!error.isEmpty()) return DevReply::failure(kDormBadRequest, error);
        lock.unlock();
        const QString away = w->dueElsewhere(c);
        if (!away.isEmpty()) return DevReply::failure(kDormBadRequest, away);
        lock.relock();
        c.staffUserId = r.userId;
        c.staffId = DemoAccounts::find(r.userId)->recordId;
        c.staffName = dormStaffName(r.userId);
        c.orgName = DemoSchool::academyName(DemoAccounts::kAcademyId);
        c.crtTime = w->m_now;
        // A check of the demo class is at the demo student's own dormitory, as its seeded ones.
        c.addressId = c.classIds.contains(kClassId) ? kOpenCheckAddress : kOtherAddress;
        const QString clash = w->clashOf(c);
        if (!clash.isEmpty()) return DevReply::failure(kDormClash, clash);
        c.rptSignDorId = w->m_nextCheck++;
        w->addCheck(c, w->newEntries(c.rptSignDorId, c.classIds, false));
        return DevReply::success();
    });

    // The caller's own check that has not ended, or the refusal.
    const auto ownOpenCheck = [w](const DevRequest& r, Check*& out) -> std::optional<DevReply> {
        const auto it = w->m_checks.find(dormInt(r.params, "rptSignDorId"));
        if (it == w->m_checks.end()) return DevReply::failure(kDormNoSuchCheck, QStringLiteral("查寝活动不存在"));
        if (it->staffUserId != r.userId) return DevReply::failure(kDormRefused, QStringLiteral("只能修改自己发起的查寝"));
        if (w->dorStatus(*it) == 2) return DevReply::failure(kDormEnded, QStringLiteral("查寝已结束，不能修改"));
        out = &*it;
        return std::nullopt;
    };

    server.setHandler(kDormService + "updateSignDormitory", [w, keep, refused, readCheck, ownOpenCheck](const DevRequest& r) {
        if (auto no = refused(r, r.params)) return *no;
        QMutexLocker lock(&w->m_mutex);
        Check* c = nullptr;
        if (auto no = ownOpenCheck(r, c)) return *no;
        Check changed = *c;
        const QString error = readCheck(r.params, changed);
        if (!error.isEmpty()) return DevReply::failure(kDormBadRequest, error);
        lock.unlock();
        const QString away = w->dueElsewhere(changed);
        if (!away.isEmpty()) return DevReply::failure(kDormBadRequest, away);
        lock.relock();
        if (auto no = ownOpenCheck(r, c)) return *no;
        // A sign shown was made inside the hours the check had then; hours that leave it outside
        // would show a sign at a time the check did not run. Only a sign made by the clock counts,
        // and only as the entry reads it: a classmate's answer still to come is no sign yet (it
        // moves with the check), and a sign a member of staff's change has taken back is none that
        // a screen shows (it stays where the student was, below).
        const auto outside = [&changed](const QDateTime& at) { return at < changed.begin || at > changed.end; };
        for (const Record& e : std::as_const(w->m_entries)) {
            if (e.rptSignDorId != c->rptSignDorId || !changed.classIds.contains(e.classId)) continue;
            const Entry shown = w->read(e);
            if (shown.signTime.isValid() && outside(shown.signTime))
                return DevReply::failure(kDormBadRequest, QStringLiteral("已有学生签到，查寝时间须包含其签到时间"));
        }
        const QString clash = w->clashOf(changed);
        if (!clash.isEmpty()) return DevReply::failure(kDormClash, clash);
        // Entries of classes that stay are kept; new classes get theirs, removed ones lose them
        // (their signs made stay where their students were).
        QList<qint64> added, removed;
        for (qint64 id : changed.classIds) {
            if (!c->classIds.contains(id)) added << id;
        }
        for (qint64 id : std::as_const(c->classIds)) {
            if (!changed.classIds.contains(id)) removed << id;
        }
        if (!removed.isEmpty()) w->removeRecords(c->rptSignDorId, removed);
        const qint64 shift = c->begin.secsTo(changed.begin);
        for (Record& e : w->m_entries) {
            if (e.rptSignDorId != c->rptSignDorId) continue;
            QList<QDateTime> made;
            w->read(e, &made);
            for (auto s = e.signs.begin(); s != e.signs.end();) {
                if (made.contains(s->at)) {
                    // A sign made (and taken back by a change) that the new hours leave out stays
                    // where the student was, off the check.
                    if (outside(s->at)) {
                        w->m_keptSigns << qMakePair(e.stdId, s->at);
                        s = e.signs.erase(s);
                    } else {
                        ++s;
                    }
                    continue;
                }
                if (!s->planned || s->at <= w->m_now) {
                    ++s;
                    continue;
                }
                // An answer still to come moves with the check, or lapses when it no longer fits.
                s->at = s->at.addSecs(shift);
                if (s->at <= w->m_now || s->at > changed.end) s = e.signs.erase(s);
                else ++s;
            }
        }
        const QList<Seeded> fresh = w->newEntries(c->rptSignDorId, added, false);
        *c = changed;
        w->addCheck(changed, fresh);
        return DevReply::success();
    });

    server.setHandler(kDormService + "deleteSignDormitory", [w, keep, refused, ownOpenCheck](const DevRequest& r) {
        if (auto no = refused(r, r.params)) return *no;
        QMutexLocker lock(&w->m_mutex);
        Check* c = nullptr;
        if (auto no = ownOpenCheck(r, c)) return *no;
        w->removeCheck(c->rptSignDorId);
        return DevReply::success();
    });

    // Counts of the entries that `pick` keeps, by the key `keyOf` gives, in first-seen order.
    struct Sum {
        qint64 due = 0, done = 0, open = 0, leave = 0;
    };
    const auto tally = [](Sum& s, const Entry& e) {
        ++s.due;
        if (e.signStatus == 1) ++s.done;
        else if (e.signStatus == 2) ++s.leave;
        else ++s.open;
    };

    server.setHandler(kDormService + "getSignDormitoryAcademySum", [w, keep, refused, tally](const DevRequest& r) {
        if (auto no = refused(r, r.params)) return *no;
        QMutexLocker lock(&w->m_mutex);
        const auto it = w->m_checks.constFind(dormInt(r.params, "rptSignDorId"));
        if (it == w->m_checks.constEnd()) return DevReply::failure(kDormNoSuchCheck, QStringLiteral("查寝活动不存在"));
        QList<qint64> academies;
        QHash<qint64, Sum> sums;
        for (qint64 classId : it->classIds) {
            const qint64 a = w->m_classes.value(classId).academyId;
            if (!academies.contains(a)) academies << a;
        }
        for (const Entry& e : w->readCheck(it->rptSignDorId)) tally(sums[w->m_classes.value(e.classId).academyId], e);
        QJsonArray list;
        for (qint64 a : academies) {
            QString name;
            for (const OrgClass& oc : std::as_const(w->m_classes)) {
                if (oc.academyId == a) name = oc.academyName;
            }
            const Sum s = sums.value(a);
            list.append(QJsonObject{{"orgId", a}, {"orgName", name}, {"shouldSignCnt", s.due}, {"signCnt", s.done},
                                    {"unSignCnt", s.open}, {"leaveCnt", s.leave}});
        }
        return DevReply::success(QJsonObject{{"signDorAcademySum", list}});
    });

    server.setHandler(kDormService + "getSignDormitoryClassSum", [w, keep, refused, tally](const DevRequest& r) {
        if (auto no = refused(r, r.params)) return *no;
        const qint64 orgId = dormInt(r.params, "orgId");
        QMutexLocker lock(&w->m_mutex);
        const auto it = w->m_checks.constFind(dormInt(r.params, "rptSignDorId"));
        if (it == w->m_checks.constEnd()) return DevReply::failure(kDormNoSuchCheck, QStringLiteral("查寝活动不存在"));
        QHash<qint64, Sum> sums;
        for (const Entry& e : w->readCheck(it->rptSignDorId)) tally(sums[e.classId], e);
        QJsonArray list;
        for (qint64 classId : it->classIds) {
            const OrgClass oc = w->m_classes.value(classId);
            if (oc.academyId != orgId) continue;
            const Sum s = sums.value(classId);
            list.append(QJsonObject{{"orgId", oc.academyId}, {"orgName", oc.academyName}, {"classId", classId},
                                    {"className", oc.className}, {"shouldSignCnt", s.due}, {"signCnt", s.done},
                                    {"unSignCnt", s.open}, {"leaveCnt", s.leave}});
        }
        return DevReply::success(QJsonObject{{"signDorClassSum", list}});
    });

    server.setHandler(kDormService + "getSignDormitoryStdList", [w, keep, refused](const DevRequest& r) {
        if (auto no = refused(r, r.params)) return *no;
        const qint64 rpt = dormInt(r.params, "rptSignDorId");
        const qint64 classId = dormInt(r.params, "classId");
        const qint64 status = r.params.contains("signStatus") ? dormInt(r.params, "signStatus") : -1;
        QMutexLocker lock(&w->m_mutex);
        if (!w->m_checks.contains(rpt)) return DevReply::failure(kDormNoSuchCheck, QStringLiteral("查寝活动不存在"));
        QList<Entry> list;
        for (const Entry& e : w->readCheck(rpt)) {
            if (e.classId == classId && (status == -1 || e.signStatus == status)) list << e;
        }
        QJsonArray out;
        for (const Entry& e : list) {
            const std::optional<DemoSchool::Student> who = DemoSchool::studentOfRecord(e.stdId, w->m_fixtureDir);
            QJsonObject o{{"stdId", e.stdId},
                          {"stdName", e.stdName},
                          {"sexId", who ? who->sex : 1},
                          {"sexName", who ? who->sexName() : QStringLiteral("男")},
                          {"className", w->m_classes.value(e.classId).className},
                          {"signDorId", e.signDorId},
                          {"signStatus", e.signStatus},
                          {"signStatusName", dormSignStatusName(e.signStatus)}};
            // A state a person set is a decision, not a sign: it carries no time of its own.
            if (e.signTime.isValid()) o["signDorTime"] = dormTime(e.signTime);
            out.append(o);
        }
        return DevReply::success(QJsonObject{{"signDorStdList", out}});
    });

    server.setHandler(kDormService + "updateStdSignDormitory", [w, keep, refused](const DevRequest& r) {
        if (auto no = refused(r, r.params)) return *no;
        const qint64 status = dormInt(r.params, "signStatus");
        if (status < 0 || status > 2) return DevReply::failure(kDormBadRequest, QStringLiteral("签到状态错误"));
        QMutexLocker lock(&w->m_mutex);
        const auto it = w->m_entries.find(dormInt(r.params, "signDorId"));
        if (it == w->m_entries.end()) return DevReply::failure(kDormNoSuchCheck, QStringLiteral("签到记录不存在"));
        // Only the check's publisher or the counselor of the student's class decides its state.
        if (!w->maySetState(r.userId, *it)) {
            return DevReply::failure(kDormRefused, QStringLiteral("只有查寝发起人或该班辅导员可以修改签到状态"));
        }
        w->mark(*it, status, r.userId);
        return DevReply::success();
    });
}

void DormCheckWorld::removeRecords(qint64 rptSignDorId, const QList<qint64>& classIds)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->rptSignDorId != rptSignDorId || (!classIds.isEmpty() && !classIds.contains(it->classId))) {
            ++it;
            continue;
        }
        // The signs made by the clock were where the student was at their moments: taking the
        // check back does not free the student's place then for another sign.
        QList<QDateTime> made;
        read(*it, &made);
        for (const QDateTime& at : std::as_const(made)) m_keptSigns << qMakePair(it->stdId, at);
        it = m_entries.erase(it);
    }
}

void DormCheckWorld::removeCheck(qint64 rptSignDorId)
{
    // The records are read against the check's hours before it goes.
    removeRecords(rptSignDorId);
    m_checks.remove(rptSignDorId);
}

bool DormCheckWorld::cancel(qint64 rptSignDorId)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_checks.constFind(rptSignDorId);
    if (it == m_checks.constEnd() || it->begin <= m_now) return false;
    removeCheck(rptSignDorId);
    return true;
}
