/*
 * Chooses the first real screen each time this one appears, and presents it without animation
 * inside a new navigation controller. The stored flag is tested first, so a held login needs no
 * token check.
 */
#include "ViewController.h"

#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "login/ui/BufferViewController.h"
#include "login/ui/LoginViewController.h"
#include "platform/ui/UINavigationController.h"

ViewController::ViewController(QObject* parent) : BaseViewController(parent) {}

void ViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    if (NSUserDefaultUtil::getShouldHoldInLoginVCFlag()) {
        presentViewController(new UINavigationController(new LoginViewController()), false);
        return;
    }
    // The answer comes through callbacks, which may outlive this controller; the guarded pointer
    // then makes them do nothing.
    QPointer<ViewController> self(this);
    CommonHttpTool::checkTokenValid(
        NSUserDefaultUtil::getUserId(),
        [self] {
            if (self) self->presentViewController(new UINavigationController(new BufferViewController()), false);
        },
        [self](qint64, const QString&) {
            if (self) self->presentViewController(new UINavigationController(new LoginViewController()), false);
        });
}

#include "moc_ViewController.cpp"
