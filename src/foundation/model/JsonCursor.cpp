#include "JsonCursor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QtEndian>
#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace model_detail {

namespace {

// Byte classes inside a string: 0 plain ASCII, 1 the closing quote, 2 a backslash, 3 a control
// character (not allowed), 4 the first or a later byte of a multi-byte UTF-8 sequence.
struct StringBytes {
    unsigned char cls[256];
    constexpr StringBytes() : cls{}
    {
        for (int c = 0; c < 256; ++c) {
            cls[c] = c < 0x20 ? 3 : c >= 0x80 ? 4 : 0;
        }
        cls[static_cast<unsigned char>('"')] = 1;
        cls[static_cast<unsigned char>('\\')] = 2;
    }
};
constexpr StringBytes kStringBytes;

// The first byte from `p` on that ends a run of plain text inside a string: a quote, a
// backslash or a control character, and with `StopAtHigh` also a byte from 0x80; `end` when
// there is none. `high` is set when a byte from 0x80 was passed. Sixteen bytes at a time where
// the processor has SSE2 (every x86-64), else eight.
template <bool StopAtHigh>
const char* stringRun(const char* p, const char* end, bool& high)
{
#if defined(__SSE2__)
    const __m128i quoteBytes = _mm_set1_epi8('"');
    const __m128i slashBytes = _mm_set1_epi8('\\');
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    while (end - p >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(x, lastControl), lastControl);   // x <= 0x1F
        const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, quoteBytes), _mm_cmpeq_epi8(x, slashBytes)), control);
        const unsigned highs = unsigned(_mm_movemask_epi8(x));
        const unsigned stop = unsigned(_mm_movemask_epi8(special)) | (StopAtHigh ? highs : 0u);
        if (stop) {
            const int at = std::countr_zero(stop);
            high = high || (highs & ((1u << at) - 1));
            return p + at;
        }
        high = high || highs;
        p += 16;
    }
#endif
    constexpr quint64 ones = 0x0101010101010101ull;
    constexpr quint64 highs = 0x8080808080808080ull;
    while (end - p >= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        w = qFromLittleEndian(w);   // the first byte in the lowest bits
        const quint64 quote = w ^ (ones * '"');
        const quint64 slash = w ^ (ones * '\\');
        // A borrow only marks bytes above a real stop, so the lowest mark is a real one.
        const quint64 stop = ((((w - ones * 0x20) | (quote - ones) | (slash - ones)) & ~w) | (StopAtHigh ? w : 0)) & highs;
        if (stop) {
            const int at = std::countr_zero(stop) / 8;
            high = high || (w & highs & ((quint64(1) << (8 * at)) - 1));
            return p + at;
        }
        high = high || (w & highs);
        p += 8;
    }
    for (; p < end; ++p) {
        const unsigned char cls = kStringBytes.cls[static_cast<unsigned char>(*p)];
        if (cls == 4 && !StopAtHigh) {
            high = true;
        } else if (cls != 0) {
            break;
        }
    }
    return p;
}

// JSON's white space between tokens.
bool isJsonSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF and, to stay on the
// safe side of what Qt's parser accepts, no noncharacters; false on the first fault. With
// `Decode`, the text is also written to `out` as UTF-16 (never more units than bytes) and
// `units` tells how many.
template <bool Decode>
bool walkUtf8(const unsigned char* p, const unsigned char* end, char16_t* out = nullptr, qsizetype* units = nullptr)
{
    char16_t* o = out;
    const auto put = [&o](char32_t cp) {
        if constexpr (Decode) {
            if (cp >= 0x10000) {
                *o++ = char16_t(0xD800 + ((cp - 0x10000) >> 10));
                *o++ = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                *o++ = char16_t(cp);
            }
        }
    };
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            put(char32_t(c));
            ++p;
            continue;
        }
        char32_t cp = 0;
        int extra = 0;
        char32_t min = 0;
        // Three-byte characters (all of Chinese) first and unrolled; the same rules as below.
        if (unsigned(c - 0xE0) < 0x10 && end - p >= 3) {
            const unsigned c1 = p[1];
            const unsigned c2 = p[2];
            if (((c1 & 0xC0) | ((c2 & 0xC0) << 8)) != 0x8080) {
                return false;   // not two continuation bytes
            }
            const char32_t cp3 = (char32_t(c & 0x0F) << 12) | (char32_t(c1 & 0x3F) << 6) | char32_t(c2 & 0x3F);
            // Overlong forms start with E0, surrogates with ED, noncharacters with EF.
            if ((c == 0xE0 || c == 0xED || c == 0xEF)
                && (cp3 < 0x800 || (cp3 >= 0xD800 && cp3 <= 0xDFFF) || (cp3 >= 0xFDD0 && cp3 <= 0xFDEF)
                    || (cp3 & 0xFFFE) == 0xFFFE)) {
                return false;
            }
            put(cp3);
            p += 3;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            cp = c & 0x1F;
            extra = 1;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            cp = c & 0x0F;
            extra = 2;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            cp = c & 0x07;
            extra = 3;
            min = 0x10000;
        } else {
            return false;
        }
        if (end - p <= extra) {
            return false;
        }
        for (int i = 1; i <= extra; ++i) {
            if (!isContinuation(p[i])) {
                return false;
            }
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || (cp >= 0xFDD0 && cp <= 0xFDEF)
            || (cp & 0xFFFE) == 0xFFFE) {
            return false;
        }
        put(cp);
        p += extra + 1;
    }
    if constexpr (Decode) *units = o - out;
    return true;
}

bool validUtf8(const unsigned char* p, const unsigned char* end)
{
    return walkUtf8<false>(p, end);
}

// Checks and decodes into UTF-16 in one pass; false on any fault. A short text (names,
// places) is decoded on the stack first, so that its string is allocated once at its size.
bool decodeUtf8(const unsigned char* p, const unsigned char* end, QString& out)
{
    const auto decodeInto = [p, end](char16_t* o, qsizetype& units) { return walkUtf8<true>(p, end, o, &units); };
    qsizetype units = 0;
    constexpr qsizetype kShort = 256;
    if (end - p <= kShort) {
        char16_t buffer[kShort];   // never more UTF-16 units than bytes
        if (!decodeInto(buffer, units)) return false;
        out = QString(reinterpret_cast<const QChar*>(buffer), units);
        return true;
    }
    QString text(end - p, Qt::Uninitialized);
    if (!decodeInto(reinterpret_cast<char16_t*>(text.data()), units)) return false;
    text.truncate(units);
    out = std::move(text);
    return true;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool readHex4(const char* p, const char* end, char16_t& out)
{
    if (end - p < 4) {
        return false;
    }
    int v = 0;
    for (int i = 0; i < 4; ++i) {
        const int h = hexValue(p[i]);
        if (h < 0) return false;
        v = v * 16 + h;
    }
    out = char16_t(v);
    return true;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr int kMaxDepth = 512;

// Field names of one model differ early, late or in length: those few bytes spread them well
// enough, and the bytes are compared in full afterwards.
quint32 keyHash(const char* key, qsizetype length)
{
    quint32 h = quint32(length) * 0x9E3779B1u;
    if (length > 0) {
        const auto at = [key](qsizetype i) { return quint32(static_cast<unsigned char>(key[i])); };
        h ^= at(0) * 0x85EBCA77u;
        h ^= at(length - 1) * 0xC2B2AE3Du;
        h ^= at(length / 2) * 0x27D4EB2Fu;
        if (length > 4) h ^= at(4) * 0x165667B1u;
    }
    return h ^ (h >> 15);
}

} // namespace

void JsonCursor::skipSpaceRun()
{
    while (m_pos < m_end && isJsonSpace(*m_pos)) {
        ++m_pos;
    }
}

bool JsonCursor::atEnd()
{
    skipSpace();
    return m_ok && m_pos == m_end;
}

bool JsonCursor::enterObject()
{
    if (peek() != Kind::Object) return giveUp();
    ++m_pos;
    return true;
}

bool JsonCursor::enterArray()
{
    if (peek() != Kind::Array) return giveUp();
    ++m_pos;
    return true;
}

bool JsonCursor::nextKey(bool& first, const char*& key, qsizetype& keyLength)
{
    return beginKey(first) && readKey(key, keyLength);
}

bool JsonCursor::beginKey(bool& first)
{
    if (!m_ok) return false;
    skipSpace();
    if (m_pos >= m_end) return giveUp();
    if (*m_pos == '}') {
        ++m_pos;
        return false;
    }
    if (!first) {
        if (*m_pos != ',') return giveUp();
        ++m_pos;
        skipSpace();
    }
    first = false;
    if (m_pos >= m_end || *m_pos != '"') return giveUp();
    return true;
}

bool JsonCursor::takeKey(QByteArrayView quoted)
{
    const qsizetype n = quoted.size();
    if (n == 0 || m_end - m_pos < n || std::memcmp(m_pos, quoted.data(), size_t(n)) != 0) return false;
    const char* p = m_pos + n;
    while (p < m_end && isJsonSpace(*p)) ++p;
    if (p >= m_end || *p != ':') return false;   // readKey() gives the verdict
    m_pos = p + 1;
    return true;
}

bool JsonCursor::readKey(const char*& key, qsizetype& keyLength)
{
    // m_pos is at the opening quote.
    const char* b = m_pos + 1;
    const char* e = b;
    // Keys are short and plain ASCII: step over such bytes, and leave anything else at the
    // end (an escape, a control character, a byte from 0x80) to the full scan.
    bool high = false;
    e = stringRun<true>(e, m_end, high);
    if (e < m_end && *e == '"') {
        m_pos = e + 1;
    } else {
        bool plain = true;
        if (!scanString(b, e, plain) || !plain) return giveUp();
    }
    skipSpace();
    if (m_pos >= m_end || *m_pos != ':') return giveUp();
    ++m_pos;
    key = b;
    keyLength = e - b;
    return true;
}

bool JsonCursor::nextElement(bool& first)
{
    if (!m_ok) return false;
    skipSpace();
    if (m_pos >= m_end) return giveUp();
    if (*m_pos == ']') {
        ++m_pos;
        return false;
    }
    if (!first) {
        if (*m_pos != ',') return giveUp();
        ++m_pos;
    }
    first = false;
    return true;
}

bool JsonCursor::scanString(const char*& begin, const char*& end, bool& plain, bool* highOut)
{
    // m_pos is at the opening quote.
    const char* p = m_pos + 1;
    bool high = false;
    plain = true;
    for (;;) {
        p = stringRun<false>(p, m_end, high);
        if (p >= m_end) return giveUp();
        const unsigned char cls = kStringBytes.cls[static_cast<unsigned char>(*p)];
        if (cls == 1) {
            break;
        } else if (cls == 2) {
            plain = false;
            p += 2;
        } else {
            return giveUp();   // a control character
        }
    }
    begin = m_pos + 1;
    end = p;
    if (highOut) {
        *highOut = high;
    } else if (high && !validUtf8(reinterpret_cast<const unsigned char*>(begin), reinterpret_cast<const unsigned char*>(end))) {
        return giveUp();
    }
    m_pos = p + 1;
    return true;
}

bool JsonCursor::decodeEscaped(const char* begin, const char* end, QString& out)
{
    QString text;
    text.reserve(end - begin);
    const char* run = begin;
    const char* p = begin;
    while (p < end) {
        if (*p != '\\') {
            ++p;
            continue;
        }
        text.append(QString::fromUtf8(run, p - run));
        if (end - p < 2) return giveUp();
        const char c = p[1];
        p += 2;
        switch (c) {
        case '"': text.append(QLatin1Char('"')); break;
        case '\\': text.append(QLatin1Char('\\')); break;
        case '/': text.append(QLatin1Char('/')); break;
        case 'b': text.append(QLatin1Char('\b')); break;
        case 'f': text.append(QLatin1Char('\f')); break;
        case 'n': text.append(QLatin1Char('\n')); break;
        case 'r': text.append(QLatin1Char('\r')); break;
        case 't': text.append(QLatin1Char('\t')); break;
        case 'u': {
            char16_t unit = 0;
            if (!readHex4(p, end, unit)) return giveUp();
            p += 4;
            if (QChar::isLowSurrogate(unit)) return giveUp();
            if (QChar::isHighSurrogate(unit)) {
                char16_t low = 0;
                if (end - p < 6 || p[0] != '\\' || p[1] != 'u' || !readHex4(p + 2, end, low)
                    || !QChar::isLowSurrogate(low)) {
                    return giveUp();
                }
                p += 6;
                text.append(QChar(unit));
                text.append(QChar(low));
            } else {
                text.append(QChar(unit));
            }
            break;
        }
        default:
            return giveUp();
        }
        run = p;
    }
    text.append(QString::fromUtf8(run, end - run));
    out = std::move(text);
    return true;
}

bool JsonCursor::readString(QString& out)
{
    if (peek() != Kind::String) return giveUp();
    const char* b = nullptr;
    const char* e = nullptr;
    bool plain = true;
    bool high = false;
    if (!scanString(b, e, plain, &high)) return false;
    const auto* ub = reinterpret_cast<const unsigned char*>(b);
    const auto* ue = reinterpret_cast<const unsigned char*>(e);
    if (plain) {
        // Checked and decoded in one pass (names and places are mostly Chinese).
        if (!high) {
            out = QString::fromLatin1(b, e - b);
            return true;
        }
        return decodeUtf8(ub, ue, out) || giveUp();
    }
    if (high && !validUtf8(ub, ue)) return giveUp();
    return decodeEscaped(b, e, out);
}

bool JsonCursor::readPlainString(const char*& begin, const char*& end)
{
    if (peek() != Kind::String) return giveUp();
    bool plain = true;
    if (!scanString(begin, end, plain)) return false;
    return plain || giveUp();
}

bool JsonCursor::skipNumber()
{
    const char* p = m_pos;
    if (p < m_end && *p == '-') ++p;
    if (p >= m_end) return giveUp();
    if (*p == '0') {
        ++p;
    } else if (isDigit(*p)) {
        while (p < m_end && isDigit(*p)) ++p;
    } else {
        return giveUp();
    }
    if (p < m_end && *p == '.') {
        ++p;
        if (p >= m_end || !isDigit(*p)) return giveUp();
        while (p < m_end && isDigit(*p)) ++p;
    }
    if (p < m_end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < m_end && (*p == '+' || *p == '-')) ++p;
        if (p >= m_end || !isDigit(*p)) return giveUp();
        while (p < m_end && isDigit(*p)) ++p;
    }
    m_pos = p;
    return true;
}

bool JsonCursor::readNumber(bool& isInteger, qint64& integer, double& real)
{
    if (peek() != Kind::Number) return giveUp();
    const char* begin = m_pos;
    {
        // Most numbers are small integers: up to 18 digits, read in the same pass. Anything
        // else (a fraction, an exponent, a leading zero, more digits) takes the full road.
        const char* p = begin;
        const bool negative = *p == '-';
        if (negative) ++p;
        const char* digits = p;
        qint64 v = 0;
        while (p < m_end && p - digits < 18 && isDigit(*p)) v = v * 10 + (*p++ - '0');
        const qsizetype count = p - digits;
        const bool ends = p == m_end || (!isDigit(*p) && *p != '.' && *p != 'e' && *p != 'E');
        if (ends && count > 0 && (count == 1 || *digits != '0')) {
            m_pos = p;
            isInteger = true;
            integer = negative ? -v : v;
            return true;
        }
    }
    if (!skipNumber()) return false;
    const char* end = m_pos;
    isInteger = std::find_if(begin, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end;
    if (isInteger) {
        const auto r = std::from_chars(begin, end, integer);
        if (r.ec == std::errc() && r.ptr == end) {
            return true;
        }
        isInteger = false;
    }
    const auto r = std::from_chars(begin, end, real);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(real)) {
        return giveUp();
    }
    return true;
}

bool JsonCursor::readLiteral()
{
    const Kind k = peek();
    const char* word = k == Kind::True ? "true" : k == Kind::False ? "false" : k == Kind::Null ? "null" : nullptr;
    if (!word) return giveUp();
    const qsizetype n = qsizetype(std::strlen(word));
    if (m_end - m_pos < n || std::memcmp(m_pos, word, size_t(n)) != 0) return giveUp();
    m_pos += n;
    return true;
}

bool JsonCursor::skipValue(const char** begin)
{
    // An explicit stack of open containers ('{' or '['), so that deep nesting cannot exhaust
    // the thread's stack.
    char open[kMaxDepth];
    bool first[kMaxDepth];
    int depth = 0;
    const Kind k0 = peek();
    if (begin) *begin = m_pos;
    Kind k = k0;
    for (;;) {
        // A value starts here.
        switch (k) {
        case Kind::Object:
        case Kind::Array:
            if (depth == kMaxDepth) return giveUp();
            open[depth] = *m_pos;
            first[depth] = true;
            ++depth;
            ++m_pos;
            break;
        case Kind::String: {
            const char* b = nullptr;
            const char* e = nullptr;
            bool plain = true;
            if (!scanString(b, e, plain)) return false;
            QString unused;
            if (!plain && !decodeEscaped(b, e, unused)) return false;   // its escapes must be sound too
            break;
        }
        case Kind::Number: {
            // Read, not only stepped over: a number out of a double's range makes Qt's parser
            // refuse the whole text, so it must make this reader give up too.
            bool isInteger = false;
            qint64 integer = 0;
            double real = 0;
            if (!readNumber(isInteger, integer, real)) return false;
            break;
        }
        case Kind::True:
        case Kind::False:
        case Kind::Null:
            if (!readLiteral()) return false;
            break;
        case Kind::Bad:
            return giveUp();
        }
        // Close the containers that end here, then find where the next value starts.
        for (;;) {
            if (depth == 0) return true;
            if (open[depth - 1] == '{') {
                const char* key = nullptr;
                qsizetype len = 0;
                if (nextKey(first[depth - 1], key, len)) break;
            } else if (nextElement(first[depth - 1])) {
                break;
            }
            if (!m_ok) return false;
            --depth;
        }
        k = peek();
    }
}

bool JsonCursor::skipBracketed(const char** begin)
{
    const Kind k = peek();
    if (k != Kind::Object && k != Kind::Array) return giveUp();
    if (begin) *begin = m_pos;
    char open[kMaxDepth];
    int depth = 0;
    const char* p = m_pos;
    constexpr quint64 ones = 0x0101010101010101ull;
    constexpr quint64 highs = 0x8080808080808080ull;
    while (p < m_end) {
        const char c = *p++;
        if (c == '"') {
            // To the closing quote; a backslash hides the byte after it.
            for (;;) {
                while (m_end - p >= 8) {
                    quint64 w;
                    std::memcpy(&w, p, 8);
                    const quint64 quote = w ^ (ones * '"');
                    const quint64 slash = w ^ (ones * '\\');
                    if ((((quote - ones) & ~quote) | ((slash - ones) & ~slash)) & highs) break;
                    p += 8;
                }
                if (p >= m_end) return giveUp();
                if (*p == '"') break;
                p += *p == '\\' ? 2 : 1;
            }
            ++p;
        } else if (c == '{' || c == '[') {
            if (depth == kMaxDepth) return giveUp();
            open[depth++] = c;
        } else if (c == '}' || c == ']') {
            if (depth == 0 || open[depth - 1] != (c == '}' ? '{' : '[')) return giveUp();
            if (--depth == 0) {
                m_pos = p;
                return true;
            }
        }
    }
    return giveUp();
}

bool JsonCursor::readValue(QJsonValue& out)
{
    switch (peek()) {
    case Kind::String: {
        QString s;
        if (!readString(s)) return false;
        out = QJsonValue(s);
        return true;
    }
    case Kind::Number: {
        bool isInteger = false;
        qint64 i = 0;
        double d = 0;
        if (!readNumber(isInteger, i, d)) return false;
        out = isInteger ? QJsonValue(i) : QJsonValue(d);
        return true;
    }
    case Kind::True:
    case Kind::False:
    case Kind::Null: {
        const Kind k = peek();
        if (!readLiteral()) return false;
        out = k == Kind::Null ? QJsonValue(QJsonValue::Null) : QJsonValue(k == Kind::True);
        return true;
    }
    case Kind::Object:
    case Kind::Array: {
        // Containers are rare here: Qt's own parser reads the span, so the value is its own.
        const char* begin = nullptr;
        if (!skipValue(&begin)) return false;
        QByteArray wrapped;
        wrapped.reserve(m_pos - begin + 2);
        wrapped.append('[').append(begin, m_pos - begin).append(']');
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &pe);
        if (pe.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1) return giveUp();
        out = doc.array().at(0);
        return true;
    }
    case Kind::Bad:
        break;
    }
    return giveUp();
}

JsonKeyIndex::JsonKeyIndex(const QList<QString>& keys)
{
    quint32 size = 8;
    while (size < quint32(keys.size()) * 2) size *= 2;
    m_mask = size - 1;
    m_slots = QList<int>(qsizetype(size), -1);
    m_next = std::make_unique<std::atomic<int>[]>(size_t(keys.size()) + 1);
    for (qsizetype i = 0; i <= keys.size(); ++i) m_next[i].store(-1, std::memory_order_relaxed);
    for (const QString& k : keys) {
        m_keys.append(k.toUtf8());
        const QByteArray& bytes = m_keys.last();
        const bool literal = !bytes.isEmpty() && std::none_of(bytes.begin(), bytes.end(), [](char c) {
            return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
        });
        m_quoted.append(literal ? '"' + bytes + '"' : QByteArray());
    }
    for (int i = 0; i < m_keys.size(); ++i) {
        const QByteArray& k = m_keys.at(i);
        if (find(k.constData(), k.size()) >= 0) {
            m_usable = false;
            continue;
        }
        quint32 slot = keyHash(k.constData(), k.size()) & m_mask;
        while (m_slots.at(slot) >= 0) slot = (slot + 1) & m_mask;
        m_slots[slot] = i;
    }
}

int JsonKeyIndex::find(const char* key, qsizetype length) const
{
    quint32 slot = keyHash(key, length) & m_mask;
    for (;;) {
        const int i = m_slots.at(slot);
        if (i < 0) return -1;
        const QByteArray& k = m_keys.at(i);
        if (k.size() == length && std::memcmp(k.constData(), key, size_t(length)) == 0) return i;
        slot = (slot + 1) & m_mask;
    }
}

} // namespace model_detail
