/*
 * Lets the user choose a home city on a working copy: cityChosen changes only this screen's
 * m_homeId, and doneChooseHome alone writes it to the form and reloads the form's table. Leaving
 * without "完成" therefore keeps the form's home as it was.
 */
#include "contacts/SearchPersonHomeController.h"
#include "contacts/SearchPersonByTypeController.h"
#include "contacts/SearchQueries.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

SearchPersonHomeController::SearchPersonHomeController(QObject* parent) : HomePlaceController(parent) {}

SearchPersonByTypeController* SearchPersonHomeController::searchPersonByTpyeController() const
{
    return m_form;
}

void SearchPersonHomeController::viewDidLoad()
{
    // Every opening starts from the user's own home, not from the form's.
    if (const UserInfoPtr me = WholeUserInfoService::getInstance().curUserInfo()) m_homeId = me->userHome;
    // Comes after the home is set, so that shownHome() already answers with it while the base
    // class loads.
    HomePlaceController::viewDidLoad();
    QPointer<SearchPersonHomeController> self(this);
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("完成"), [self] {
        if (self) self->doneChooseHome();
    }));
}

void SearchPersonHomeController::cityChosen(qint64 cityCode)
{
    // Kept as a home code, not a city code: city 4401 becomes home 440100.
    m_homeId = SearchQueries::homeOfCity(cityCode);
    tableView()->reloadData();
    if (isAnimFinished()) dismissPickerView();
}

void SearchPersonHomeController::doneChooseHome()
{
    // The form is held by a QPointer; if it is gone, the choice is dropped and the screen still
    // closes.
    if (m_form) {
        m_form->setHomeId(m_homeId);
        if (m_form->tableView()) m_form->tableView()->reloadData();
    }
    // The screen was presented in a navigation controller of its own: that one goes.
    UIViewController* presented = navigationController() ? static_cast<UIViewController*>(navigationController()) : this;
    presented->dismissViewControllerAnimated(true);
}

#include "moc_SearchPersonHomeController.cpp"
