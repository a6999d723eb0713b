#pragma once
// The activity row as the lists show it: its cell's reuse id, its time, place and state texts,
// and the filling of the cell.
#include "activity/ActivityModels.h"

#include <QColor>
#include <QString>
#include <optional>

class TchActivityListTableViewCell;

namespace ActivityRows {
inline const QString kCellId = QStringLiteral("ActivityListCell");

// "时间：" and the period, "地点：" and the place; a missing value reads as empty text.
QString timeText(const RowsDetail& row);
QString placeText(const RowsDetail& row);
// The theme colour for "进行中" and "报名中", grey for any other state or none.
QColor stateColor(const std::optional<QString>& state);
// Fills the row; the history leaves the state empty.
void fill(TchActivityListTableViewCell* cell, const RowsDetail& row, bool withState);
} // namespace ActivityRows
