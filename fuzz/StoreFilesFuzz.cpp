// The settings file and the keychain file as the stores read them at start-up: whatever the
// files hold, the readers answer (a value or none), the session key is none or the first 16
// characters of the token, and a damaged keychain never keeps the device id from being saved.
#include "FuzzTargets.h"
#include "foundation/store/KeyChainUtil.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/store/UserDefaults.h"

#include <QFile>

namespace {
// The device id item's key (the login's device id service keeps the same text).
const QString kDeviceIdItem = QStringLiteral("com.studentaffairs.app.deviceid");

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        FuzzSupport::violated("cannot write a store file", __FILE__, __LINE__);
    }
    f.write(bytes);
}

void readSettings(const QByteArray& bytes)
{
    const QString path = UserDefaults::standard().filePath();
    UserDefaults::resetStandard();
    writeFile(path, bytes);
    NSUserDefaultUtil::getSchoolId();
    NSUserDefaultUtil::getUserName();
    NSUserDefaultUtil::getPassword();
    NSUserDefaultUtil::getUserId();
    NSUserDefaultUtil::getShouldHoldInLoginVCFlag();
    const QString token = NSUserDefaultUtil::getOSKToken();
    const QString key = NSUserDefaultUtil::getAESKeyFromOSKToken();
    FUZZ_CHECK(key.isNull() == (token.size() < 16));
    FUZZ_CHECK(key.isNull() || key == token.left(16));
}

void readKeychain(const QByteArray& bytes)
{
    writeFile(Keychain::shared().filePath(), bytes);
    if (const auto loaded = KeyChainUtil::load(kDeviceIdItem)) {
        loaded->toString();
    }
    const QString id = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    KeyChainUtil::save(kDeviceIdItem, id);
    const auto back = KeyChainUtil::load(kDeviceIdItem);
    FUZZ_CHECK(back && back->toString() == id);
}
} // namespace

namespace FuzzTargets {

int storeFiles(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readSettings(bytes);
    readKeychain(bytes);
    return 0;
}

QList<QByteArray> storeFilesSeeds()
{
    // The files as the app writes them after a login on this device.
    const auto readAll = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    UserDefaults::resetStandard();
    QFile::remove(UserDefaults::standard().filePath());
    UserDefaults::resetStandard();
    NSUserDefaultUtil::storeSchoolId(1001, QStringLiteral("2023010101"), QStringLiteral("123456"));
    NSUserDefaultUtil::storeUserId(10001);
    NSUserDefaultUtil::storeOSKToken(QStringLiteral("0123456789abcdef0123456789abcdef"));
    NSUserDefaultUtil::storeShouldHoldInLoginVCFlag(false);
    UserDefaults::standard().synchronize();
    QList<QByteArray> seeds{readAll(UserDefaults::standard().filePath())};
    QFile::remove(Keychain::shared().filePath());
    KeyChainUtil::save(kDeviceIdItem, QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
    seeds << readAll(Keychain::shared().filePath());
    return seeds;
}

} // namespace FuzzTargets
