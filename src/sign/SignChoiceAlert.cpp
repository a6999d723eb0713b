#include "sign/SignChoiceAlert.h"

#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIViewController.h"

#include <QPointer>

void SignChoiceAlert::ask(UIViewController* screen, const QString& message, std::function<void()> onConfirm,
                          std::function<void()> onCancel)
{
    ask(screen, QStringLiteral("提示"), message, std::move(onConfirm), std::move(onCancel));
}

void SignChoiceAlert::ask(UIViewController* screen, const QString& title, const QString& message,
                          std::function<void()> onConfirm, std::function<void()> onCancel)
{
    if (!screen) {
        return;
    }
    QPointer<UIViewController> guard(screen);
    auto* alert = UIAlertController::alertControllerWithTitle(title, message, UIAlertControllerStyle::Alert);
    alert->addAction(UIAlertAction::actionWithTitle(QStringLiteral("确定"), UIAlertActionStyle::Default,
                                                    [guard, onConfirm](UIAlertAction*) {
                                                        if (guard && onConfirm) onConfirm();
                                                    }));
    alert->addAction(UIAlertAction::actionWithTitle(QStringLiteral("取消"), UIAlertActionStyle::Default,
                                                    [guard, onCancel](UIAlertAction*) {
                                                        if (guard && onCancel) onCancel();
                                                    }));
    screen->presentViewController(alert, true);
}
