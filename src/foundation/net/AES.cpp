#include "AES.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QVariant>
#include <QtEndian>
#include <openssl/evp.h>
#include <array>
#include <cstring>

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

// Ciphers `in` into `out`, which may be `in` itself (the cipher works in place then).
std::optional<QByteArray> run(bool encrypt, const QByteArray& in, QByteArray out, const QString& key)
{
    unsigned char k[16];
    keyBytes(key, k);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) {
        return std::nullopt;
    }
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

// The dictionary as QJsonDocument::toJson(Indented) writes it, byte for byte, for the plain
// case of request parameters: a flat object of texts, integers, true/false and null. Anything
// else (a nested value, a fraction, a surrogate) is left to Qt: nothing.
// UTF-16 without lone surrogates to UTF-8, ASCII byte by byte without a converter's copy.
void appendUtf8(QByteArray& out, const char16_t* p, const char16_t* end)
{
    const char16_t* ascii = p;
    while (ascii < end && *ascii < 0x80) ++ascii;
    if (ascii < end) {
        out += QStringView(p, end - p).toUtf8();
        return;
    }
    const qsizetype at = out.size();
    out.resize(at + (end - p));
    char* o = out.data() + at;
    while (p < end) *o++ = char(*p++);
}

bool appendJsonText(QByteArray& out, const QString& text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* end = p + text.size();
    for (const char16_t* run = p;; ++p) {
        if (p < end && *p >= 0x20 && *p != u'"' && *p != u'\\' && (*p < 0xD800 || *p > 0xDFFF)) continue;
        if (p > run) appendUtf8(out, run, p);
        if (p == end) break;
        const char16_t c = *p;
        if (c >= 0xD800 && c <= 0xDFFF) return false;
        out += '\\';
        switch (c) {
        case u'"': out += '"'; break;
        case u'\\': out += '\\'; break;
        case u'\b': out += 'b'; break;
        case u'\f': out += 'f'; break;
        case u'\n': out += 'n'; break;
        case u'\r': out += 'r'; break;
        case u'\t': out += 't'; break;
        default:
            out += "u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
        run = p + 1;
    }
    out += '"';
    return true;
}

std::optional<QByteArray> flatIndentedJson(const QJsonObject& dict)
{
    QByteArray out;
    out.reserve(64 + dict.size() * 32);
    out += "{\n";
    for (auto it = dict.constBegin(); it != dict.constEnd(); ++it) {
        if (it != dict.constBegin()) out += ",\n";
        out += "    ";
        if (!appendJsonText(out, it.key())) return std::nullopt;
        out += ": ";
        const QJsonValue v = it.value();
        switch (v.type()) {
        case QJsonValue::String:
            if (!appendJsonText(out, v.toString())) return std::nullopt;
            break;
        case QJsonValue::Bool:
            out += v.toBool() ? "true" : "false";
            break;
        case QJsonValue::Null:
            out += "null";
            break;
        case QJsonValue::Double: {
            const QVariant number = v.toVariant();
            if (number.typeId() != QMetaType::LongLong) return std::nullopt;   // a fraction: Qt's own form
            out += QByteArray::number(number.toLongLong());
            break;
        }
        default:
            return std::nullopt;
        }
    }
    out += dict.isEmpty() ? "}\n" : "\n}\n";
    return out;
}

} // namespace

namespace AESEncryption {
std::optional<QByteArray> AES256EncryptWithKey(const QByteArray& plain, const QString& key)
{
    return run(true, plain, QByteArray(plain.size() + 16, Qt::Uninitialized), key);
}
std::optional<QByteArray> AES256DecryptWithKey(const QByteArray& cipher, const QString& key)
{
    if (cipher.isEmpty() || cipher.size() % 16 != 0) {
        return std::nullopt;
    }
    return run(false, cipher, QByteArray(cipher.size() + 16, Qt::Uninitialized), key);
}
std::optional<QByteArray> AES256DecryptInPlace(QByteArray cipher, const QString& key)
{
    if (cipher.isEmpty() || cipher.size() % 16 != 0) {
        return std::nullopt;
    }
    // The plain text is never longer than the cipher text: it is written over it.
    cipher.detach();
    const QByteArray in = QByteArray::fromRawData(cipher.constData(), cipher.size());
    return run(false, in, std::move(cipher), key);
}
} // namespace AESEncryption

namespace Base64 {
namespace {
bool inAlphabet(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

std::optional<QByteArray> decodeSlowly(QByteArrayView text)
{
    auto result = QByteArray::fromBase64Encoding(text.toByteArray(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result) {
        return std::nullopt;
    }
    return *result;
}
} // namespace

QString encode(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        return QString::fromLatin1("");
    }
    QByteArray out((bytes.size() + 2) / 3 * 4 + 1, Qt::Uninitialized);
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()));
    out.truncate(n);
    return QString::fromLatin1(out);
}

std::optional<QByteArray> decode(QByteArrayView text)
{
    // OpenSSL's block decoder is fast but lenient (it trims white space at both ends and reads
    // "=" anywhere as zero bits). Text of the plain padded form goes to it once those cases are
    // excluded; any other form is judged by Qt's strict decoder.
    const qsizetype n = text.size();
    if (n == 0 || n % 4 != 0 || n > (qsizetype(1) << 30)) {
        return decodeSlowly(text);
    }
    const char* p = text.data();
    qsizetype pad = 0;
    while (pad < 2 && p[n - 1 - pad] == '=') ++pad;
    const qsizetype body = n - pad;
    if (!inAlphabet(p[0]) || !inAlphabet(p[body - 1]) || std::memchr(p, '=', size_t(body)) != nullptr) {
        return decodeSlowly(text);
    }
    // Four characters to three bytes through tables that hold each character's six bits
    // already in place (a character outside the alphabet sets bit 31); as OpenSSL's decoder and
    // Qt's, the bits a padded end leaves over are not looked at.
    struct Tables {
        std::array<quint32, 256> t[4];
    };
    static constexpr Tables kTables = [] {
        Tables tables{};
        for (auto& t : tables.t) t.fill(0x80000000u);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (quint32 i = 0; i < 64; ++i) {
            const auto c = static_cast<unsigned char>(alphabet[i]);
            tables.t[0][c] = i << 18;
            tables.t[1][c] = i << 12;
            tables.t[2][c] = i << 6;
            tables.t[3][c] = i;
        }
        return tables;
    }();
    const auto& t0 = kTables.t[0];
    const auto& t1 = kTables.t[1];
    const auto& t2 = kTables.t[2];
    const auto& t3 = kTables.t[3];
    const auto* in = reinterpret_cast<const unsigned char*>(p);
    QByteArray out(n / 4 * 3 - pad, Qt::Uninitialized);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    const qsizetype whole = pad ? n - 4 : n;   // the groups without padding
    quint32 bad = 0;
    qsizetype i = 0;
    // While a fourth byte of room follows, each group is stored as one word whose last byte
    // the next group overwrites.
    for (; i + 4 < whole; i += 4, o += 3) {
        const quint32 v = t0[in[i]] | t1[in[i + 1]] | t2[in[i + 2]] | t3[in[i + 3]];
        bad |= v;
#if defined(__GNUC__)
        const quint32 word = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? __builtin_bswap32(v << 8) : v << 8;   // one instruction
#else
        const quint32 word = qToBigEndian(v << 8);
#endif
        std::memcpy(o, &word, 4);
    }
    for (; i < whole; i += 4, o += 3) {
        const quint32 v = t0[in[i]] | t1[in[i + 1]] | t2[in[i + 2]] | t3[in[i + 3]];
        bad |= v;
        o[0] = static_cast<unsigned char>(v >> 16);
        o[1] = static_cast<unsigned char>(v >> 8);
        o[2] = static_cast<unsigned char>(v);
    }
    if (pad) {
        const quint32 v = t0[in[n - 4]] | t1[in[n - 3]] | (pad == 1 ? t2[in[n - 2]] : 0);
        bad |= v;
        o[0] = static_cast<unsigned char>(v >> 16);
        if (pad == 1) o[1] = static_cast<unsigned char>(v >> 8);
    }
    if (bad & 0x80000000u) {
        return decodeSlowly(text);   // a character outside the alphabet: Qt's decoder says so
    }
    return out;
}

std::optional<QByteArray> decode(const QString& text)
{
    // Base64 is ASCII: any other character fails the strict decode as "?" does.
    return decode(QByteArrayView(text.toLatin1()));
}
} // namespace Base64

QString AES::encryptDict(const QJsonObject& dict, const QString& key)
{
    // (Qt's document writer costs more than the cipher for the usual few parameters.)
    const std::optional<QByteArray> flat = flatIndentedJson(dict);
    const QByteArray json = flat ? *flat : QJsonDocument(dict).toJson(QJsonDocument::Indented);
    const auto cipher = AESEncryption::AES256EncryptWithKey(json, key);
    return cipher ? Base64::encode(*cipher) : QString();
}

QString AES::decryptString(const QString& base64, const QString& key)
{
    const auto plain = decryptData(base64.toLatin1(), key);
    return plain ? QString::fromUtf8(*plain) : QString();
}

std::optional<QByteArray> AES::decryptData(QByteArrayView base64, const QString& key)
{
    if (base64.isEmpty()) {
        return std::nullopt;
    }
    auto bytes = Base64::decode(base64);
    if (!bytes) {
        return std::nullopt;
    }
    auto plain = AESEncryption::AES256DecryptInPlace(std::move(*bytes), key);
    // A wrong key still passes the padding check about once in 256 replies; its bytes are then
    // noise, which is almost never UTF-8, whereas the server only ever enciphers UTF-8 text.
    if (plain && !QByteArrayView(*plain).isValidUtf8()) {
        return std::nullopt;
    }
    return plain;
}
