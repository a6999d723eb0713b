#include "enrollment/EnrollmentNav.h"

#include "foundation/ui/AlertUtil.h"
#include "platform/ui/UINavigationController.h"

#include <QPointer>

namespace EnrollmentNav {

void alertThenBack(UIViewController* screen, const QString& message)
{
    QPointer<UIViewController> self(screen);
    AlertUtil::alert(message, screen, [self] {
        if (self) self->popIfOnTop();
    });
}

bool refuseWithoutStudent(UIViewController* screen, const std::optional<qint64>& stdId)
{
    if (stdId) return false;
    alertThenBack(screen, kNewStudentsOnly);
    return true;
}

} // namespace EnrollmentNav
