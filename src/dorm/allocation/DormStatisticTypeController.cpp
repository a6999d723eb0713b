/*
 * Answers a tap on a chooser row by clearing its selection without animation; everything shown
 * comes from the base class.
 */
#include "dorm/allocation/DormStatisticTypeController.h"

DormStatisticTypeController::DormStatisticTypeController(QObject* parent)
    : DormQueryMenuController(parent)
{
}

void DormStatisticTypeController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
}

#include "moc_DormStatisticTypeController.cpp"
