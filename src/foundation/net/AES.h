#pragma once
// The request cipher: AES-128 in ECB mode with PKCS#7 padding. Keys are texts whose UTF-8
// bytes fill a zeroed 16-byte key (shorter keys are padded with zeros, longer ones cut, a
// missing key is all zeros). The server speaks exactly this, so it stays as it is.
#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace AESEncryption {
// Despite the "256" in their names, both use AES-128 (a 16-byte key, ECB, PKCS#7), the cipher
// the server speaks; the names are the ones the rest of the system calls.
// The cipher bytes of `plain`, or nothing on a cipher error.
std::optional<QByteArray> AES256EncryptWithKey(const QByteArray& plain, const QString& key);
// The plain bytes of `cipher`, or nothing on a cipher error (wrong length, bad padding).
std::optional<QByteArray> AES256DecryptWithKey(const QByteArray& cipher, const QString& key);
// The same, writing the plain bytes over the cipher bytes (no second buffer for large replies).
std::optional<QByteArray> AES256DecryptInPlace(QByteArray cipher, const QString& key);
} // namespace AESEncryption

class AES {
public:
    // Base64 text of the cipher text of the dictionary's pretty-printed JSON.
    static QString encryptDict(const QJsonObject& dict, const QString& key);
    // The plain UTF-8 text, or a null QString when decoding or deciphering fails.
    static QString decryptString(const QString& base64, const QString& key);
    // The same as plain bytes (UTF-8 JSON as the server sends it), or nothing: also when the
    // deciphered bytes are not UTF-8, which is what a wrong key leaves.
    static std::optional<QByteArray> decryptData(QByteArrayView base64, const QString& key);
};

// Strict standard Base64 (alphabet with "+" and "/", "=" padding, no line breaks).
namespace Base64 {
QString encode(const QByteArray& bytes);
std::optional<QByteArray> decode(const QString& text);
std::optional<QByteArray> decode(QByteArrayView text);
} // namespace Base64
