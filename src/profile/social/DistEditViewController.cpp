/*
 * Saves a new home chosen in the picker of the base class. cityChosen passes the city's code to
 * changeHome, which sets m_saving, turns the done button off and calls the user service. Either
 * answer undoes both, then hides the picker and redraws, or shows the message and leaves the
 * picker open for another try.
 */
#include "profile/social/DistEditViewController.h"

#include "foundation/store/ProvinceInfoService.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/pickers/PickerWithBar.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "profile/social/SocialInfoController.h"

DistEditViewController::DistEditViewController(QObject* parent) : HomePlaceController(parent)
{
    setAnimatesCityPreselection(true);
}

void DistEditViewController::viewDidLoad()
{
    // Taken before the base class loads, so shownHome() can already answer if it is asked during
    // that load.
    m_curUserInfo = WholeUserInfoService::getInstance().curUserInfo();
    HomePlaceController::viewDidLoad();
    QPointer<DistEditViewController> self(this);
    navigationItem()->setLeftBarButtonItem(new UIBarButtonItem(QStringLiteral("返回"), [self] {
        if (self) self->cancelAction();
    }));
}

std::optional<qint64> DistEditViewController::shownHome() const
{
    return m_curUserInfo ? m_curUserInfo->userHome : std::nullopt;
}

void DistEditViewController::cancelAction()
{
    popIfOnTop();
}

void DistEditViewController::changeHome(qint64 cityCode)
{
    // One save at a time: "确定" takes no second tap until the save has answered.
    if (m_saving) return;
    // City code 1234 becomes 123400. The name is looked up with this same scaled code, so the two
    // values sent belong together; a code without a name is sent with an empty text.
    const qint64 code = cityCode * 100;
    const QString name = ProvinceInfoService::getInstance().getHomeString(code).value_or(QString());
    m_saving = true;
    pickerWithToolBar()->doneButton()->setEnabled(false);
    QPointer<DistEditViewController> self(this);
    WholeUserInfoService::getInstance().updateMyHome(
        code, name,
        [self] {
            if (!self) return;
            self->m_saving = false;
            self->pickerWithToolBar()->doneButton()->setEnabled(true);
            self->dismissPickerView();
            self->tableView()->reloadData();
            // The profile screen may be gone or have no table yet.
            if (self->m_socialController && self->m_socialController->tableView()) {
                self->m_socialController->tableView()->reloadData();
            }
        },
        [self](qint64, const QString& message) {
            if (!self) return;
            self->m_saving = false;
            self->pickerWithToolBar()->doneButton()->setEnabled(true);
            AlertUtil::alert(message, self);
        });
}

#include "moc_DistEditViewController.cpp"
