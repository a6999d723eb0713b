/*
 * Encrypts and decrypts bytes of any length with an RSA key given as PEM text, which is parsed on
 * each call and freed at its end. Both directions go through blocks(), and the string methods wrap
 * the byte methods in UTF-8 and Base64. Failure gives an empty result, and so does empty input.
 */
#include "RSAUtil.h"
#include "AES.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace {

struct PKey {
    EVP_PKEY* key = nullptr;
    ~PKey() { EVP_PKEY_free(key); }
};

EVP_PKEY* readKey(const QString& pem, bool isPrivate)
{
    // The BIO reads this array in place without copying it, so the array has to outlive the BIO.
    const QByteArray bytes = pem.toUtf8();
    BIO* bio = BIO_new_mem_buf(bytes.constData(), int(bytes.size()));
    if (!bio) {
        return nullptr;
    }
    EVP_PKEY* key = isPrivate ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr)
                              : PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return key;
}

// Runs the key operation over blocks of `blockIn` bytes.
QByteArray blocks(EVP_PKEY* key, const QByteArray& in, bool encrypt)
{
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
    if (!ctx) {
        return {};
    }
    const bool init = (encrypt ? EVP_PKEY_encrypt_init(ctx) : EVP_PKEY_decrypt_init(ctx)) == 1
        && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1;
    const int keySize = EVP_PKEY_get_size(key);
    // With a 2048-bit key, 300 bytes are cut into 245 and 55 and give two cipher blocks of 256;
    // the padding takes the 11.
    const int blockIn = encrypt ? keySize - 11 : keySize;
    QByteArray out;
    bool ok = init && blockIn > 0;
    for (qsizetype pos = 0; ok && pos < in.size(); pos += blockIn) {
        const QByteArray chunk = in.mid(pos, blockIn);
        size_t outLen = 0;
        auto* src = reinterpret_cast<const unsigned char*>(chunk.constData());
        // This call only asks for an upper bound; the second sets outLen to the bytes written,
        // fewer when decrypting, hence the truncate.
        ok = (encrypt ? EVP_PKEY_encrypt(ctx, nullptr, &outLen, src, chunk.size())
                      : EVP_PKEY_decrypt(ctx, nullptr, &outLen, src, chunk.size())) == 1;
        if (!ok) {
            break;
        }
        QByteArray buf(qsizetype(outLen), Qt::Uninitialized);
        auto* dst = reinterpret_cast<unsigned char*>(buf.data());
        ok = (encrypt ? EVP_PKEY_encrypt(ctx, dst, &outLen, src, chunk.size())
                      : EVP_PKEY_decrypt(ctx, dst, &outLen, src, chunk.size())) == 1;
        buf.truncate(qsizetype(outLen));
        out += buf;
    }
    EVP_PKEY_CTX_free(ctx);
    // A failed block discards those before it: no partial result.
    return ok ? out : QByteArray();
}

} // namespace

QByteArray RSAUtil::encryptData(const QByteArray& plain, const QString& publicKeyPem)
{
    PKey k{readKey(publicKeyPem, false)};
    return k.key ? blocks(k.key, plain, true) : QByteArray();
}

QString RSAUtil::encryptString(const QString& plain, const QString& publicKeyPem)
{
    const QByteArray cipher = encryptData(plain.toUtf8(), publicKeyPem);
    return cipher.isEmpty() ? QString() : Base64::encode(cipher);
}

QByteArray RSAUtil::decryptData(const QByteArray& cipher, const QString& privateKeyPem)
{
    PKey k{readKey(privateKeyPem, true)};
    // The null test comes first because the size is read from the key; with 256-byte blocks, 500
    // bytes are refused.
    if (!k.key || cipher.isEmpty() || cipher.size() % EVP_PKEY_get_size(k.key) != 0) {
        return {};
    }
    return blocks(k.key, cipher, false);
}

QString RSAUtil::decryptString(const QString& base64, const QString& privateKeyPem)
{
    const auto bytes = Base64::decode(base64);
    if (!bytes) {
        return {};
    }
    const QByteArray plain = decryptData(*bytes, privateKeyPem);
    return plain.isEmpty() ? QString() : QString::fromUtf8(plain);
}
