#pragma once
// The one reading of a text's leading integer, as a C integer conversion reads it: leading
// blanks, an optional sign, then the decimal digits up to the first other character. Menu
// codes, enumeration keys and the model base's integer fields all read numbers this way.
#include <QString>
#include <QStringView>
#include <limits>

struct LeadingInteger {
    qint64 value = 0;         // 0 when there are no digits; saturated at the qint64 limits
    qsizetype digits = 0;     // how many digits were read
    qsizetype end = 0;        // index just after the last character read

    bool found() const { return digits > 0; }
    // The whole text was the number (with its blanks and sign).
    bool whole(QStringView text) const { return found() && end == text.size(); }
    // The value clamped into an int.
    int toInt() const
    {
        if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return int(value);
    }

    static LeadingInteger read(QStringView text)
    {
        LeadingInteger r;
        qsizetype i = 0;
        while (i < text.size() && text.at(i).isSpace()) ++i;
        bool negative = false;
        if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
            negative = text.at(i) == QLatin1Char('-');
            ++i;
        }
        const qint64 limit = std::numeric_limits<qint64>::max();
        bool saturated = false;
        qint64 magnitude = 0;
        for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
            const int digit = text.at(i).unicode() - '0';
            if (!saturated && magnitude > (limit - digit) / 10) {
                saturated = true;
            }
            if (!saturated) {
                magnitude = magnitude * 10 + digit;
            }
            ++r.digits;
        }
        if (r.digits == 0) {
            return r;   // no number: value 0, nothing read
        }
        r.end = i;
        if (saturated) {
            r.value = negative ? std::numeric_limits<qint64>::min() : limit;
        } else {
            r.value = negative ? -magnitude : magnitude;
        }
        return r;
    }
};
