/*
 * Picks the text by the upload's result and the dialog by the button choice, and wraps both
 * actions so that they run only while the screen exists.
 */
#include "sign/SignUploadOutcome.h"

#include "foundation/ui/AlertUtil.h"
#include "platform/ui/UIViewController.h"
#include "sign/SignChoiceAlert.h"

#include <QPointer>

void SignUploadOutcome::show(UIViewController* screen, bool uploaded, Buttons buttons, std::function<void()> onConfirm,
                             std::function<void()> onStay)
{
    if (!screen) {
        return;
    }
    const QString text = uploaded ? QStringLiteral("上传照片成功") : QStringLiteral("上传照片失败");
    // Becomes null when the screen is destroyed, which a raw pointer kept by the dialog's
    // callbacks would not.
    QPointer<UIViewController> guard(screen);
    const auto whileThere = [guard](std::function<void()> action) {
        return [guard, action = std::move(action)] {
            // Also skips an empty action, such as the default onStay.
            if (guard && action) action();
        };
    };
    if (buttons == ConfirmOrStay) {
        SignChoiceAlert::ask(screen, text, whileThere(std::move(onConfirm)), whileThere(std::move(onStay)));
    } else {
        AlertUtil::alert(text, screen, whileThere(std::move(onConfirm)));
    }
}
