/*
 * Reads and writes the remembered login values in UserDefaults. Texts and numbers pass through
 * storeEncryptedInfoWithKey and getDecryptedInfoWithKey, numbers as decimal text, while the hold
 * flag is stored as a plain bool. Reading keeps a one-entry memo of the last deciphered value,
 * shared by all threads under a mutex.
 */
#include "NSUserDefaultUtil.h"
#include "AppConfig.h"
#include "foundation/net/AES.h"
#include "platform/store/UserDefaults.h"

#include <QMutex>

namespace {
const QString kSchoolId = QStringLiteral("school_id");
const QString kUserName = QStringLiteral("user_name");
const QString kPassword = QStringLiteral("password");
const QString kUserId = QStringLiteral("user_id");
const QString kToken = QStringLiteral("osk_token");
const QString kHold = QStringLiteral("hold_in_login_vc");

qint64 readNumber(const QString& key)
{
    bool ok = false;
    // Gives 0 for an absent value, one that cannot be deciphered, and a text that is not a number
    // as a whole, such as "12a".
    const qint64 v = NSUserDefaultUtil::getDecryptedInfoWithKey(key).toLongLong(&ok);
    return ok ? v : 0;
}
} // namespace

void NSUserDefaultUtil::storeEncryptedInfoWithKey(const QString& key, const QString& info)
{
    const auto cipher = AESEncryption::AES256EncryptWithKey(info.toUtf8(), AppConfig::instance().settingsKey());
    // When enciphering yields nothing, nothing is written and the value stored earlier stays.
    if (cipher) {
        UserDefaults::standard().setObject(key, *cipher);
    }
}

QString NSUserDefaultUtil::getDecryptedInfoWithKey(const QString& key)
{
    // The token is read several times on every server call: remember the last deciphering
    // until the stored values or the settings key change.
    static QMutex memoMutex;
    static quint64 memoGeneration = 0;
    static QString memoName;
    static QByteArray memoCipher;
    static QString memoKey;
    static QString memoPlain;
    // Must be read before the stored bytes. If a write falls between the two, the memo is filed
    // under the older number and the next call reads again; the other order could mark old bytes
    // as current.
    const quint64 generation = UserDefaults::generation();
    const QString settingsKey = AppConfig::instance().settingsKey();
    {
        QMutexLocker lock(&memoMutex);
        // The null test keeps the memo from matching before it is first filled. It holds one
        // entry, so reading another key in between sends the next call on to the store.
        if (!memoName.isNull() && generation == memoGeneration && key == memoName && settingsKey == memoKey) {
            return memoPlain;
        }
    }
    const QByteArray stored = UserDefaults::standard().dataForKey(key);
    if (stored.isEmpty()) {
        return {};
    }
    {
        QMutexLocker lock(&memoMutex);
        // The generation or the name differs, but the same bytes under the same settings key give
        // the same text. Only the memo's labels are renewed and the deciphering is saved.
        if (stored == memoCipher && settingsKey == memoKey) {
            memoGeneration = generation;
            memoName = key;
            return memoPlain;
        }
    }
    // Runs without the lock, so two threads may decipher the same value at once; the last to
    // finish fills the memo.
    const auto plain = AESEncryption::AES256DecryptWithKey(stored, settingsKey);
    if (!plain) {
        return {};
    }
    const QString text = QString::fromUtf8(*plain);
    QMutexLocker lock(&memoMutex);
    memoGeneration = generation;
    memoName = key;
    memoCipher = stored;
    memoKey = settingsKey;
    memoPlain = text;
    return text;
}

void NSUserDefaultUtil::storeSchoolId(qint64 schoolId, const QString& userName, const QString& password)
{
    storeEncryptedInfoWithKey(kSchoolId, QString::number(schoolId));
    storeEncryptedInfoWithKey(kUserName, userName);
    storeEncryptedInfoWithKey(kPassword, password);
}

qint64 NSUserDefaultUtil::getSchoolId() { return readNumber(kSchoolId); }
QString NSUserDefaultUtil::getUserName() { return getDecryptedInfoWithKey(kUserName); }
QString NSUserDefaultUtil::getPassword() { return getDecryptedInfoWithKey(kPassword); }
void NSUserDefaultUtil::storeUserId(qint64 userId) { storeEncryptedInfoWithKey(kUserId, QString::number(userId)); }
qint64 NSUserDefaultUtil::getUserId() { return readNumber(kUserId); }
void NSUserDefaultUtil::storeOSKToken(const QString& token) { storeEncryptedInfoWithKey(kToken, token); }
QString NSUserDefaultUtil::getOSKToken() { return getDecryptedInfoWithKey(kToken); }
void NSUserDefaultUtil::removeOSKToken() { UserDefaults::standard().removeObject(kToken); }

QString NSUserDefaultUtil::getAESKeyFromOSKToken()
{
    const QString token = getOSKToken();
    // QString::left hands back a shorter text whole, so without this test a token of 10 characters
    // would give a key of 10.
    if (token.size() < 16) {
        return {};
    }
    return token.left(16);
}

void NSUserDefaultUtil::storeShouldHoldInLoginVCFlag(bool hold)
{
    UserDefaults::standard().setObject(kHold, hold);
}

bool NSUserDefaultUtil::getShouldHoldInLoginVCFlag()
{
    const QVariant v = UserDefaults::standard().objectForKey(kHold);
    // Without a stored flag the answer is true, so a first launch holds at the login screen.
    return v.isValid() ? v.toBool() : true;
}
