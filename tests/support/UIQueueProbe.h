#pragma once
// What tests read of the screen layer's queue of presentations (UIViewController's rule of
// order). Test support only: screens never ask the queue; they follow it by where they stand,
// and no header of the app offers a way to read it.
#include "platform/ui/UIViewController.h"

#include <QList>

class UIQueueProbe {
public:
    // Presentations waiting in the queue for screens of `context` (in the order asked).
    static QList<UIViewController*> pendingPresentations(const UIViewController* context)
    {
        return context ? context->pendingPresentations() : QList<UIViewController*>();
    }
    // The alert held in the queue for the covered `screen`, or nullptr.
    static UIViewController* waitingAlert(const UIViewController* screen) { return screen ? screen->waitingAlert() : nullptr; }
};
