#pragma once
// Carries out a login: the credentials to the server, the ids of the new session, the device
// check for students, the loading of the session's resources and the chat connection. The
// launch screen resumes a stored session through the same service without the server.
#include "login/OnLoginListener.h"

#include <QString>
#include <functional>

class LoginService {
public:
    static const QString kPasswordChecked;    // "密码验证成功"
    static const QString kNoBoundDevice;      // 405 "当前账号未绑定设备"
    static const QString kOtherBoundDevice;   // 404 "绑定设备与当前设备不一致"

    // Made on first use; making it first opens every local table, so that they exist before
    // the first login.
    static LoginService& getInstance();
    LoginService(const LoginService&) = delete;
    LoginService& operator=(const LoginService&) = delete;

    // Login from the server. The listener must stay alive until it has heard success or
    // failure; a listener that is a QObject and goes away first hears nothing.
    void login(const QString& account, const QString& password, qint64 schoolId, OnLoginListener* listener);
    // Login from the stored session, without the server.
    void loginFromLocal(OnLoginListener* listener);
    // Connects the messaging kit; a rejected (or missing) token is replaced by one new token
    // from the server, tried once. The callbacks are never called.
    void connectRongWithToken(const QString& token, qint64 userId, std::function<void()> success = {},
                              std::function<void(qint64, const QString&)> failure = {});

private:
    LoginService();
};
