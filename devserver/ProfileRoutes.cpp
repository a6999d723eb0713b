/*
 * Answers requests for student records, staff records and taught courses, and accepts portrait
 * uploads, with each handler first requiring a session user. A record request looks for a matching
 * fixture file, checks whose it is, and then overlays the file's copy with the data DemoSchool
 * holds, so that the different answers agree about a person. Staff records and courses share one
 * ownership lookup, while student records have their own, with a fallback for students who have no
 * file. install() ties these functions to the server, which also owns the upload store the
 * portrait handler writes to.
 */
#include "devserver/ProfileRoutes.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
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
// This name and the next two serve twice: appended to kService they form the route, and under the
// fixture folder they form the path of the record files. Changing one moves both.
const QString kStudentRecord = QStringLiteral("resStudentService/getStdWholeInfo");
const QString kStaffRecord = QStringLiteral("resStaffService/getStaffBaseInfo");
const QString kCourses = QStringLiteral("resTchCourseInfoService/getTchCourseInfoList");
const QString kPortraitUpload = QStringLiteral("velmora-webapp/app/upload/image/imUserUploadPortraitService");

// A JSON number or decimal text as a whole number; 0 when it is neither.
qint64 idOf(const QJsonValue& v)
{
    // A number with a fraction, such as 1.5, also gives 0, as does a missing value. Callers treat
    // 0 as "no id given".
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
    // The method name is escaped so that it matches literally. For "getStdWholeInfo.12.json" the
    // capture is 12; for "getStdWholeInfo.json" it is empty and converts to 0, the mark of the
    // shared file.
    const QRegularExpression name(QStringLiteral("^%1(?:\\.(\\d+))?\\.json$").arg(QRegularExpression::escape(base.fileName())));
    for (const QString& entry : dir.entryList(QDir::Files, QDir::Name)) {
        const auto m = name.match(entry);
        QFile f(dir.filePath(entry));
        if (!m.hasMatch() || !f.open(QIODevice::ReadOnly)) continue;
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
        // Files that cannot be opened or do not hold a JSON object are skipped, so one bad fixture
        // does not stop the others from being read.
        if (!doc.isObject()) continue;
        RecordFile file{m.captured(1).toLongLong(), doc.object()};
        if (file.ownerId != 0) {
            // Callers stop at the first match, so putting per-user files in front lets them win
            // over the shared one. Prepending also reverses the name order among them.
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
    // A per-user file is decided by its file name alone; the number inside it is not compared.
    // Only the shared file falls back to comparing the number with the log-in name, and an empty
    // number matches nobody.
    if (ownerId != 0) return ownerId == userId;
    const auto user = server.user(userId);
    return user && !number.isEmpty() && user->loginName == number;
}

// The record with the school's own data of the student: one name, number, sex, phone, portrait,
// class and dormitory, whatever the file's copy says (the phone and portrait as the student last
// changed them).
QJsonObject withSchoolRecord(const DevServer& server, QJsonObject data)
{
    // Both objects are copies, so the edits to the inner one take effect only when it is put back
    // into its parent at the end.
    QJsonObject whole = data.value(QStringLiteral("stdWholeInfo")).toObject();
    QJsonObject info = whole.value(QStringLiteral("stdInfo")).toObject();
    const auto s = DemoSchool::studentOfRecord(server, idOf(info.value(QStringLiteral("stdId"))));
    // A record whose id the school does not know is answered as the file has it.
    if (!s) return data;
    info.insert(QStringLiteral("photoUrl"), DemoSchool::portraitOfStudent(server, s->stdId));
    info.insert(QStringLiteral("stdName"), s->name);
    info.insert(QStringLiteral("stdCd"), s->code);
    info.insert(QStringLiteral("sexName"), s->sexName());
    // An empty phone removes the file's value, so an outdated number cannot show through. An empty
    // dormitory, by contrast, leaves the file's address in place.
    if (s->tel.isEmpty()) info.remove(QStringLiteral("tel"));
    else info.insert(QStringLiteral("tel"), s->tel);
    if (!s->dorm.isEmpty()) {
        info.insert(QStringLiteral("dormAddress"), s->dorm);
        info.insert(QStringLiteral("dormAddressId"), s->dormAddressId);
    }
    if (const auto c = DemoSchool::schoolClass(s->classId, server.fixtureDir())) {
        info.insert(QStringLiteral("className"), c->className);
        info.insert(QStringLiteral("majorName"), c->majorName);
        info.insert(QStringLiteral("academyName"), c->academyName);
        info.insert(QStringLiteral("grade"), c->grade);
    }
    if (const auto counselor = DemoSchool::counselorOf(s->classId, server.fixtureDir())) {
        info.insert(QStringLiteral("staffName"), counselor->name);
    }
    whole.insert(QStringLiteral("stdInfo"), info);
    data.insert(QStringLiteral("stdWholeInfo"), whole);
    return data;
}

// The staff record with the school's own data of the staff member: one name, sex, phone and
// portrait (the phone and portrait as the staff member last changed them).
QJsonObject withSchoolStaff(const DevServer& server, QJsonObject data)
{
    QJsonObject info = data.value(QStringLiteral("staffInfo")).toObject();
    const auto s = DemoSchool::staffOfRecord(server, idOf(info.value(QStringLiteral("staffId"))));
    if (!s) return data;
    // Without an account there is no portrait to look up, so the file's photo stays.
    if (s->userId != 0) info.insert(QStringLiteral("photoUrl"), DemoSchool::portraitOf(server, s->userId));
    info.insert(QStringLiteral("staffName"), s->name);
    info.insert(QStringLiteral("staffCd"), s->code);
    info.insert(QStringLiteral("sexId"), QString::number(s->sex));
    info.insert(QStringLiteral("sexName"), s->sex == 2 ? QStringLiteral("女") : QStringLiteral("男"));
    if (s->tel.isEmpty()) info.remove(QStringLiteral("tel"));
    else info.insert(QStringLiteral("tel"), s->tel);
    data.insert(QStringLiteral("staffInfo"), info);
    return data;
}

DevReply studentRecord(const DevServer& server, const DevRequest& r)
{
    if (r.userId == 0) return DevReply::sessionEnded();
    const qint64 asked = idOf(r.params.value(QStringLiteral("stdId")));
    const auto me = server.user(r.userId);
    for (const RecordFile& file : recordFiles(server.fixtureDir(), kStudentRecord)) {
        const QJsonObject info = file.data.value(QStringLiteral("stdWholeInfo")).toObject().value(QStringLiteral("stdInfo")).toObject();
        const QString number = info.value(QStringLiteral("stdCd")).toString();
        // The zero test keeps a request without an id from matching a record that has no id
        // either, since both read as 0.
        const bool byRecordId = asked != 0 && idOf(info.value(QStringLiteral("stdId"))) == asked;
        const auto account = server.user(asked);
        // The account type is checked because the id may belong to a staff account, which must not
        // lead to a student record.
        const bool byAccount = account && account->userType == 1 && belongsTo(server, asked, file.ownerId, number);
        if (!byRecordId && !byAccount) continue;
        // Ownership is tested on the matched file before any of its data is returned. The first
        // match settles the request: a refusal here does not go on to later files.
        if (me && me->userType == 1 && !belongsTo(server, r.userId, file.ownerId, number)) {
            return DevReply::failure(500, QStringLiteral("无权查看其他学生的信息"));
        }
        return DevReply::success(withSchoolRecord(server, file.data));
    }
    // A student of the school without a record file: the school's record of them.
    const auto school = asked != 0 ? DemoSchool::studentOfRecord(asked, server.fixtureDir()) : std::nullopt;
    // The same rule as for files: a student account gets only its own record, compared here by
    // account id.
    if (school && (!me || me->userType != 1 || school->userId == r.userId)) {
        // The stub carries just the record id, because withSchoolRecord() finds the student by it
        // and fills in the rest.
        const QJsonObject data{{QStringLiteral("stdWholeInfo"),
                                QJsonObject{{QStringLiteral("stdInfo"), QJsonObject{{QStringLiteral("stdId"), school->stdId}}},
                                            {QStringLiteral("stdCertificateList"), QJsonArray()}}}};
        return DevReply::success(withSchoolRecord(server, data));
    }
    // Reached only when the student exists but the session may not read the record, which keeps
    // that answer apart from "not found".
    if (school) return DevReply::failure(500, QStringLiteral("无权查看其他学生的信息"));
    return DevReply::failure(500, QStringLiteral("学生信息不存在"));
}

// The staff record file of the session's user, when `asked` names that user.
std::optional<RecordFile> ownStaffRecord(const DevServer& server, const DevRequest& r, qint64 asked)
{
    for (const RecordFile& file : recordFiles(server.fixtureDir(), kStaffRecord)) {
        const QJsonObject info = file.data.value(QStringLiteral("staffInfo")).toObject();
        // Ownership comes first, so the id asked for can only pick among the session user's own
        // records. Another person's id therefore ends in the same "not found" answer as an unknown
        // one.
        if (!belongsTo(server, r.userId, file.ownerId, info.value(QStringLiteral("staffCd")).toString())) continue;
        // Callers have already refused user 0, so an id of 0 matches neither side.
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
    return own ? DevReply::success(withSchoolStaff(server, own->data)) : DevReply::failure(500, QStringLiteral("教工信息不存在"));
}

DevReply courses(const DevServer& server, const DevRequest& r)
{
    if (r.userId == 0) return DevReply::sessionEnded();
    const auto own = ownStaffRecord(server, r, idOf(r.params.value(QStringLiteral("staffId"))));
    if (!own) return DevReply::failure(500, QStringLiteral("教工信息不存在"));
    // The courses the staff member teaches in the school's timetable.
    const qint64 staffId = idOf(own->data.value(QStringLiteral("staffInfo")).toObject().value(QStringLiteral("staffId")));
    QJsonArray list;
    for (const DemoSchool::Course& c : DemoSchool::courses()) {
        if (c.staffId != staffId) continue;
        // The id combines teacher and course: staff 12 with course 7 gives "12007". Pairs stay
        // distinct as long as course ids are below 1000.
        list.append(QJsonObject{{QStringLiteral("resTchCourseId"), QString::number(staffId * 1000 + c.id)},
                                {QStringLiteral("courseId"), QString::number(c.id)},
                                {QStringLiteral("courseName"), c.name}});
    }
    return DevReply::success(QJsonObject{{QStringLiteral("tchCourseInfoList"), list}});
}
} // namespace

UploadStore& install(DevServer& server)
{
    // The handlers outlive this call and keep bare pointers to the server and its store, so both
    // must stay alive for as long as requests can arrive.
    DevServer* srv = &server;
    server.setHandler(kService + kStudentRecord, [srv](const DevRequest& r) { return studentRecord(*srv, r); });
    server.setHandler(kService + kStaffRecord, [srv](const DevRequest& r) { return staffRecord(*srv, r); });
    server.setHandler(kService + kCourses, [srv](const DevRequest& r) { return courses(*srv, r); });
    UploadStore* store = &server.uploads();
    server.setHandler(kPortraitUpload, [srv, store](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        // The user id is optional, but one that is given must be the session's own.
        if (r.params.contains(QStringLiteral("userId")) && idOf(r.params.value(QStringLiteral("userId"))) != r.userId) {
            return DevReply::failure(500, QStringLiteral("只能修改自己的头像"));
        }
        const bool hasPortrait = std::any_of(r.files.cbegin(), r.files.cend(),
                                             [](const DevUploadedFile& f) { return f.name == QStringLiteral("file0"); });
        // Exactly one file is accepted, and it must be the part named "file0"; an extra part is
        // refused before anything is stored.
        if (!hasPortrait || r.files.size() != 1) {
            return DevReply::failure(500, QStringLiteral("图片为空，请重新选择图片"));
        }
        QString error;
        const QList<UploadStore::Stored> kept = store->keep(r, &error);
        // An empty result means nothing was kept, and the store's own message goes to the client.
        // The check also guards the first() below.
        if (kept.isEmpty()) return DevReply::failure(500, error);
        return DevReply::success(QJsonObject{{QStringLiteral("path"), srv->baseUrl() + kept.first().path}});
    });
    return *store;
}

} // namespace ProfileRoutes
