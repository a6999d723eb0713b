#include "enrollment/staff/StaffWelcomNewsMainController.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenRouter.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

StaffWelcomNewsMainController::StaffWelcomNewsMainController(QObject* parent)
    : BaseTableViewController(parent)
{
}

void StaffWelcomNewsMainController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("迎新板块"));
    tableView()->setBackgroundColor(Palette::background());
}

UITableViewCell* StaffWelcomNewsMainController::cellForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    auto* cell = new UITableViewCell(UITableViewCellStyle::Subtitle, QString());
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    cell->textLabel()->setText(QStringLiteral("床位信息"));
    cell->textLabel()->setFont(Palette::font(Palette::kFontBody));
    cell->textLabel()->setTextColor(Palette::textDark());
    cell->detailTextLabel()->setText(QStringLiteral("床位分配信息查询"));
    cell->detailTextLabel()->setFont(Palette::font(Palette::kFontDetail));
    cell->detailTextLabel()->setTextColor(Palette::textLight());
    return cell;
}

void StaffWelcomNewsMainController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (!navigationController()) return;
    // The chooser is a screen of the dormitory feature; the router makes it.
    UIViewController* next = ScreenRouter::current().make(ScreenRouter::Screen::BedQueryMenu);
    if (!next) return;
    setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(next, true);
}

#include "moc_StaffWelcomNewsMainController.cpp"
