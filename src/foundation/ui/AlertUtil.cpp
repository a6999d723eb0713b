/*
 * Shows one-message alerts: each public function picks the button titles and which button runs the
 * handler, and show() does the rest. The alert is built in a block on the main queue, so the
 * caller goes on before anything is on screen.
 */
#include "foundation/ui/AlertUtil.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/UIAlertController.h"

namespace {
struct Button {
    QString title;
    bool runsHandler;
};

void show(const QString& message, UIViewController* vc, QList<Button> buttons, std::function<void()> handler)
{
    // The screen may be deleted while the block waits in the queue; this pointer then turns null
    // and no alert is built.
    QPointer<UIViewController> target(vc);
    Dispatch::mainAsync([target, message, buttons, handler] {
        if (!target)
            return;
        auto* alert = UIAlertController::alertControllerWithTitle(QStringLiteral("提示"), message,
                                                                  UIAlertControllerStyle::Alert);
        for (const Button& b : buttons) {
            // Left empty for a button that only closes the alert, and for an empty handler too,
            // because calling an empty std::function throws.
            std::function<void(UIAlertAction*)> h;
            if (b.runsHandler && handler)
                h = [handler](UIAlertAction*) { handler(); };
            alert->addAction(UIAlertAction::actionWithTitle(b.title, UIAlertActionStyle::Default, h));
        }
        target->presentViewController(alert, true);
    });
}
} // namespace

void AlertUtil::alert(const QString& message, UIViewController* inViewController)
{
    show(message, inViewController, {{QStringLiteral("确定"), false}}, {});
}

void AlertUtil::alert(const QString& message, UIViewController* inViewController, std::function<void()> withHandler)
{
    show(message, inViewController, {{QStringLiteral("确定"), true}}, std::move(withHandler));
}

void AlertUtil::alertWithCancel(const QString& message, UIViewController* inViewController,
                                std::function<void()> withHandler)
{
    // A cancel is not reported: only the first button runs the handler.
    show(message, inViewController, {{QStringLiteral("确定"), true}, {QStringLiteral("取消"), false}},
         std::move(withHandler));
}

void AlertUtil::alertWithReturn(const QString& message, UIViewController* inViewController,
                                std::function<void()> withHandler)
{
    show(message, inViewController, {{QStringLiteral("返回"), true}}, std::move(withHandler));
}
