#pragma once
// Length limits of edited texts. Lengths are UTF-16 code units (a character outside the basic
// plane counts 2). Cuts fall only on grapheme boundaries, so an emoji, a surrogate pair or a
// base letter with its combining marks is never split.
#include <QString>

class TextLengthLimit {
public:
    // Characters still allowed: maxLength minus the text's length, 0 when over.
    static int remaining(int maxLength, const QString& text);
    // The counter's text: remaining() as a decimal number.
    static QString counterText(int maxLength, const QString& text);
    // The first maxLength code units, extended to the end of the character that runs across
    // the limit: that character stays whole and the result may exceed the limit by its rest.
    static QString cutKeepingLastCharacter(const QString& text, int maxLength);
    // The longest run of whole characters within maxLength code units: a character that runs
    // across the limit is dropped.
    static QString cutWithinLimit(const QString& text, int maxLength);
};
