#pragma once
// The e-mail address and the device that the server has bound to the logged-in account,
// loaded from the server (students' device check at login) or from the archived file
// "BIND_INFO" (a resumed session), and rewritten when the bound e-mail or device changes.
#include "foundation/model/LoginModels.h"
#include "foundation/store/ServiceProtocol.h"

#include <QMutex>
#include <optional>

class BindInfoService : public ServiceProtocol {
public:
    static const QString kBindInfoFile;   // "BIND_INFO"
    static const QString kSaveFailedText; // "保存绑定信息失败"

    static BindInfoService& getInstance();
    BindInfoService(const BindInfoService&) = delete;
    BindInfoService& operator=(const BindInfoService&) = delete;

    // The binding of the session's current user; failure: the call's code and text, or
    // (-1, "保存绑定信息失败") when the binding could not be archived.
    void loadResFromServer(LoadSuccess success, LoadFailure failure) override;
    // Restores the binding from "BIND_INFO" (both empty when the file is missing or
    // unreadable); always succeeds, before it returns.
    void loadResFromLocal(LoadSuccess success, LoadFailure failure) override;
    // Forgets both fields and deletes "BIND_INFO"; true when the file is gone afterwards.
    bool clearLocalCache() override;

    // Keep the new value and rewrite "BIND_INFO"; return whether the file was written.
    bool changeEmail(const QString& email);
    bool changeDeviceId(const DeviceInfo& deviceInfo);

    std::optional<QString> curUserEmail() const;
    std::optional<DeviceInfo> deviceInfo() const;

private:
    BindInfoService() = default;
    bool archive(const std::optional<QString>& email, const std::optional<DeviceInfo>& device);

    mutable QMutex m_mutex;
    std::optional<QString> m_curUserEmail;
    std::optional<DeviceInfo> m_deviceInfo;
};
