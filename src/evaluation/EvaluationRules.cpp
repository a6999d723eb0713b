/*
 * Turns evaluation values into the texts, star counts, statistics and geometry that screens show,
 * and into the tag texts a submit sends. The functions keep no state, so each result depends on
 * its arguments alone. Missing input gives an empty text, a zero or a FormCheck value instead of
 * an error. The grid functions build on one another: the column count sets the cell width, and
 * both set a tag's frame.
 */
#include "evaluation/EvaluationRules.h"

#include "foundation/time/ServerTime.h"
#include "foundation/ui/DateUtil.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace EvaluationRules {

QString scoreText(const std::optional<double>& level)
{
    // Infinity and NaN are dropped here too, so no "inf" or "nan" text reaches a label.
    if (!level || !std::isfinite(*level)) return {};
    // The shortest text that reads back as the same number, as a number prints itself.
    return QString::number(*level, 'g', QLocale::FloatingPointShortest);
}

QString countText(const std::optional<qint64>& count)
{
    if (!count) return {};
    return QStringLiteral("%1人已经评价").arg(*count);
}

QString lessonTimeText(const std::optional<QString>& begin, const std::optional<QString>& end, bool withDate)
{
    const QDateTime from = ServerTime::read(begin);
    const QDateTime to = ServerTime::read(end);
    if (!from.isValid() || !to.isValid()) return {};
    const QString hours = from.toString(QStringLiteral("HH:mm")) + QLatin1Char('-') + to.toString(QStringLiteral("HH:mm"));
    const QString weekday = DateUtil::weekdayName(from.date());
    if (!withDate) return weekday + QLatin1Char(' ') + hours;
    return from.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + weekday + QLatin1Char(' ') + hours;
}

int filledStars(const std::optional<double>& level)
{
    if (!level) return 0;
    // Narrowing comes before the comparisons, so a level a hair below a whole number can round up:
    // 4.99999999 becomes 5.0f and fills five stars.
    const float x = static_cast<float>(*level);
    if (!(x >= 1.0f)) return 0;   // below 1, and NaN
    // Also catches huge values and infinity, whose conversion to int below would be undefined.
    if (x >= 5.0f) return 5;
    return static_cast<int>(x);
}

namespace {
// The integer value of a level: a missing one, or one that is no finite number, counts 0.
qint64 integerLevel(const std::optional<double>& level)
{
    if (!level || !std::isfinite(*level)) return 0;
    // The fraction is cut towards zero before summing, so 4.9 adds 4 to the average's sum.
    const double t = std::trunc(*level);
    // Levels are 1 to 5; anything far outside is held to a range whose sum cannot overflow.
    if (t > 1e9) return 1000000000;
    if (t < -1e9) return -1000000000;
    return static_cast<qint64>(t);
}
} // namespace

Spread spreadOf(const QList<EvaluateDetail>& rows)
{
    Spread s;
    s.count = int(rows.size());
    if (rows.isEmpty()) return s;   // no fill at all: 0 of 0 is no share
    qint64 sum = 0;
    // Slot k counts level 5 - k: slot 0 is level 5, slot 4 is level 1.
    std::array<int, 5> exact{};
    for (const EvaluateDetail& row : rows) {
        sum += integerLevel(row.evaluateLevel);
        // A row without a level joins no slot but still counts in the divisor of the average and
        // the shares.
        if (!row.evaluateLevel) continue;
        const double level = *row.evaluateLevel;
        for (int k = 0; k < 5; ++k) {
            // Only an exact match counts; a level of 4.5 joins no slot, so the shares may add up
            // to less than 1.
            if (level == double(5 - k)) ++exact[k];
        }
    }
    // Levels 5, 4 and 4 sum to 13; 13 / 3 is 4.33, shown as 4.
    s.average = static_cast<int>(std::floor(double(sum) / double(rows.size())));
    for (int k = 0; k < 5; ++k) s.shares[k] = double(exact[k]) / double(rows.size());
    return s;
}

int tagColumns(double screenWidth)
{
    if (screenWidth <= 320) return 5;
    if (screenWidth <= 375) return 6;
    return 7;
}

double tagWidth(double screenWidth)
{
    const int a = tagColumns(screenWidth);
    // Takes off the two 18-point margins and the gaps between columns: at width 375, (375 - 36 -
    // 40) / 6 is about 49.8.
    return (screenWidth - 36 - 8.0 * (a - 1)) / a;
}

QRectF tagFrame(int index, double screenWidth)
{
    const int a = tagColumns(screenWidth);
    const double w = tagWidth(screenWidth);
    // The remainder picks the column and the quotient the row: at width 375, index 7 is column 1
    // of row 1, at x about 75.8 and y 38.
    return QRectF(18 + (index % a) * (w + 8), 8 + (index / a) * 30.0, w, 22);
}

TagTexts joinTags(const QList<StdEvaTagDetail>& chosen)
{
    QStringList ids;
    QStringList names;
    for (const StdEvaTagDetail& tag : chosen) {
        // Skips the whole tag when either half is missing, which keeps ids and names in step and
        // makes the dereferences below valid.
        if (!isUsableTag(tag)) continue;
        ids << QString::number(*tag.evaTagId);
        names << *tag.evaTagName;
    }
    return {ids.join(QLatin1Char(',')), names.join(QLatin1Char(','))};
}

bool isUsableTag(const StdEvaTagDetail& tag)
{
    return tag.evaTagId.has_value() && tag.evaTagName.has_value();
}

FormCheck checkForm(const std::optional<int>& starPosition, int chosenTags, qint64 stdPlanId)
{
    // The order decides which problem is reported when several apply: star, then tag, then plan.
    if (!starPosition) return FormCheck::NoStar;
    if (chosenTags <= 0) return FormCheck::NoTag;
    if (stdPlanId <= 0) return FormCheck::NoPlan;
    return FormCheck::Ok;
}

} // namespace EvaluationRules
