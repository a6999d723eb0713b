/*
 * Turns one RowsDetail into the texts and colour of an activity row. fill() puts the results of
 * timeText(), placeText() and stateColor() into the cell, with empty text for missing values.
 */
#include "activity/ActivityRows.h"

#include "activity/TchActivityListTableViewCell.h"
#include "foundation/ui/DateUtil.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/UILabel.h"

namespace ActivityRows {

QString timeText(const RowsDetail& row)
{
    return QStringLiteral("时间：") + DateUtil::formatPeriod(row.beginTime.value_or(QString()), row.endTime.value_or(QString()));
}

QString placeText(const RowsDetail& row)
{
    return QStringLiteral("地点：") + row.addressName.value_or(QString());
}

QColor stateColor(const std::optional<QString>& state)
{
    // The match is exact: text with an added space, or an empty optional, gets the grey.
    const bool live = state && (*state == QStringLiteral("进行中") || *state == QStringLiteral("报名中"));
    return live ? Palette::theme() : Palette::textLight();
}

void fill(TchActivityListTableViewCell* cell, const RowsDetail& row, bool withState)
{
    cell->titleLabel()->setText(row.activityName.value_or(QString()));
    cell->timeLabel()->setText(timeText(row));
    cell->addressLabel()->setText(placeText(row));
    // The state text is written even when it is not wanted, because a reused cell may still hold
    // the state of another row.
    cell->stateLabel()->setText(withState ? row.actStatusName.value_or(QString()) : QString());
    cell->stateLabel()->setTextColor(stateColor(row.actStatusName));
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    // Lays the cell out again now that its texts have changed.
    cell->layoutSubviews();
}

} // namespace ActivityRows
