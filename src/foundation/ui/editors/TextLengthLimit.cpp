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

QString TextLengthLimit::cutKeepingLastCharacter(const QString& text, int maxLength)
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
    const qsizetype end = finder.toNextBoundary();
    return text.left(end < 0 ? text.size() : end);
}

QString TextLengthLimit::cutWithinLimit(const QString& text, int maxLength)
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
    const qsizetype start = finder.toPreviousBoundary();
    return text.left(std::max<qsizetype>(0, start));
}
