#pragma once
// A forward-only reader of JSON text (UTF-8) that the model base uses to fill models straight
// from the bytes, without building a document first.
//
// It accepts a strict subset of what Qt's JSON parser accepts and never accepts more: anything
// it is unsure of (a byte-order mark, escaped keys, lone surrogates, numbers out of range, very
// deep nesting) makes it give up, and the caller then parses the same bytes the slow way, which
// decides the outcome and the error. So a fast parse either gives exactly the slow parse's
// result or no result at all.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstring>
#include <memory>

class QJsonValue;

namespace model_detail {

class JsonCursor {
public:
    enum class Kind { Object, Array, String, Number, True, False, Null, Bad };

    JsonCursor(const char* begin, const char* end) : m_pos(begin), m_end(end) {}

    bool ok() const { return m_ok; }
    // Where the cursor stands in the text (after peek(): at the next value).
    const char* position() const { return m_pos; }
    // Gives up: every later step fails.
    bool giveUp()
    {
        m_ok = false;
        return false;
    }
    // The kind of the next value, after white space.
    Kind peek()
    {
        skipSpace();
        if (!m_ok || m_pos >= m_end) return Kind::Bad;
        switch (*m_pos) {
        case '{': return Kind::Object;
        case '[': return Kind::Array;
        case '"': return Kind::String;
        case 't': return Kind::True;
        case 'f': return Kind::False;
        case 'n': return Kind::Null;
        default: return (*m_pos == '-' || (*m_pos >= '0' && *m_pos <= '9')) ? Kind::Number : Kind::Bad;
        }
    }
    // True when nothing but white space is left.
    bool atEnd();

    // Objects: enterObject(), then nextKey() until it answers false (the closing brace consumed,
    // or a failure: see ok()); `first` starts true and is kept by the caller. The key is a view
    // into the text; keys with escapes give up.
    bool enterObject();
    bool nextKey(bool& first, const char*& key, qsizetype& keyLength);
    // The same in steps, for a reader that can guess the next key: beginKey() answers as
    // nextKey() does and stops at the key's opening quote; then takeKey() takes the key when its
    // text is exactly `quoted` (the key's bytes between quotes) and a colon follows, and
    // readKey() reads whatever key stands there.
    bool beginKey(bool& first);
    bool takeKey(QByteArrayView quoted);
    bool readKey(const char*& key, qsizetype& keyLength);
    // Arrays: enterArray(), then nextElement() until it answers false.
    bool enterArray();
    bool nextElement(bool& first);

    bool readString(QString& out);
    // A text without escapes as the bytes it stands in (a view into the JSON text); a text
    // with escapes gives up.
    bool readPlainString(const char*& begin, const char*& end);
    // A number as Qt's parser keeps it: an integer when the text is one and fits, else a double.
    bool readNumber(bool& isInteger, qint64& integer, double& real);
    bool readLiteral();   // true, false or null, whichever comes
    // Skips one value of any kind (checking its syntax); `begin` is where it started.
    bool skipValue(const char** begin = nullptr);
    // Skips one object or array by its brackets and quotes alone, without checking what lies
    // between them: for a value whose text is read in full later, apart from the rest (see
    // the whole user information's reader). Gives up on unbalanced or very deep brackets.
    bool skipBracketed(const char** begin = nullptr);
    // The next value as Qt holds it (for the few fields that keep raw JSON, and for values whose
    // type differs from the field's, which the slow readers convert).
    bool readValue(QJsonValue& out);

private:
    // Called before nearly every step, and usually there is no white space at all.
    void skipSpace()
    {
        if (m_pos < m_end && static_cast<unsigned char>(*m_pos) > ' ') return;
        skipSpaceRun();
    }
    void skipSpaceRun();
    // Finds the text's end. Its UTF-8 is checked here, unless `high` is given: then it only
    // tells whether the text has bytes from 0x80, and the caller checks them (decoding them).
    bool scanString(const char*& begin, const char*& end, bool& plain, bool* high = nullptr);
    bool decodeEscaped(const char* begin, const char* end, QString& out);
    bool skipNumber();

    const char* m_pos;
    const char* m_end;
    bool m_ok = true;
};

// Whether a key the cursor gave (see nextKey) is `name`.
inline bool keyIs(const char* key, qsizetype length, const char* name)
{
    return qsizetype(std::strlen(name)) == length && std::memcmp(key, name, size_t(length)) == 0;
}

// The fields of one model by JSON key: a small open-addressing table over the keys' UTF-8 bytes.
class JsonKeyIndex {
public:
    explicit JsonKeyIndex(const QList<QString>& keys);
    // The field's position, or -1.
    int find(const char* key, qsizetype length) const;
    // False when two fields share a key: such models are read the slow way only.
    bool usable() const { return m_usable; }

    // A server writes every object of one kind with its keys in the same order, so the field
    // whose key came after `previous` (-1: the first key) in the last object read is the best
    // guess for the next key: -1 when there is none. The guess is only a guess (objects may
    // differ, readers on other threads may teach another): takeKey() checks it.
    int guessAfter(int previous) const
    {
        return previous >= -1 ? m_next[previous + 1].load(std::memory_order_relaxed) : -1;
    }
    void learn(int previous, int field) const
    {
        if (previous >= -1) m_next[previous + 1].store(field, std::memory_order_relaxed);
    }
    // The key between quotes, as the text holds it when written without escapes; empty for a
    // key that would need escapes (never guessed).
    QByteArrayView quotedKey(int field) const { return m_quoted.at(field); }

private:
    QList<QByteArray> m_keys;
    QList<QByteArray> m_quoted;
    QList<int> m_slots;
    std::unique_ptr<std::atomic<int>[]> m_next;
    quint32 m_mask = 0;
    bool m_usable = true;
};

} // namespace model_detail
