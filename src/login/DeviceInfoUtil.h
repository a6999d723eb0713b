#pragma once
// The persistent id of this installation (a keychain item that survives reinstalls of the
// app's data) and the description of this device sent when it is bound to an account.
#include "foundation/model/LoginModels.h"
#include <QString>

class DeviceInfoUtil {
public:
    // The key of the device id's keychain item.
    static const QString kDeviceIdKey;

    // This device: the keychain device id, the manufacturer, the system's name and the
    // machine's model; `userId` is left unset.
    static DeviceInfo getCurDeviceInfo();
    static void storeDeviceIdIntoChainKey(const QString& deviceId);
    // The stored device id, or a null text when there is none.
    static QString deviceIdInChainKey();
};
