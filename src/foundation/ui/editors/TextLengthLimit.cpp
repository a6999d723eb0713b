#include "foundation/ui/editors/TextLengthLimit.h"

#include <QTextBoundaryFinder>
#include <algorithm>

int TextLengthLimit::remaining(int maxLength, const QString& text)
{
    return std::max<qsizetype>(0, qsizetype(maxLength) - text.size());
}

QString TextLengthLimit::counterText(int maxLength, const QString& text)
{
    return QString::number(remaining(maxLength, text));
}

namespace {
// The text cut at `maxLength` code units; when that falls inside a character, the cut moves to
// that character's end (`keepCharacter`) or its start.
QString cutAtBoundary(const QString& text, int maxLength, bool keepCharacter)
{
    const qsizetype limit = std::max(0, maxLength);
    if (text.size() <= limit) {
        return text;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(limit);
    if (finder.isAtBoundary()) {
        return text.left(limit);
    }
    const qsizetype cut = keepCharacter ? finder.toNextBoundary() : finder.toPreviousBoundary();
    if (cut < 0) {
        return keepCharacter ? text : QString();
    }
    return text.left(cut);
}
} // namespace

QString TextLengthLimit::cutKeepingLastCharacter(const QString& text, int maxLength)
{
    return cutAtBoundary(text, maxLength, true);
}

QString TextLengthLimit::cutWithinLimit(const QString& text, int maxLength)
{
    return cutAtBoundary(text, maxLength, false);
}
