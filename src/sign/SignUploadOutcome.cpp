#include "sign/SignUploadOutcome.h"

#include "foundation/ui/AlertUtil.h"
#include "platform/ui/UIViewController.h"

#include <QPointer>

void SignUploadOutcome::show(UIViewController* screen, bool uploaded, Buttons buttons, std::function<void()> onConfirm)
{
    if (!screen) {
        return;
    }
    const QString text = uploaded ? QStringLiteral("上传照片成功") : QStringLiteral("上传照片失败");
    QPointer<UIViewController> guard(screen);
    auto confirmed = [guard, onConfirm = std::move(onConfirm)] {
        if (guard && onConfirm) onConfirm();
    };
    if (buttons == ConfirmOrStay) {
        AlertUtil::alertWithCancel(text, screen, confirmed);
    } else {
        AlertUtil::alert(text, screen, confirmed);
    }
}
