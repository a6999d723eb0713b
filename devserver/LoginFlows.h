#pragma once
// The stateful account flows a login needs: the e-mail and device bound to each account, read
// at a student's login and written by binding this device or an e-mail. (New chat tokens come
// from the chat relay.)
#include <QJsonObject>
#include <QString>
#include <memory>
#include <optional>

class DevServer;

class LoginFlows {
public:
    // Installs the handlers of "sysUserService/getUserEmailAndDeviceInfo",
    // "sysUserService/bindDeviceInfo" and "sysUserService/bindEmail" on `server`. The flows
    // live as long as the server.
    static LoginFlows& install(DevServer& server);

    // The binding of an account (set directly by tests and the demo seed).
    void setBinding(qint64 userId, const std::optional<QString>& email, const std::optional<QJsonObject>& deviceInfo);
    std::optional<QJsonObject> boundDevice(qint64 userId) const;
    std::optional<QString> boundEmail(qint64 userId) const;

    struct State;

private:
    explicit LoginFlows(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
};
