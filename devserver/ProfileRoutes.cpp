#include "devserver/ProfileRoutes.h"
#include "devserver/DevServer.h"
#include "devserver/UploadStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace ProfileRoutes {

namespace {
const QString kService = QStringLiteral("velmora-webapp/app/service/");
const QString kStudentRecord = QStringLiteral("resStudentService/getStdWholeInfo");
const QString kStaffRecord = QStringLiteral("resStaffService/getStaffBaseInfo");
const QString kCourses = QStringLiteral("resTchCourseInfoService/getTchCourseInfoList");
const QString kPortraitUpload = QStringLiteral("velmora-webapp/app/upload/image/imUserUploadPortraitService");

// A JSON number or decimal text as a whole number; 0 when it is neither.
qint64 idOf(const QJsonValue& v)
{
    if (v.isDouble()) return v.toInteger();
    return v.toString().trimmed().toLongLong();
}

struct RecordFile {
    qint64 ownerId = 0;   // the user of "<method>.<userId>.json", 0 for "<method>.json"
    QJsonObject data;
};

// Every fixture of `method` ("<service>/<method>"), the per-user ones first.
QList<RecordFile> recordFiles(const QString& fixtureDir, const QString& method)
{
    QList<RecordFile> files;
    const QFileInfo base(QDir(fixtureDir).filePath(method));
    const QDir dir = base.dir();
    const QRegularExpression name(QStringLiteral("^%1(?:\\.(\\d+))?\\.json$").arg(QRegularExpression::escape(base.fileName())));
    for (const QString& entry : dir.entryList(QDir::Files, QDir::Name)) {
        const auto m = name.match(entry);
        QFile f(dir.filePath(entry));
        if (!m.hasMatch() || !f.open(QIODevice::ReadOnly)) continue;
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
        if (!doc.isObject()) continue;
        RecordFile file{m.captured(1).toLongLong(), doc.object()};
        if (file.ownerId != 0) {
            files.prepend(file);
        } else {
            files.append(file);
        }
    }
    return files;
}

// Whether `record` (with its number `number`, from the per-user file of `ownerId` or the
// shared one) is the record of the account `userId`.
bool belongsTo(const DevServer& server, qint64 userId, qint64 ownerId, const QString& number)
{
    if (ownerId != 0) return ownerId == userId;
    const auto user = server.user(userId);
    return user && !number.isEmpty() && user->loginName == number;
}

DevReply studentRecord(const DevServer& server, const DevRequest& r)
{
    if (r.userId == 0) return DevReply::sessionEnded();
    const qint64 asked = idOf(r.params.value(QStringLiteral("stdId")));
    const auto me = server.user(r.userId);
    for (const RecordFile& file : recordFiles(server.fixtureDir(), kStudentRecord)) {
        const QJsonObject info = file.data.value(QStringLiteral("stdWholeInfo")).toObject().value(QStringLiteral("stdInfo")).toObject();
        const QString number = info.value(QStringLiteral("stdCd")).toString();
        const bool byRecordId = asked != 0 && idOf(info.value(QStringLiteral("stdId"))) == asked;
        const auto account = server.user(asked);
        const bool byAccount = account && account->userType == 1 && belongsTo(server, asked, file.ownerId, number);
        if (!byRecordId && !byAccount) continue;
        if (me && me->userType == 1 && !belongsTo(server, r.userId, file.ownerId, number)) {
            return DevReply::failure(500, QStringLiteral("无权查看其他学生的信息"));
        }
        return DevReply::success(file.data);
    }
    return DevReply::failure(500, QStringLiteral("学生信息不存在"));
}

// The staff record file of the session's user, when `asked` names that user.
std::optional<RecordFile> ownStaffRecord(const DevServer& server, const DevRequest& r, qint64 asked)
{
    for (const RecordFile& file : recordFiles(server.fixtureDir(), kStaffRecord)) {
        const QJsonObject info = file.data.value(QStringLiteral("staffInfo")).toObject();
        if (!belongsTo(server, r.userId, file.ownerId, info.value(QStringLiteral("staffCd")).toString())) continue;
        if (asked == r.userId || (asked != 0 && idOf(info.value(QStringLiteral("staffId"))) == asked)) {
            return file;
        }
    }
    return std::nullopt;
}

DevReply staffRecord(const DevServer& server, const DevRequest& r)
{
    if (r.userId == 0) return DevReply::sessionEnded();
    const auto own = ownStaffRecord(server, r, idOf(r.params.value(QStringLiteral("staffId"))));
    return own ? DevReply::success(own->data) : DevReply::failure(500, QStringLiteral("教工信息不存在"));
}

DevReply courses(const DevServer& server, const DevRequest& r)
{
    if (r.userId == 0) return DevReply::sessionEnded();
    const auto own = ownStaffRecord(server, r, idOf(r.params.value(QStringLiteral("staffId"))));
    if (!own) return DevReply::failure(500, QStringLiteral("教工信息不存在"));
    // The course list of the same fixture family: per user, else the shared one when the shared
    // staff record is this user's.
    for (const RecordFile& file : recordFiles(server.fixtureDir(), kCourses)) {
        if (file.ownerId == r.userId || (file.ownerId == 0 && own->ownerId == 0)) {
            return DevReply::success(file.data);
        }
    }
    return DevReply::success(QJsonObject{{QStringLiteral("tchCourseInfoList"), QJsonArray()}});
}
} // namespace

UploadStore& install(DevServer& server)
{
    DevServer* srv = &server;
    server.setHandler(kService + kStudentRecord, [srv](const DevRequest& r) { return studentRecord(*srv, r); });
    server.setHandler(kService + kStaffRecord, [srv](const DevRequest& r) { return staffRecord(*srv, r); });
    server.setHandler(kService + kCourses, [srv](const DevRequest& r) { return courses(*srv, r); });
    UploadStore* store = &server.uploads();
    server.setHandler(kPortraitUpload, [srv, store](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        if (r.params.contains(QStringLiteral("userId")) && idOf(r.params.value(QStringLiteral("userId"))) != r.userId) {
            return DevReply::failure(500, QStringLiteral("只能修改自己的头像"));
        }
        const bool hasPortrait = std::any_of(r.files.cbegin(), r.files.cend(),
                                             [](const DevUploadedFile& f) { return f.name == QStringLiteral("file0"); });
        if (!hasPortrait || r.files.size() != 1) {
            return DevReply::failure(500, QStringLiteral("图片为空，请重新选择图片"));
        }
        QString error;
        const QList<UploadStore::Stored> kept = store->keep(r, &error);
        if (kept.isEmpty()) return DevReply::failure(500, error);
        return DevReply::success(QJsonObject{{QStringLiteral("path"), srv->baseUrl() + kept.first().path}});
    });
    return *store;
}

} // namespace ProfileRoutes
