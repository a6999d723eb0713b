#pragma once
// Login and device binding records.
#include "foundation/model/JsonModel.h"

// The result of a login; every field is required.
struct LoginResult : JsonModel<LoginResult> {
    qint64 userId = 0;
    qint64 schoolId = 0;   // not used: the school chosen on the login screen counts
    qint64 userType = 0;   // 1 student, anything else staff
    SA_MODEL(LoginResult)
};

// A device as the server binds it to an account.
struct DeviceInfo : JsonModel<DeviceInfo> {
    std::optional<qint64> userId;          // set before a binding request; never archived
    std::optional<QString> deviceId;       // the installation's persistent device id
    std::optional<QString> manufacturer;   // always "Apple"
    std::optional<QString> systemName;
    std::optional<QString> model;
    SA_MODEL(DeviceInfo)
};

// The e-mail address and device bound to an account.
struct UserEmailAndDeviceInfo : JsonModel<UserEmailAndDeviceInfo> {
    std::optional<DeviceInfo> deviceInfo;
    std::optional<QString> email;
    SA_MODEL(UserEmailAndDeviceInfo)
};

struct GetEmailDeviceResult : JsonModel<GetEmailDeviceResult> {
    UserEmailAndDeviceInfo userEmailAndDeviceInfo;
    SA_MODEL(GetEmailDeviceResult)
};
