#pragma once
// The rules of teaching evaluation that do not depend on a screen: how many stars a level
// fills, the texts of a level, a count and a lesson's time, the average and spread of a lesson's evaluations, the geometry of the form's tag
// grid, the wire texts of the chosen tags and the order in which the form checks a submit.
#include "evaluation/EvaluationModels.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <array>
#include <optional>

namespace EvaluationRules {

// Stars a level fills: read as a single-precision number x, none below 1 (or missing, or not
// a number), else the integer part of x, at most 5.
int filledStars(const std::optional<double>& level);

// A level as the number's own text ("4.5", "5", "4.25"); empty when missing or not a number.
QString scoreText(const std::optional<double>& level);
// "12人已经评价"; empty when the count is missing.
QString countText(const std::optional<qint64>& count);
// A lesson's time from its begin and end texts ("yyyy-MM-dd HH:mm:ss", local time): the
// weekday of the begin date (its name by the calendar's number, 1 Sunday) and "HH:mm-HH:mm"
// of begin and end, preceded by the begin date "yyyy-MM-dd" when `withDate`. The end's date
// is not shown. Empty when either text does not read.
QString lessonTimeText(const std::optional<QString>& begin, const std::optional<QString>& end, bool withDate);

// The header of a lesson's evaluations.
struct Spread {
    int average = 0;                 // integer levels summed, over the rows, rounded down; 0 without rows
    int count = 0;                   // rows, whatever their level
    std::array<double, 5> shares{};  // levels 5, 4, 3, 2, 1: rows of exactly that level over all rows
};
Spread spreadOf(const QList<EvaluateDetail>& rows);

// The form's tag grid at a screen width (points): 5 columns up to 320, 6 up to 375, else 7;
// cells 22 high, 8 apart, rows every 30 points, 18 from the left edge.
int tagColumns(double screenWidth);
double tagWidth(double screenWidth);
// The frame of the tag at `index`, its top measured from the bottom of the caption plus 8.
QRectF tagFrame(int index, double screenWidth);

// The wire texts of the chosen tags: ids and names joined with "," in the same order, so that
// the k-th id and the k-th name belong to one tag.
struct TagTexts {
    QString ids;
    QString names;
};
TagTexts joinTags(const QList<StdEvaTagDetail>& chosen);
// A tag the grid can show and send: with an id and a name.
bool isUsableTag(const StdEvaTagDetail& tag);

// What a submit of the form meets first.
enum class FormCheck { Ok, NoStar, NoTag, NoPlan };
FormCheck checkForm(const std::optional<int>& starPosition, int chosenTags, qint64 stdPlanId);

} // namespace EvaluationRules
