/*
 * Keeps the device id under one keychain key and builds the device description from it and the
 * platform's values. No id is made here: until one is stored, the description carries none.
 */
#include "DeviceInfoUtil.h"

#include "foundation/store/KeyChainUtil.h"
#include "platform/device/Device.h"

// Changing this key would leave ids already stored unfound.
const QString DeviceInfoUtil::kDeviceIdKey = QStringLiteral("com.studentaffairs.app.deviceid");

DeviceInfo DeviceInfoUtil::getCurDeviceInfo()
{
    DeviceInfo info;
    const QString deviceId = deviceIdInChainKey();
    if (!deviceId.isNull()) {
        info.deviceId = deviceId;
    }
    // The server has only ever seen this one manufacturer name from the client.
    info.manufacturer = QStringLiteral("Apple");
    info.systemName = Device::systemName();
    info.model = Device::model();
    return info;
}

void DeviceInfoUtil::storeDeviceIdIntoChainKey(const QString& deviceId)
{
    KeyChainUtil::save(kDeviceIdKey, QCborValue(deviceId));
}

QString DeviceInfoUtil::deviceIdInChainKey()
{
    const auto object = KeyChainUtil::load(kDeviceIdKey);
    // An item that is not text counts as absent.
    if (!object || !object->isString()) {
        return {};
    }
    return object->toString();
}
