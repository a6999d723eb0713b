#pragma once
// What the activity screens share: the session values they send (read anew for every request;
// none when the session lacks them), the filling of an activity row, and the closing of a screen
// after a failed load or a finished action.
#include "activity/ActivityModels.h"

#include <QColor>
#include <QString>
#include <optional>

class TchActivityListTableViewCell;
class UIViewController;

namespace ActivityRows {
inline const QString kCellId = QStringLiteral("ActivityListCell");

std::optional<qint64> sessionStdId();
std::optional<qint64> sessionUserId();
std::optional<qint64> sessionTermId();

// "时间：" and the period, "地点：" and the place; a missing value reads as empty text.
QString timeText(const RowsDetail& row);
QString placeText(const RowsDetail& row);
// The theme colour for "进行中" and "报名中", grey for any other state or none.
QColor stateColor(const std::optional<QString>& state);
// Fills the row; the history leaves the state empty.
void fill(TchActivityListTableViewCell* cell, const RowsDetail& row, bool withState);
// Pops `screen` off its navigation stack (animated), also when another screen was pushed over it
// meanwhile; nothing when it is gone, the root, or in no navigation.
void closeScreen(UIViewController* screen);
} // namespace ActivityRows
