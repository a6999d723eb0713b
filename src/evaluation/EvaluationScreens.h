#pragma once
// What the student's evaluation screens share: the session values they send (read anew for
// every request), the lesson row's texts, the grey background and the reuse identifiers.
#include "evaluation/EvaluationModels.h"

#include <QString>

class QWidget;
class StdEuvlueTeachTableViewCell;

namespace EvaluationScreens {
inline const QString kLessonCell = QStringLiteral("Cell");

// The session's student record id, current term and school; 0 when the session has none.
qint64 sessionStdId();
qint64 sessionTermId();
qint64 sessionSchoolId();

// The grey ("#f8f9fa") behind a screen's content.
void paintBackground(QWidget* view);
// Course name, teacher and start time of a lesson, as received.
void showLesson(StdEuvlueTeachTableViewCell* cell, const EvaluateDTO& lesson);
} // namespace EvaluationScreens
