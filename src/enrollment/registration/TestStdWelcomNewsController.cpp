/*
 * Shows a fixed table of four titles and opens a new screen for the tapped row. Titles and screens
 * are tied by position alone: the row index picks both the text from rowTitles() and the case in
 * didSelectRowAtIndexPath, so the two have to be changed together.
 */
#include "enrollment/registration/TestStdWelcomNewsController.h"

#include "enrollment/registration/EnrollRouteController.h"
#include "enrollment/registration/NewsInfoDetailController.h"
#include "enrollment/registration/WriteEnrollInfoController.h"
#include "foundation/ui/ScreenRouter.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

TestStdWelcomNewsController::TestStdWelcomNewsController(QObject* parent) : BaseTableViewController(parent) {}

QStringList TestStdWelcomNewsController::rowTitles()
{
    return {QStringLiteral("填报信息"), QStringLiteral("到校统计"), QStringLiteral("抢床位"), QStringLiteral("报到路线")};
}

void TestStdWelcomNewsController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setHidesBottomBarWhenPushed(true);
}

int TestStdWelcomNewsController::numberOfRowsInSection(UITableView*, int)
{
    // Counting the titles means a fifth one would appear as a row at once, but its tap would open
    // nothing until it has a case below.
    return int(rowTitles().size());
}

UITableViewCell* TestStdWelcomNewsController::cellForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    // A new cell every time: four fixed rows.
    auto* cell = new UITableViewCell(UITableViewCellStyle::Default);
    // value() gives an empty text for a row outside the list, where operator[] would be out of
    // range.
    cell->textLabel()->setText(rowTitles().value(indexPath.row));
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

void TestStdWelcomNewsController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    UIViewController* next = nullptr;
    switch (indexPath.row) {
    case 0: next = new NewsInfoDetailController(); break;
    case 1: next = new WriteEnrollInfoController(); break;
    // The bed choice belongs to the dormitory feature: the router makes it.
    case 2: next = ScreenRouter::current().make(ScreenRouter::Screen::SelectDormBuilding); break;
    case 3: next = new EnrollRouteController(); break;
    default: break;
    }
    // Covers a row without a case, and a null from the router should it return one.
    if (!next) return;
    showViewController(next, true);
}

#include "moc_TestStdWelcomNewsController.cpp"
