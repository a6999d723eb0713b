/*
 * Shows a two-button question on a given screen and runs the caller's action for the button
 * chosen. The shorter `ask` only supplies the title and passes on to the longer one, which builds
 * the alert, adds both buttons and then presents it.
 */
#include "sign/SignChoiceAlert.h"

#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIViewController.h"


void SignChoiceAlert::ask(UIViewController* screen, const QString& message, std::function<void()> onConfirm,
                          std::function<void()> onCancel)
{
    ask(screen, QStringLiteral("提示"), message, std::move(onConfirm), std::move(onCancel));
}

void SignChoiceAlert::ask(UIViewController* screen, const QString& title, const QString& message,
                          std::function<void()> onConfirm, std::function<void()> onCancel)
{
    // Without a screen no alert appears and neither action runs, so a caller must not count on an
    // answer.
    if (!screen) {
        return;
    }
    // The alert layer runs neither action once the screen has left.
    auto* alert = UIAlertController::alertControllerWithTitle(title, message, UIAlertControllerStyle::Alert);
    alert->addAction(UIAlertAction::actionWithTitle(QStringLiteral("确定"), UIAlertActionStyle::Default,
                                                    [onConfirm](UIAlertAction*) {
                                                        // Either action may be empty: calling an empty
                                                        // `std::function` would throw.
                                                        if (onConfirm) onConfirm();
                                                    }));
    alert->addAction(UIAlertAction::actionWithTitle(QStringLiteral("取消"), UIAlertActionStyle::Default,
                                                    [onCancel](UIAlertAction*) {
                                                        if (onCancel) onCancel();
                                                    }));
    screen->presentViewController(alert, true);
}
