#include "activity/ActivityRows.h"

#include "activity/TchActivityListTableViewCell.h"
#include "foundation/ui/DateUtil.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "session/service/WholeUserInfoService.h"

namespace ActivityRows {

std::optional<qint64> sessionStdId()
{
    const auto& student = WholeUserInfoService::getInstance().studentInfo();
    if (!student || !student->stdId) return std::nullopt;
    return *student->stdId;
}

std::optional<qint64> sessionUserId()
{
    const qint64 userId = WholeUserInfoService::getInstance().curUserId();
    if (userId == 0) return std::nullopt;
    return userId;
}

std::optional<qint64> sessionTermId()
{
    const auto& term = WholeUserInfoService::getInstance().curTerm();
    if (!term) return std::nullopt;
    return term->termId;
}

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
    const bool live = state && (*state == QStringLiteral("进行中") || *state == QStringLiteral("报名中"));
    return live ? Palette::theme() : Palette::textLight();
}

void fill(TchActivityListTableViewCell* cell, const RowsDetail& row, bool withState)
{
    cell->titleLabel()->setText(row.activityName.value_or(QString()));
    cell->timeLabel()->setText(timeText(row));
    cell->addressLabel()->setText(placeText(row));
    cell->stateLabel()->setText(withState ? row.actStatusName.value_or(QString()) : QString());
    cell->stateLabel()->setTextColor(stateColor(row.actStatusName));
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->layoutSubviews();
}

void closeScreen(UIViewController* screen)
{
    UINavigationController* nav = screen ? screen->navigationController() : nullptr;
    if (!nav) return;
    const QList<UIViewController*> stack = nav->viewControllers();
    const qsizetype at = stack.indexOf(screen);
    if (at <= 0) return;
    if (at == stack.size() - 1) {
        nav->popViewControllerAnimated(true);
    } else {
        nav->popToViewController(stack.at(at - 1), true);
    }
}

} // namespace ActivityRows
