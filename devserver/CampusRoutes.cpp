#include "devserver/CampusRoutes.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevClock.h"
#include "devserver/DevServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <memory>
#include <variant>

namespace CampusRoutes {

namespace {
const QString kNoticePrefix = QStringLiteral("velmora-webapp/app/service/csNoticeService/");
const QString kFaqPath = QStringLiteral("velmora-webapp/app/service/csFaqService/getFaqList");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
constexpr qint64 kMaxPageSize = 100;
constexpr qsizetype kMaxTitle = 60;      // the client allows 30, and a character across the limit
constexpr qsizetype kMaxContent = 600;   // the client allows 300, likewise

DevReply refusedWith(const QString& message) { return DevReply::failure(500, message); }

// A whole JSON number of the request; absent when missing or of another kind.
std::optional<qint64> idParam(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble() || v.toDouble() != double(v.toInteger())) return std::nullopt;
    return v.toInteger();
}

QJsonObject readObject(const QString& path, bool* ok)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *ok = false;
        return {};
    }
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) *ok = false;
    return doc.object();
}

struct Notice {
    qint64 schoolId = 0;
    qint64 ownerUserId = 0;   // 0: published by no account of ours
    QJsonObject row;          // what the lists send
};

struct World {
    QMutex mutex;
    QString fixtureDir;
    DevWorldDay day;          // the day the notices stand on
    QList<Notice> notices;    // newest first
    QJsonObject faq;
    qint64 nextId = 1;

    // The staff record of `userId` as its own-record fixture holds it; empty for students.
    QJsonObject staffRecord(qint64 userId) const
    {
        bool ok = true;
        const QJsonObject file = readObject(
            QDir(fixtureDir).filePath(QStringLiteral("resStaffService/getStaffBaseInfo.%1.json").arg(userId)), &ok);
        return ok ? file.value(QStringLiteral("staffInfo")).toObject() : QJsonObject();
    }
};

qint64 idOf(const QJsonValue& v)
{
    return v.isDouble() ? v.toInteger() : v.toString().trimmed().toLongLong();
}

DevReply page(const QList<const Notice*>& all, const DevRequest& r)
{
    const auto pageNo = idParam(r.params, "pageNo");
    const auto pageSize = idParam(r.params, "pageSize");
    if (!pageNo || !pageSize || *pageNo < 1 || *pageSize < 1 || *pageSize > kMaxPageSize) {
        return refusedWith(QStringLiteral("分页参数不正确"));
    }
    QJsonArray rows;
    const qint64 first = (*pageNo - 1) * *pageSize;
    for (qint64 i = first; i < all.size() && i < first + *pageSize; ++i) rows.append(all.at(i)->row);
    return DevReply::success(QJsonObject{
        {QStringLiteral("getNoticePage"),
         QJsonObject{{QStringLiteral("pageNo"), *pageNo}, {QStringLiteral("pageSize"), *pageSize},
                     {QStringLiteral("rows"), rows}}}});
}

// The session user's school, or 0.
qint64 schoolOf(const DevServer& server, qint64 userId)
{
    const auto user = server.user(userId);
    return user ? user->schoolId : 0;
}

// The checked title and content of a save or an update; a message when they are unusable.
std::optional<QString> textsProblem(const DevRequest& r)
{
    const QJsonValue title = r.params.value(QStringLiteral("noticeTitle"));
    const QJsonValue content = r.params.value(QStringLiteral("noticeContent"));
    if (!title.isString() || title.toString().isEmpty()) return QStringLiteral("通知标题不能为空");
    if (!content.isString() || content.toString().isEmpty()) return QStringLiteral("通知内容不能为空");
    if (title.toString().size() > kMaxTitle || content.toString().size() > kMaxContent) {
        return QStringLiteral("通知标题或内容过长");
    }
    return std::nullopt;
}

// The own notice named by "noticeId", or a refusal.
std::variant<Notice*, DevReply> ownNotice(World& w, const DevRequest& r)
{
    const auto noticeId = idParam(r.params, "noticeId");
    if (!noticeId) return refusedWith(QStringLiteral("通知不存在"));
    for (Notice& n : w.notices) {
        if (idOf(n.row.value(QStringLiteral("noticeId"))) != *noticeId) continue;
        if (n.ownerUserId == 0 || n.ownerUserId != r.userId) {
            return refusedWith(QStringLiteral("只能修改或删除本人发布的通知"));
        }
        return &n;
    }
    return refusedWith(QStringLiteral("通知不存在"));
}

// The years and the term a notice's text names, as of its date: "{newYear}" the coming year
// (the New Year's Day it announces), "{year}" its own, "{term}" the term holding it.
QString datedText(QString text, const QDate& day)
{
    text.replace(QStringLiteral("{newYear}"), QString::number(day.year() + 1));
    text.replace(QStringLiteral("{year}"), QString::number(day.year()));
    text.replace(QStringLiteral("{term}"), DemoSchool::currentTerm(day).name);
    return text;
}

// The fixture's notices were written as of its "writtenFor" day: they are moved so that they
// stand as far before the clock's day as they stood before that one.
bool seed(World& w, const QDate& today)
{
    bool ok = true;
    const QJsonObject file = readObject(QDir(w.fixtureDir).filePath(QStringLiteral("campus/notices.json")), &ok);
    w.faq = readObject(QDir(w.fixtureDir).filePath(QStringLiteral("campus/faq.json")), &ok);
    if (!ok) return false;
    const QDate writtenFor = QDate::fromString(file.value(QStringLiteral("writtenFor")).toString(), Qt::ISODate);
    const qint64 days = writtenFor.isValid() ? writtenFor.daysTo(today) : 0;
    w.day = DevWorldDay(today);
    const qint64 schoolId = file.value(QStringLiteral("schoolId")).toInteger();
    for (const QJsonValue& v : file.value(QStringLiteral("notices")).toArray()) {
        Notice n;
        n.schoolId = schoolId;
        n.row = v.toObject();
        DevClock::shiftDays(n.row, days);
        const QDate day = QDateTime::fromString(n.row.value(QStringLiteral("crtTime")).toString(), kTimeFormat).date();
        for (const QString key : {QStringLiteral("noticeTitle"), QStringLiteral("noticeContent")}) {
            n.row.insert(key, datedText(n.row.value(key).toString(), day));
        }
        const qint64 staffId = idOf(n.row.value(QStringLiteral("staffId")));
        for (const DemoAccounts::Account& a : DemoAccounts::all()) {
            if (!a.isStudent() && staffId != 0 && a.recordId == staffId) n.ownerUserId = a.userId;
        }
        w.nextId = qMax(w.nextId, idOf(n.row.value(QStringLiteral("noticeId"))) + 1);
        w.notices.append(n);
    }
    return true;
}
} // namespace

bool install(DevServer& server)
{
    auto world = std::make_shared<World>();
    world->fixtureDir = server.fixtureDir();
    if (!seed(*world, server.clock().now().date())) return false;
    // On a new day the notices move with it, as every world's records do.
    server.clock().follow<World>(world, [](World& w, const QDateTime& now) {
        QMutexLocker lock(&w.mutex);
        const qint64 days = w.day.advance(now.date());
        if (days == 0) return;
        for (Notice& n : w.notices) DevClock::shiftDays(n.row, days);
    });
    DevServer* srv = &server;

    server.setHandler(kNoticePrefix + QStringLiteral("getNoticePage"), [srv, world](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const qint64 schoolId = schoolOf(*srv, r.userId);
        QMutexLocker lock(&world->mutex);
        QList<const Notice*> all;
        for (const Notice& n : world->notices) {
            if (n.schoolId == schoolId) all.append(&n);
        }
        return page(all, r);
    });
    server.setHandler(kNoticePrefix + QStringLiteral("getNoticePageSelf"), [world](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto userId = idParam(r.params, "userId");
        if (!userId || *userId != r.userId) return refusedWith(QStringLiteral("只能查看本人发布的通知"));
        QMutexLocker lock(&world->mutex);
        QList<const Notice*> own;
        for (const Notice& n : world->notices) {
            if (n.ownerUserId == r.userId) own.append(&n);
        }
        return page(own, r);
    });
    server.setHandler(kNoticePrefix + QStringLiteral("saveNotice"), [srv, world](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const QJsonObject staff = world->staffRecord(r.userId);
        if (staff.isEmpty()) return refusedWith(QStringLiteral("只有教职工可以发布通知"));
        const qint64 schoolId = schoolOf(*srv, r.userId);
        const auto asked = idParam(r.params, "schoolId");
        if (!asked || *asked != schoolId) return refusedWith(QStringLiteral("只能向本校发布通知"));
        if (const auto problem = textsProblem(r)) return refusedWith(*problem);
        QMutexLocker lock(&world->mutex);
        Notice n;
        n.schoolId = schoolId;
        n.ownerUserId = r.userId;
        n.row = QJsonObject{{QStringLiteral("noticeId"), world->nextId++},
                            {QStringLiteral("noticeTitle"), r.params.value(QStringLiteral("noticeTitle"))},
                            {QStringLiteral("noticeContent"), r.params.value(QStringLiteral("noticeContent"))},
                            {QStringLiteral("crtTime"), srv->clock().now().toString(kTimeFormat)},
                            {QStringLiteral("staffId"), idOf(staff.value(QStringLiteral("staffId")))},
                            {QStringLiteral("staffCd"), staff.value(QStringLiteral("staffCd"))},
                            {QStringLiteral("staffName"), staff.value(QStringLiteral("staffName"))},
                            {QStringLiteral("orgName"), staff.value(QStringLiteral("orgName"))}};
        world->notices.prepend(n);
        return DevReply::success(QJsonObject());
    });
    server.setHandler(kNoticePrefix + QStringLiteral("updateNotice"), [world](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        if (const auto problem = textsProblem(r)) return refusedWith(*problem);
        QMutexLocker lock(&world->mutex);
        auto found = ownNotice(*world, r);
        if (auto* refusal = std::get_if<DevReply>(&found)) return *refusal;
        Notice* n = std::get<Notice*>(found);
        n->row.insert(QStringLiteral("noticeTitle"), r.params.value(QStringLiteral("noticeTitle")));
        n->row.insert(QStringLiteral("noticeContent"), r.params.value(QStringLiteral("noticeContent")));
        return DevReply::success(QJsonObject());
    });
    server.setHandler(kNoticePrefix + QStringLiteral("deleteNotice"), [world](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        QMutexLocker lock(&world->mutex);
        auto found = ownNotice(*world, r);
        if (auto* refusal = std::get_if<DevReply>(&found)) return *refusal;
        Notice* n = std::get<Notice*>(found);
        world->notices.removeAt(n - world->notices.data());
        return DevReply::success(QJsonObject());
    });
    server.setHandler(kFaqPath, [world](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        return DevReply::success(world->faq);
    });
    installTimetableAndNews(server);
    return true;
}

} // namespace CampusRoutes
