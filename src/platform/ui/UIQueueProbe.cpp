/*
 * Passes two queries on to a view controller, answering an empty list or nullptr when the
 * controller is null.
 */
#include "platform/ui/UIQueueProbe.h"
#include "platform/ui/UIViewController.h"

QList<UIViewController*> UIQueueProbe::pendingPresentations(const UIViewController* context)
{
    return context ? context->pendingPresentations() : QList<UIViewController*>();
}

UIViewController* UIQueueProbe::waitingAlert(const UIViewController* screen)
{
    return screen ? screen->waitingAlert() : nullptr;
}
