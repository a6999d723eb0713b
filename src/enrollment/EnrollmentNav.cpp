#include "enrollment/EnrollmentNav.h"

#include "foundation/ui/AlertUtil.h"
#include "platform/ui/UINavigationController.h"

#include <QPointer>

namespace EnrollmentNav {

void goBack(UIViewController* screen)
{
    UINavigationController* nav = screen->navigationController();
    if (nav && nav->topViewController() == screen) nav->popViewControllerAnimated(true);
}

void alertThenBack(UIViewController* screen, const QString& message)
{
    QPointer<UIViewController> self(screen);
    AlertUtil::alert(message, screen, [self] {
        if (self) goBack(self);
    });
}

bool refuseWithoutStudent(UIViewController* screen, const std::optional<qint64>& stdId)
{
    if (stdId) return false;
    alertThenBack(screen, kNewStudentsOnly);
    return true;
}

} // namespace EnrollmentNav
