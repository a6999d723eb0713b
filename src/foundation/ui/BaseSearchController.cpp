/*
 * Reports a page view from the search controller's appearing to its disappearing. Both calls take
 * the name from the object's class, so begin and end carry the same one.
 */
#include "foundation/ui/BaseSearchController.h"
#include "foundation/ui/BaseViewController.h"
#include "platform/stats/StatsRecorder.h"

void BaseSearchController::viewWillAppear(bool animated)
{
    UISearchController::viewWillAppear(animated);
    StatsRecorder::getInstance().beginLogPageView(BaseScreenHooks::pageName(this));
}

void BaseSearchController::viewWillDisappear(bool animated)
{
    UISearchController::viewWillDisappear(animated);
    StatsRecorder::getInstance().endLogPageView(BaseScreenHooks::pageName(this));
}

#include "moc_BaseSearchController.cpp"
