/*
 * Answers the campus notice and FAQ requests out of one in-memory world that the handlers share.
 * The notice board is not stored: a request builds it again from the calendar at the server's
 * clock, lays the users' edits and deletions over it and adds the notices users published. Reads
 * page through that result, while a change goes into the overlay or the published list, where the
 * next build finds it. The notice handlers settle the session first, then hold the world's mutex
 * while they build the board or change that state.
 */
#include "devserver/CampusRoutes.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/SchoolNotices.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QSet>
#include <algorithm>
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
// The notices the users publish are numbered after those of the calendar.
constexpr qint64 kFirstPublishedId = 6001;

DevReply refusedWith(const QString& message) { return DevReply::failure(500, message); }

// A whole JSON number of the request; absent when missing or of another kind.
std::optional<qint64> idParam(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // toInteger() gives 0 for a fraction, so the comparison catches it: 2.5 differs from 0 and
    // comes back absent, while 2 equals 2 and passes. Text such as "2" is absent too.
    if (!v.isDouble() || v.toDouble() != double(v.toInteger())) return std::nullopt;
    return v.toInteger();
}

// Clears `ok` on failure and leaves it alone otherwise, so the caller must set it to true first. A
// file that does not open, does not parse or holds something other than an object gives an empty
// object.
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

// Takes an id as a number or as decimal text; text that is not a number gives 0, as does a missing
// value.
qint64 idOf(const QJsonValue& v)
{
    return v.isDouble() ? v.toInteger() : v.toString().trimmed().toLongLong();
}

// One row of the board together with what the handlers filter by. The school and the owner stay
// outside `row`, so they are not sent to the client.
struct Notice {
    qint64 schoolId = 0;
    qint64 ownerUserId = 0;   // 0: published by no account of ours
    QJsonObject row;          // what the lists send
};

// `mutex` guards the edits, the deletions, the published notices and `nextId`. board() does not
// lock, so its caller holds the mutex. `fixtureDir` and `faq` are filled in install() before the
// handlers are registered and are read without the lock.
struct World {
    QMutex mutex;
    QString fixtureDir;
    // The board holds the notices of the school's calendar as of the clock (SchoolNotices), with
    // what the users did to them, and the notices the users published.
    QHash<qint64, std::pair<QJsonValue, QJsonValue>> changed;   // noticeId: title and content
    QSet<qint64> deleted;
    QList<Notice> published;  // newest first
    QJsonObject faq;
    qint64 nextId = kFirstPublishedId;

    // The staff record of `userId` as its own-record fixture holds it; empty for students.
    QJsonObject staffRecord(qint64 userId) const
    {
        bool ok = true;
        const QJsonObject file = readObject(
            QDir(fixtureDir).filePath(QStringLiteral("resStaffService/getStaffBaseInfo.%1.json").arg(userId)), &ok);
        return ok ? file.value(QStringLiteral("staffInfo")).toObject() : QJsonObject();
    }

    // The notices of the board as of `now`, newest first.
    QList<Notice> board(const QDateTime& now) const
    {
        QList<Notice> out;
        // A few staff publish the academy's notices: each record file is read once here.
        QHash<qint64, QJsonObject> staff;
        for (const SchoolNotices::Notice& c : SchoolNotices::current(now)) {
            if (deleted.contains(c.noticeId)) continue;
            Notice n;
            n.schoolId = DemoAccounts::kSchoolId;
            n.row = QJsonObject{{QStringLiteral("noticeId"), c.noticeId},
                                {QStringLiteral("noticeTitle"), c.title},
                                {QStringLiteral("noticeContent"), c.content},
                                {QStringLiteral("crtTime"), c.published.toString(kTimeFormat)}};
            if (const auto it = changed.constFind(c.noticeId); it != changed.cend()) {
                n.row.insert(QStringLiteral("noticeTitle"), it->first);
                n.row.insert(QStringLiteral("noticeContent"), it->second);
            }
            // An office's notice names the office; an academy's names its staff member, whose
            // record names the academy.
            if (!c.office.isEmpty()) n.row.insert(QStringLiteral("orgName"), c.office);
            for (const DemoAccounts::Account& a : DemoAccounts::all()) {
                // A staffId of 0 names no staff member and must not match an account. A match
                // makes that account the owner, which is what lets it update or delete the notice.
                if (a.isStudent() || c.staffId == 0 || a.recordId != c.staffId) continue;
                n.ownerUserId = a.userId;
                auto record = staff.constFind(a.userId);
                if (record == staff.cend()) record = staff.insert(a.userId, staffRecord(a.userId));
                stampPublisher(n.row, *record);
            }
            out.append(n);
        }
        // The users' own notices, stamped by the clock when published, among them by date.
        for (const Notice& n : published) out.append(n);
        // The fixed-width time text sorts like the time itself, so on one day 18:00:00 comes
        // before 09:00:00 here. Among equal seconds the stable sort keeps the order of appending:
        // calendar notices, then published ones with the latest first.
        std::stable_sort(out.begin(), out.end(), [](const Notice& x, const Notice& y) {
            return x.row.value(QStringLiteral("crtTime")).toString() > y.row.value(QStringLiteral("crtTime")).toString();
        });
        return out;
    }

    static void stampPublisher(QJsonObject& row, const QJsonObject& staff)
    {
        row.insert(QStringLiteral("staffId"), idOf(staff.value(QStringLiteral("staffId"))));
        row.insert(QStringLiteral("staffCd"), staff.value(QStringLiteral("staffCd")));
        row.insert(QStringLiteral("staffName"), staff.value(QStringLiteral("staffName")));
        row.insert(QStringLiteral("orgName"), staff.value(QStringLiteral("orgName")));
    }
};

DevReply page(const QList<Notice>& all, const DevRequest& r)
{
    const auto pageNo = idParam(r.params, "pageNo");
    const auto pageSize = idParam(r.params, "pageSize");
    if (!pageNo || !pageSize || *pageNo < 1 || *pageSize < 1 || *pageSize > kMaxPageSize) {
        return refusedWith(QStringLiteral("分页参数不正确"));
    }
    QJsonArray rows;
    // Page 3 of size 10 starts at index 20 and takes rows 20 to 29. A page past the end is not an
    // error: the loop adds nothing and the reply has empty rows.
    const qint64 first = (*pageNo - 1) * *pageSize;
    for (qint64 i = first; i < all.size() && i < first + *pageSize; ++i) rows.append(all.at(i).row);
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
    // size() counts UTF-16 units, so a character outside the basic plane, such as an emoji, counts
    // as two. A title of exactly 60 units still passes.
    if (title.toString().size() > kMaxTitle || content.toString().size() > kMaxContent) {
        return QStringLiteral("通知标题或内容过长");
    }
    return std::nullopt;
}

// The id of the session user's own notice named by "noticeId" on the board, or a refusal.
std::variant<qint64, DevReply> ownNotice(const World& w, const DevRequest& r, const QDateTime& now)
{
    const auto noticeId = idParam(r.params, "noticeId");
    if (!noticeId) return refusedWith(QStringLiteral("通知不存在"));
    // The board holds copies, so the id is returned and not the notice; the caller then looks for
    // the stored one. Callers hold the mutex from this check until their change, so the notice
    // cannot vanish in between.
    for (const Notice& n : w.board(now)) {
        if (idOf(n.row.value(QStringLiteral("noticeId"))) != *noticeId) continue;
        if (n.ownerUserId == 0 || n.ownerUserId != r.userId) {
            return refusedWith(QStringLiteral("只能修改或删除本人发布的通知"));
        }
        return *noticeId;
    }
    return refusedWith(QStringLiteral("通知不存在"));
}

// The notice `noticeId` among those the users published; null for a notice of the calendar.
Notice* publishedNotice(World& w, qint64 noticeId)
{
    // The pointer leads into `published` itself, so an edit through it lasts. It holds until the
    // list next changes, which is why callers use it at once under the lock.
    for (Notice& n : w.published) {
        if (idOf(n.row.value(QStringLiteral("noticeId"))) == noticeId) return &n;
    }
    return nullptr;
}
} // namespace

bool install(DevServer& server)
{
    // The handlers share ownership of the world, so it lives as long as one of them is registered.
    // A second install() makes a new world, without edits and numbering from 6001 again.
    auto world = std::make_shared<World>();
    world->fixtureDir = server.fixtureDir();
    bool ok = true;
    world->faq = readObject(QDir(world->fixtureDir).filePath(QStringLiteral("campus/faq.json")), &ok);
    // No handler is registered yet at this point, so a failed read leaves the server's routes as
    // they were.
    if (!ok) return false;
    DevServer* srv = &server;

    server.setHandler(kNoticePrefix + QStringLiteral("getNoticePage"), [srv, world](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const qint64 schoolId = schoolOf(*srv, r.userId);
        QMutexLocker lock(&world->mutex);
        QList<Notice> all;
        for (const Notice& n : world->board(srv->clock().now())) {
            if (n.schoolId == schoolId) all.append(n);
        }
        return page(all, r);
    });
    server.setHandler(kNoticePrefix + QStringLiteral("getNoticePageSelf"), [srv, world](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto userId = idParam(r.params, "userId");
        if (!userId || *userId != r.userId) return refusedWith(QStringLiteral("只能查看本人发布的通知"));
        QMutexLocker lock(&world->mutex);
        QList<Notice> own;
        for (const Notice& n : world->board(srv->clock().now())) {
            if (n.ownerUserId == r.userId) own.append(n);
        }
        return page(own, r);
    });
    server.setHandler(kNoticePrefix + QStringLiteral("saveNotice"), [srv, world](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        // staffRecord() reads a file and none of the guarded state, so it runs before the lock is
        // taken. An empty record is how a student is told from staff.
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
        // The id is drawn under the lock and after the checks, so a refused save uses up no
        // number: the first notices get 6001, 6002 and so on.
        n.row = QJsonObject{{QStringLiteral("noticeId"), world->nextId++},
                            {QStringLiteral("noticeTitle"), r.params.value(QStringLiteral("noticeTitle"))},
                            {QStringLiteral("noticeContent"), r.params.value(QStringLiteral("noticeContent"))},
                            {QStringLiteral("crtTime"), srv->clock().now().toString(kTimeFormat)}};
        World::stampPublisher(n.row, staff);
        world->published.prepend(n);
        return DevReply::success(QJsonObject());
    });
    server.setHandler(kNoticePrefix + QStringLiteral("updateNotice"), [srv, world](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        if (const auto problem = textsProblem(r)) return refusedWith(*problem);
        QMutexLocker lock(&world->mutex);
        const auto found = ownNotice(*world, r, srv->clock().now());
        if (const auto* refusal = std::get_if<DevReply>(&found)) return *refusal;
        const qint64 noticeId = std::get<qint64>(found);
        const QJsonValue title = r.params.value(QStringLiteral("noticeTitle"));
        const QJsonValue content = r.params.value(QStringLiteral("noticeContent"));
        // A published notice is edited in place. A calendar notice has no stored row, so its new
        // texts go into `changed`, which board() lays over the calendar's; a second edit replaces
        // the first.
        if (Notice* n = publishedNotice(*world, noticeId)) {
            n->row.insert(QStringLiteral("noticeTitle"), title);
            n->row.insert(QStringLiteral("noticeContent"), content);
        } else {
            world->changed.insert(noticeId, {title, content});
        }
        return DevReply::success(QJsonObject());
    });
    server.setHandler(kNoticePrefix + QStringLiteral("deleteNotice"), [srv, world](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        QMutexLocker lock(&world->mutex);
        const auto found = ownNotice(*world, r, srv->clock().now());
        if (const auto* refusal = std::get_if<DevReply>(&found)) return *refusal;
        const qint64 noticeId = std::get<qint64>(found);
        if (Notice* n = publishedNotice(*world, noticeId)) {
            // The pointer's distance from the start of the list is its index. publishedNotice()
            // has already detached the list through its non-const loop, so data() refers to the
            // same storage.
            world->published.removeAt(n - world->published.data());
        } else {
            world->deleted.insert(noticeId);
        }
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
