#include "AES.h"

#include <QJsonDocument>
#include <openssl/evp.h>

namespace {

void keyBytes(const QString& key, unsigned char out[16])
{
    // Room for 32 key bytes and a terminator, as the server side computes it; only the first
    // 16 bytes form the key.
    unsigned char buffer[33] = {};
    const QByteArray utf8 = key.toUtf8();
    memcpy(buffer, utf8.constData(), std::min<qsizetype>(utf8.size(), 32));
    memcpy(out, buffer, 16);
}

// Fetching the cipher implementation is costly in OpenSSL 3; do it once.
const EVP_CIPHER* aes128ecb()
{
    static EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr);
    return cipher ? cipher : EVP_aes_128_ecb();
}

std::optional<QByteArray> run(bool encrypt, const QByteArray& in, const QString& key)
{
    unsigned char k[16];
    keyBytes(key, k);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) {
        return std::nullopt;
    }
    QByteArray out(in.size() + 16, Qt::Uninitialized);
    int len1 = 0;
    int len2 = 0;
    bool ok = EVP_CipherInit_ex(ctx, aes128ecb(), nullptr, k, nullptr, encrypt ? 1 : 0) == 1
        && EVP_CIPHER_CTX_set_padding(ctx, 1) == 1
        && EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &len1,
                            reinterpret_cast<const unsigned char*>(in.constData()), int(in.size())) == 1
        && EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + len1, &len2) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) {
        return std::nullopt;
    }
    out.truncate(len1 + len2);
    return out;
}

} // namespace

namespace AESEncryption {
std::optional<QByteArray> AES256EncryptWithKey(const QByteArray& plain, const QString& key)
{
    return run(true, plain, key);
}
std::optional<QByteArray> AES256DecryptWithKey(const QByteArray& cipher, const QString& key)
{
    if (cipher.isEmpty() || cipher.size() % 16 != 0) {
        return std::nullopt;
    }
    return run(false, cipher, key);
}
} // namespace AESEncryption

namespace Base64 {
QString encode(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

std::optional<QByteArray> decode(const QString& text)
{
    auto result = QByteArray::fromBase64Encoding(text.toUtf8(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result) {
        return std::nullopt;
    }
    return *result;
}
} // namespace Base64

QString AES::encryptDict(const QJsonObject& dict, const QString& key)
{
    const QByteArray json = QJsonDocument(dict).toJson(QJsonDocument::Indented);
    const auto cipher = AESEncryption::AES256EncryptWithKey(json, key);
    return cipher ? Base64::encode(*cipher) : QString();
}

QString AES::decryptString(const QString& base64, const QString& key)
{
    if (base64.isEmpty()) {
        return {};
    }
    const auto bytes = Base64::decode(base64);
    if (!bytes) {
        return {};
    }
    const auto plain = AESEncryption::AES256DecryptWithKey(*bytes, key);
    if (!plain) {
        return {};
    }
    return QString::fromUtf8(*plain);
}
