#pragma once
// RSA public-key encryption for the login credentials: PKCS#1 v1.5, the input cut into
// blocks of the key size less 11 bytes, the cipher blocks joined and Base64-encoded.
#include <QByteArray>
#include <QString>

class RSAUtil {
public:
    // Base64 text of the joined cipher blocks, or a null QString when the key is unusable.
    static QString encryptString(const QString& plain, const QString& publicKeyPem);
    static QByteArray encryptData(const QByteArray& plain, const QString& publicKeyPem);
    // The reverse, for the server side and tests: null when the key or the text is bad.
    static QByteArray decryptData(const QByteArray& cipher, const QString& privateKeyPem);
    static QString decryptString(const QString& base64, const QString& privateKeyPem);
};
