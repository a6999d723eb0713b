#pragma once
// What the evaluation screens share: the session values they send (read anew for every
// request), the lesson row's texts, the reuse identifiers, the staff screens' title bar, and
// the five stars of a level.
#include "evaluation/EvaluationModels.h"

#include <QList>
#include <QString>

class QWidget;
class StdEuvlueTeachTableViewCell;
class UIImageView;
class UITableView;
class UIViewController;

namespace EvaluationScreens {
inline const QString kLessonCell = QStringLiteral("Cell");

// The session's student record id, current term and school; 0 when the session has none.
qint64 sessionStdId();
qint64 sessionTermId();
qint64 sessionSchoolId();
// The session's staff record (the teacher) and user; 0 when the session has none.
qint64 sessionStaffId();
qint64 sessionUserId();

// The staff screens' title bar: "返回" on the left pops the screen, no line under the bar,
// the title.
void setTheTitleView(UIViewController* screen, const QString& title);

// The row of the cell that holds `button`, found up the button's parents.
std::optional<int> rowOfButton(UITableView* table, QWidget* button);

// Five stars (xing1Imgv .. xing5Imgv), left to right from `x`, `size` points each, `gap` apart.
QList<UIImageView*> makeStars(QWidget* parent);
void placeStars(const QList<UIImageView*>& stars, int x, int y, int size, int gap);
// Fills the first stars of a level ("shiStar"), the rest empty ("kongStar").
void setNumEvaluate(const QList<UIImageView*>& stars, const std::optional<double>& level);
// How many of them show the filled picture.
int shownFilledStars(const QList<UIImageView*>& stars);
// Course name, teacher and start time of a lesson, as received.
void showLesson(StdEuvlueTeachTableViewCell* cell, const EvaluateDTO& lesson);
} // namespace EvaluationScreens

