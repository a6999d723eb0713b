#pragma once
// What the activity lists and the history share: the session values they send (read anew for
// every request; none when the session lacks them) and the filling of an activity row.
#include "activity/ActivityModels.h"

#include <QColor>
#include <QString>
#include <optional>

class TchActivityListTableViewCell;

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
} // namespace ActivityRows
