/*
 * Routes the two rows of a query menu to their screens. The base class supplies the menu, and a
 * tap either creates the building list directly or asks the router for the statistics, then pushes
 * the result.
 */
#include "dorm/allocation/LeaderDormitoryRegisterNewsMainViewController.h"

#include "dorm/allocation/LeaderDormitoryChooseNewsStuRegisterViewController.h"
#include "foundation/ui/ScreenRouter.h"
#include "platform/ui/UINavigationController.h"

LeaderDormitoryRegisterNewsMainViewController::LeaderDormitoryRegisterNewsMainViewController(QObject* parent)
    : DormQueryMenuController(parent)
{
}

void LeaderDormitoryRegisterNewsMainViewController::viewDidLoad()
{
    DormQueryMenuController::viewDidLoad();
    setTitle(QStringLiteral("查询铺位"));
}

void LeaderDormitoryRegisterNewsMainViewController::didSelectRowAtIndexPath(UITableView* tableView,
                                                                           const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (!navigationController()) return;
    UIViewController* next = nullptr;
    // Row 0 is the building list; any other row falls through to the statistics, so a row added to
    // the menu would open them too.
    if (indexPath.row == 0) {
        next = new LeaderDormitoryChooseNewsStuRegisterViewController;
    } else {
        // The statistics belong to the enrollment feature; the router makes them.
        next = ScreenRouter::current().make(ScreenRouter::Screen::BedStatistics);
    }
    // Covers a router that returns no screen: the tap then has no effect and the tab bar flag
    // stays untouched.
    if (!next) return;
    setHidesBottomBarWhenPushed(true);
    showViewController(next, true);
}

#include "moc_LeaderDormitoryRegisterNewsMainViewController.cpp"
