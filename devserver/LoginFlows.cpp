/*
 * Keeps the e-mail and the device bound to each account in memory and serves them through three
 * handlers: one reads both, the other two write one each. The handlers and the LoginFlows object
 * share one State, so setBinding changes what the routes answer, and boundDevice and boundEmail
 * see what the routes stored. Each access to the two tables holds the State's mutex. A request
 * with user id 0 is answered as an ended session before any table is read.
 */
#include "LoginFlows.h"

#include "DevServer.h"

#include <QHash>
#include <QMutex>

namespace {
const QString kPrefix = QStringLiteral("velmora-webapp/app/service/");
const QString kEmailAndDevice = kPrefix + QStringLiteral("sysUserService/getUserEmailAndDeviceInfo");
const QString kBindDevice = kPrefix + QStringLiteral("sysUserService/bindDeviceInfo");
const QString kBindEmail = kPrefix + QStringLiteral("sysUserService/bindEmail");

} // namespace

// Both tables are keyed by user id, and an absent entry means nothing is bound. One mutex covers
// both, so a reader gets the e-mail and the device of the same moment.
struct LoginFlows::State {
    mutable QMutex mutex;
    QHash<qint64, QString> emails;
    QHash<qint64, QJsonObject> devices;
};

LoginFlows& LoginFlows::install(DevServer& server)
{
    // Each handler captures its own reference to the State, so it lives until the last handler and
    // the LoginFlows object are gone, in whichever order they go.
    auto state = std::make_shared<State>();
    auto* flows = new LoginFlows(state);
    // Owned by the server: the handlers and the accessor object go with it.
    QObject::connect(&server, &QObject::destroyed, [flows] { delete flows; });

    server.setHandler(kEmailAndDevice, [state](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        QMutexLocker lock(&state->mutex);
        // An account with nothing bound still gets a success reply: a missing binding is a missing
        // key in this object, not an empty value.
        QJsonObject bound;
        if (auto it = state->emails.constFind(r.userId); it != state->emails.cend()) {
            bound.insert(QStringLiteral("email"), *it);
        }
        if (auto it = state->devices.constFind(r.userId); it != state->devices.cend()) {
            bound.insert(QStringLiteral("deviceInfo"), *it);
        }
        return DevReply::success(QJsonObject{{QStringLiteral("userEmailAndDeviceInfo"), bound}});
    });
    server.setHandler(kBindDevice, [state](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        // A request without deviceInfo gives an empty object here. It passes the owner check,
        // since its userId reads as 0, and is then refused for its missing deviceId.
        const QJsonObject device = r.params.value(QStringLiteral("deviceInfo")).toObject();
        const qint64 owner = device.value(QStringLiteral("userId")).toInteger();
        // A session binds devices to its own account only.
        if (owner != 0 && owner != r.userId) {
            return DevReply::failure(500, QStringLiteral("无权绑定其他账号的设备"));
        }
        if (device.value(QStringLiteral("deviceId")).toString().isEmpty()) {
            return DevReply::failure(500, QStringLiteral("设备信息不完整"));
        }
        // The table's key already names the account, so userId is dropped; the other fields are
        // kept as sent and replace any device bound before.
        QJsonObject stored = device;
        stored.remove(QStringLiteral("userId"));
        QMutexLocker lock(&state->mutex);
        state->devices.insert(r.userId, stored);
        return DevReply::success(QJsonObject{});
    });
    server.setHandler(kBindEmail, [state](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const QString email = r.params.value(QStringLiteral("email")).toString();
        if (!email.contains(QLatin1Char('@'))) {
            return DevReply::failure(500, QStringLiteral("邮箱格式错误"));
        }
        QMutexLocker lock(&state->mutex);
        state->emails.insert(r.userId, email);
        return DevReply::success(QJsonObject{});
    });
    return *flows;
}

void LoginFlows::setBinding(qint64 userId, const std::optional<QString>& email,
                            const std::optional<QJsonObject>& deviceInfo)
{
    // An empty optional removes the binding rather than leaving it as it was, so a caller who
    // wants to change one of the two must pass the other one again.
    QMutexLocker lock(&m_state->mutex);
    if (email) m_state->emails.insert(userId, *email);
    else m_state->emails.remove(userId);
    if (deviceInfo) m_state->devices.insert(userId, *deviceInfo);
    else m_state->devices.remove(userId);
}

std::optional<QJsonObject> LoginFlows::boundDevice(qint64 userId) const
{
    QMutexLocker lock(&m_state->mutex);
    auto it = m_state->devices.constFind(userId);
    return it == m_state->devices.cend() ? std::nullopt : std::optional<QJsonObject>(*it);
}

std::optional<QString> LoginFlows::boundEmail(qint64 userId) const
{
    QMutexLocker lock(&m_state->mutex);
    auto it = m_state->emails.constFind(userId);
    return it == m_state->emails.cend() ? std::nullopt : std::optional<QString>(*it);
}
