/*
 * Turns optional counts and rates into display text, with the text form of a rate handed to the
 * numeric one.
 */
#include "coursesign/reports/CourseSignFigures.h"

#include <cmath>

namespace CourseSignFigures {

QString countText(const std::optional<qint64>& count) { return count ? QString::number(*count) : QString(); }

QString rateText(const std::optional<double>& rate)
{
    // Text such as "nan" can parse successfully, so finiteness is tested here for both overloads.
    const double value = rate && std::isfinite(*rate) ? *rate : 0.0;
    return QStringLiteral("签到率：%1%").arg(value, 0, 'f', 1);
}

QString rateText(const std::optional<QString>& rate)
{
    if (!rate) return rateText(std::optional<double>());
    bool ok = false;
    // " 92 " gives 92.0, while "92%" fails to parse and gives 0.0.
    const double value = rate->trimmed().toDouble(&ok);
    return rateText(ok ? std::optional<double>(value) : std::nullopt);
}

} // namespace CourseSignFigures
