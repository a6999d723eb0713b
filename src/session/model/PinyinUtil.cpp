/*
 * Turns Chinese text into plain Latin letters with an ICU transliterator. One prototype is created
 * for the process on first use, and each thread clones its own working copy from it.
 */
#include "session/model/PinyinUtil.h"

#include <memory>
#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace {

// Mandarin to Latin, then decomposition and removal of the combining marks (the tones).
constexpr const char* kTransformId = "Han-Latin; NFD; [:Nonspacing Mark:] Remove; NFC";

const icu::Transliterator* prototype()
{
    static const std::unique_ptr<icu::Transliterator> proto = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8(kTransformId), UTRANS_FORWARD, status));
        // A failed creation is remembered as null and not tried again; toLatin then returns its
        // input unchanged.
        return U_SUCCESS(status) ? std::move(t) : nullptr;
    }();
    return proto.get();
}

// Transliterators keep state while they work: one copy per thread.
icu::Transliterator* threadTransliterator()
{
    thread_local std::unique_ptr<icu::Transliterator> local;
    if (!local) {
        if (const icu::Transliterator* proto = prototype()) {
            local.reset(proto->clone());
        }
    }
    return local.get();
}

} // namespace

QString PinyinUtil::toLatin(const QString& text)
{
    if (text.isEmpty()) {
        return QString(QLatin1String(""));
    }
    icu::Transliterator* t = threadTransliterator();
    if (!t) {
        return text;
    }
    icu::UnicodeString s(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    // Works in place: "李明" becomes "lǐ míng" and, with the marks removed, "li ming".
    t->transliterate(s);
    // The length is passed because ICU's buffer need not end in a null character.
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}
