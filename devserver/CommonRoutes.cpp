/*
 * Registers handlers on a DevServer for the account and school routes, and checks the school
 * list's logos separately. The session routes first turn away a request without a user, then
 * answer either from a fixture file, opened anew for each request, or from the accounts the server
 * holds. Where a reply names a term, the name is worked out from the server's clock and laid over
 * the fixture's text, so the files need no editing as the date moves on. Nothing is kept here
 * between requests: the handlers reach files, clock and accounts through a pointer to the server,
 * which must therefore outlive them.
 */
#include "CommonRoutes.h"
#include "DemoSchool.h"
#include "DevServer.h"
#include "SchoolNews.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace CommonRoutes {

namespace {
const QString kSchoolList = QStringLiteral("velmora-webapp/unauthorized/getSchoolList");
const QString kResetPassword = QStringLiteral("velmora-webapp/unauthorized/resetPasswordReq");
const QString kUpdatePassword = QStringLiteral("velmora-webapp/app/service/sysUserService/updatePassword");
const QString kCheckPassword = QStringLiteral("velmora-webapp/app/service/sysUserService/checkPassword");
const QString kTermCurrent = QStringLiteral("velmora-webapp/app/service/resTermService/getTermCurrent");
const QString kUserWholeInfo = QStringLiteral("velmora-webapp/app/service/imCommonService/getUserWholeInfo");
const QString kAllEnums = QStringLiteral("velmora-webapp/app/service/resEnumService/getAllEnums");
// Relative to the fixture directory, not a route. The school list handler and checkSchoolLogos
// both use it, so the check judges the same file that clients are given.
const QString kSchoolListFile = QStringLiteral("unauthorized/getSchoolList.json");

} // namespace

void install(DevServer& server)
{
    // The lambdas outlive this call, so they copy this pointer instead of referring to a local
    // variable.
    DevServer* srv = &server;

    server.setHandler(kSchoolList, [srv](const DevRequest&) {
        QFile f(QDir(srv->fixtureDir()).filePath(kSchoolListFile));
        // An empty fixture directory must be ruled out by itself: QDir of an empty path means the
        // working directory, so a file lying there could be opened by accident. The same test
        // guards the other fixture reads.
        if (srv->fixtureDir().isEmpty() || !f.open(QIODevice::ReadOnly)) {
            return DevReply::failure(500, QStringLiteral("学校列表暂不可用"));
        }
        return DevReply::plain(QJsonDocument::fromJson(f.readAll()).object());
    });

    // The home banners, of the school's calendar as its news.
    SchoolNews::installBanners(server);

    // The term holding the server's today, named for its dates (the user records name the same).
    server.setHandler(kTermCurrent, [srv](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        // The date comes from the server's clock on each request, so moving that clock changes the
        // term without installing the routes again.
        const DemoSchool::Term term = DemoSchool::currentTerm(srv->clock().now().date());
        return DevReply::success(QJsonObject{{QStringLiteral("termInfo"), DemoSchool::termRecord(term)}});
    });

    // A user's whole information from the fixture (the chat world answers it instead once the
    // relay runs), with the term holding the server's today.
    server.setHandler(kUserWholeInfo, [srv](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        // The file is chosen by the session's user id, not by a request parameter: user 10001
        // reads getUserWholeInfo.10001.json. A user without such a file gets the failure reply.
        QFile f(QDir(srv->fixtureDir()).filePath(QStringLiteral("imCommonService/getUserWholeInfo.%1.json").arg(r.userId)));
        if (srv->fixtureDir().isEmpty() || !f.open(QIODevice::ReadOnly)) return DevReply::failure(500, QStringLiteral("用户不存在"));
        // Unwrapped here so that the term can be set inside the user record, then wrapped again
        // under the same key. A file that does not parse, or lacks the key, yields an empty object
        // here and not a failure.
        const QJsonObject whole = QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("userWholeInfo")).toObject();
        return DevReply::success(QJsonObject{
            {QStringLiteral("userWholeInfo"), DemoSchool::withCurrentTerm(whole, srv->clock().now().date())}});
    });

    // The enumerations of the fixture, whose terms are the current one and the next, named as
    // the term route names them.
    server.setHandler(kAllEnums, [srv](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        QFile f(QDir(srv->fixtureDir()).filePath(QStringLiteral("resEnumService/getAllEnums.json")));
        if (srv->fixtureDir().isEmpty() || !f.open(QIODevice::ReadOnly)) {
            return DevReply::failure(500, QStringLiteral("枚举数据暂不可用"));
        }
        QJsonObject data = QJsonDocument::fromJson(f.readAll()).object();
        const QDate today = srv->clock().now().date();
        QJsonArray list = data.value(QStringLiteral("enumsList")).toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            QJsonObject e = list.at(i).toObject();
            // Only the term entries are renamed; the other enumerations pass through as the
            // fixture has them.
            if (e.value(QStringLiteral("enumAttr")).toString() != QLatin1String("TERM_ID")) continue;
            // toInteger gives 0 for a key that is not stored as a JSON number, so a key written as
            // a string would keep the fixture's name.
            const qint64 id = e.value(QStringLiteral("enumKey")).toInteger();
            if (id == DemoSchool::kTermId) e.insert(QStringLiteral("enumValue"), DemoSchool::currentTerm(today).name);
            if (id == DemoSchool::kTermId + 1) e.insert(QStringLiteral("enumValue"), DemoSchool::nextTerm(today).name);
            // QJsonArray hands out copies, so the changed entry has to be stored back; for the
            // same reason the whole list is put back into data after the loop.
            list[i] = e;
        }
        data.insert(QStringLiteral("enumsList"), list);
        return DevReply::success(data);
    });

    // The client sends "{'email':'...'}" as plain text; the server reads the address out of it.
    server.setHandler(kResetPassword, [](const DevRequest& r) {
        // The single quotes make this invalid JSON, so a pattern reads it instead of
        // QJsonDocument. The match is exact: {'email':'a@b'} passes, while double quotes, an added
        // space, or nothing on one side of the @ fail. A missing "para" is an empty string and
        // fails too.
        static const QRegularExpression form(QStringLiteral("^\\{'email':'([^'\\\\]+@[^'\\\\]+)'\\}$"));
        const auto m = form.match(r.form.value(QStringLiteral("para")));
        if (!m.hasMatch()) {
            return DevReply::failure(500, QStringLiteral("邮箱格式错误"));
        }
        // No account is looked up, so any well-formed address gets this same answer, and no
        // session is needed.
        DevReply reply = DevReply::success();
        reply.message = QStringLiteral("重置密码邮件已发送");
        return reply;
    });

    // The session test comes first because the lines after it read through user. A wrong old
    // password is reported before an empty new one, so a request with both faults hears only of
    // the old password.
    server.setHandler(kUpdatePassword, [srv](const DevRequest& r) {
        const auto user = srv->user(r.userId);
        if (r.userId == 0 || !user) {
            return DevReply::sessionEnded();
        }
        const QString oldPassword = r.params.value(QStringLiteral("password")).toString();
        const QString newPassword = r.params.value(QStringLiteral("passwordNew")).toString();
        if (oldPassword != user->password) {
            return DevReply::failure(500, QStringLiteral("原密码错误"));
        }
        if (newPassword.isEmpty()) {
            return DevReply::failure(500, QStringLiteral("新密码不能为空"));
        }
        // Reached only with a matching old password and a new one that is not empty.
        srv->setPassword(r.userId, newPassword);
        return DevReply::success();
    });

    // Compares only and changes nothing. A wrong password is an ordinary failure, distinct from
    // the ended session, so the client can tell the two apart.
    server.setHandler(kCheckPassword, [srv](const DevRequest& r) {
        const auto user = srv->user(r.userId);
        if (r.userId == 0 || !user) {
            return DevReply::sessionEnded();
        }
        if (r.params.value(QStringLiteral("password")).toString() != user->password) {
            return DevReply::failure(500, QStringLiteral("密码错误"));
        }
        return DevReply::success();
    });
}

// Call it after the pictures are installed, since it asks the server for a handler per logo. It
// stops at the first school that fails, so fault names one problem at a time.
bool checkSchoolLogos(const DevServer& server, QString* fault)
{
    // Always returns false, so that each check can report and leave in one statement; fault may be
    // null when the caller wants only the result.
    const auto failed = [fault](const QString& why) {
        if (fault) *fault = kSchoolListFile + QStringLiteral(": ") + why;
        return false;
    };
    QFile f(QDir(server.fixtureDir()).filePath(kSchoolListFile));
    if (server.fixtureDir().isEmpty() || !f.open(QIODevice::ReadOnly)) return failed(QStringLiteral("cannot be read"));
    const QJsonArray schools = QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("schoolList")).toArray();
    // Covers a file that does not parse and a missing "schoolList" as well, since both end as an
    // empty array. Without this line the loop would have nothing to test and the check would pass.
    if (schools.isEmpty()) return failed(QStringLiteral("no schools"));
    for (const QJsonValue& v : schools) {
        const QString name = v.toObject().value(QStringLiteral("orgName")).toString();
        const QString logo = v.toObject().value(QStringLiteral("orgIcon")).toString();
        if (logo.isEmpty()) return failed(name + QStringLiteral(" has no logo"));
        // The orgIcon text is used as the route unchanged, so it must be spelled exactly as the
        // picture's handler was registered.
        if (!server.handler(logo)) return failed(name + QStringLiteral("'s logo ") + logo + QStringLiteral(" is not served"));
    }
    return true;
}

} // namespace CommonRoutes
