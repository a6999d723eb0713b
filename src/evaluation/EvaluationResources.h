#pragma once
// The evaluation screens' pictures (resources/evaluation.qrc): the filled and the empty star,
// the teacher and clock icons of the lesson rows. Screens call ensureLoaded() before use.
#include <QString>

namespace EvaluationResources {
void ensureLoaded();
inline const QString kFilledStar = QStringLiteral("shiStar");
inline const QString kEmptyStar = QStringLiteral("kongStar");
inline const QString kTeacher = QStringLiteral("sex");
inline const QString kClock = QStringLiteral("time_activity");
} // namespace EvaluationResources
