/*
 * Hosts an AllNotificationView as the whole content of a screen. The view is given this
 * controller, then sized to the root view at load and again at each layout pass.
 */
#include "campus/notices/StdNotifcationController.h"

#include "campus/notices/AllNotificationView.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UINavigationController.h"

#include <QPalette>

StdNotifcationController::StdNotifcationController(QObject* parent) : BaseViewController(parent)
{
    // Set in the constructor, because the flag has to stand before the screen is pushed.
    setHidesBottomBarWhenPushed(true);
}

void StdNotifcationController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("校园通知"));
    if (auto* nav = navigationController()) nav->navigationBar()->setTranslucent(true);
    ViewUtil::setBackgroundColor(view(), Palette::background());

    m_allNtfView = new AllNotificationView(view());
    m_allNtfView->setViewController(this);
    m_allNtfView->setGeometry(view()->rect());
    m_allNtfView->show();
}

void StdNotifcationController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    // Layout may run before viewDidLoad has made the view.
    if (m_allNtfView) m_allNtfView->setGeometry(view()->rect());
}

#include "moc_StdNotifcationController.cpp"
