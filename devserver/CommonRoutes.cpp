#include "CommonRoutes.h"
#include "DevServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

namespace CommonRoutes {

namespace {
const QString kSchoolList = QStringLiteral("velmora-webapp/unauthorized/getSchoolList");
const QString kResetPassword = QStringLiteral("velmora-webapp/unauthorized/resetPasswordReq");
const QString kUpdatePassword = QStringLiteral("velmora-webapp/app/service/sysUserService/updatePassword");
const QString kCheckPassword = QStringLiteral("velmora-webapp/app/service/sysUserService/checkPassword");

} // namespace

void install(DevServer& server)
{
    DevServer* srv = &server;

    server.setHandler(kSchoolList, [srv](const DevRequest&) {
        QFile f(QDir(srv->fixtureDir()).filePath(QStringLiteral("unauthorized/getSchoolList.json")));
        if (srv->fixtureDir().isEmpty() || !f.open(QIODevice::ReadOnly)) {
            return DevReply::failure(500, QStringLiteral("学校列表暂不可用"));
        }
        return DevReply::plain(QJsonDocument::fromJson(f.readAll()).object());
    });

    // The client sends "{'email':'...'}" as plain text; the server reads the address out of it.
    server.setHandler(kResetPassword, [](const DevRequest& r) {
        static const QRegularExpression form(QStringLiteral("^\\{'email':'([^'\\\\]+@[^'\\\\]+)'\\}$"));
        const auto m = form.match(r.form.value(QStringLiteral("para")));
        if (!m.hasMatch()) {
            return DevReply::failure(500, QStringLiteral("邮箱格式错误"));
        }
        DevReply reply = DevReply::success();
        reply.message = QStringLiteral("重置密码邮件已发送");
        return reply;
    });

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
        srv->setPassword(r.userId, newPassword);
        return DevReply::success();
    });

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

} // namespace CommonRoutes
