#pragma once
// The evaluation screens' pictures (resources/evaluation.qrc): the filled and the empty star,
// the teacher, course-code, academy and clock icons of the rows, the row arrow and the sample
// portrait. Screens call ensureLoaded() before use.
#include <QString>

namespace EvaluationResources {
void ensureLoaded();
inline const QString kFilledStar = QStringLiteral("shiStar");
inline const QString kEmptyStar = QStringLiteral("kongStar");
inline const QString kTeacher = QStringLiteral("sex");
inline const QString kClock = QStringLiteral("time_activity");
inline const QString kCourseCode = QStringLiteral("number");
inline const QString kAcademy = QStringLiteral("college");
inline const QString kArrow = QStringLiteral("evaluation/gay_jiantou");
inline const QString kPortrait = QStringLiteral("placeholder");
} // namespace EvaluationResources
