#pragma once
// What the client remembers between launches: the login form, the user id and the session
// token, enciphered under the settings key, and the flag that sends the next launch to login.
#include <QString>

class NSUserDefaultUtil {
public:
    static void storeSchoolId(qint64 schoolId, const QString& userName, const QString& password);
    static qint64 getSchoolId();
    static QString getUserName();   // null when absent
    static QString getPassword();   // null when absent
    static void storeUserId(qint64 userId);
    static qint64 getUserId();
    static void storeOSKToken(const QString& token);
    static QString getOSKToken();   // null when absent
    static void removeOSKToken();
    // The session key: the first 16 characters of the token; null without a token of 16.
    static QString getAESKeyFromOSKToken();
    static void storeEncryptedInfoWithKey(const QString& key, const QString& info);
    static QString getDecryptedInfoWithKey(const QString& key);
    static void storeShouldHoldInLoginVCFlag(bool hold);
    static bool getShouldHoldInLoginVCFlag();
};
