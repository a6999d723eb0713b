#include "MainTabBarViewController.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ShellResources.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/ui/ViewUtil.h"
#include "home/HomeViewController.h"
#include "home/MeViewController.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/ScreenRouter.h"
#include "session/service/MessagesBadge.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"


const QString MainTabBarViewController::kUpdateUnreadCountNotification = QStringLiteral("update_unread_count");

namespace {
// The messages and contacts tabs belong to their features; the app's router makes them. Before
// a router is installed the tab keeps its place with an empty screen.
UIViewController* featureTab(ScreenRouter::Screen screen)
{
    UIViewController* vc = ScreenRouter::current().make(screen);
    return vc ? vc : new UIViewController();
}

UINavigationController* tab(UIViewController* root, const QString& title, const QString& image)
{
    auto* nav = new UINavigationController(root);
    NavigationBarStyle::apply(nav);
    nav->tabBarItem()->setTitle(title);
    nav->tabBarItem()->setImage(UIImage::imageNamed(image, QSize(25, 25)));
    if (UIImage::exists(image + QStringLiteral("Selected"))) {
        nav->tabBarItem()->setSelectedImage(UIImage::imageNamed(image + QStringLiteral("Selected"), QSize(25, 25)));
    }
    return nav;
}
} // namespace

MainTabBarViewController::MainTabBarViewController(QObject* parent) : UITabBarController(parent)
{
    ShellResources::ensureLoaded();
}

void MainTabBarViewController::viewDidLoad()
{
    UITabBarController::viewDidLoad();
    AppSessionValues::getInstance().setMainController(this);

    ViewUtil::setBackgroundColor(view(), Qt::white);
    tabBar()->setTintColor(Palette::theme());

    setViewControllers({
        tab(new HomeViewController(), QStringLiteral("主页"), QStringLiteral("MainTabHome")),
        tab(featureTab(ScreenRouter::Screen::ConversationList), QStringLiteral("消息"), QStringLiteral("MainTabMessage")),
        tab(featureTab(ScreenRouter::Screen::Contacts), QStringLiteral("通讯录"), QStringLiteral("MainTabAddress")),
        tab(new MeViewController(), QStringLiteral("我"), QStringLiteral("MainTabMe")),
    });
    setSelectedIndex(0);

    // The messages tab's item shows the session's unread messages; the badge keeps it up to date
    // from now on.
    MessagesBadge::getInstance().attach(viewControllers().at(1)->tabBarItem());
    NotificationCenter::defaultCenter().addObserver(this, kUpdateUnreadCountNotification,
                                                    [](const Notification&) { MessagesBadge::getInstance().refresh(); });
}

void MainTabBarViewController::viewWillAppear(bool animated)
{
    UITabBarController::viewWillAppear(animated);
    MessagesBadge::getInstance().refresh();
}

void MainTabBarViewController::updateUnreadCount()
{
    MessagesBadge::getInstance().refresh();
}

QString MainTabBarViewController::messagesBadge() const
{
    const QList<UIViewController*> tabs = viewControllers();
    return tabs.size() < 2 ? QString() : tabs.at(1)->tabBarItem()->badgeValue();
}

#include "moc_MainTabBarViewController.cpp"
