#pragma once
#include <QString>

// Chinese text in Latin letters (Mandarin readings, syllables separated by spaces) with the
// tone marks and other diacritics removed; Latin text comes back as it is. Used for the
// index letters and the sort order of contact lists. Thread-safe.
namespace PinyinUtil {
QString toLatin(const QString& text);
} // namespace PinyinUtil
