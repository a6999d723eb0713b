#pragma once
// What tests read of the screen layer's queue of presentations (UIViewController's rule of
// order): screens never ask it; they follow the queue by where they stand.
#include <QList>

class UIViewController;

class UIQueueProbe {
public:
    // Presentations waiting in the queue for screens of `context` (in the order asked).
    static QList<UIViewController*> pendingPresentations(const UIViewController* context);
    // The alert held in the queue for the covered `screen`, or nullptr.
    static UIViewController* waitingAlert(const UIViewController* screen);
};
