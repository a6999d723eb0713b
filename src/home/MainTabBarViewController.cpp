#include "MainTabBarViewController.h"

#include "home/HomeResources.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/ui/UIColorHex.h"
#include "home/HomeViewController.h"
#include "home/MeViewController.h"
#include "home/TabPlaceholderControllers.h"
#include "login/ui/NavigationBarStyle.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/im/IMClient.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"

#if __has_include("chat/ConversationListViewController.h")
#include "chat/ConversationListViewController.h"
#define SA_HAS_CONVERSATION_LIST 1
#endif
#if __has_include("contacts/FriendTableViewController.h")
#include "contacts/FriendTableViewController.h"
#define SA_HAS_FRIEND_TABLE 1
#endif

const QString MainTabBarViewController::kUpdateUnreadCountNotification = QStringLiteral("update_unread_count");

namespace {
UIViewController* conversationListScreen()
{
#ifdef SA_HAS_CONVERSATION_LIST
    return new ConversationListViewController();
#else
    return new ConversationListPlaceholderController();
#endif
}

UIViewController* contactsScreen()
{
#ifdef SA_HAS_FRIEND_TABLE
    return new FriendTableViewController();
#else
    return new ContactsPlaceholderController();
#endif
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
    HomeResources::ensureLoaded();
}

void MainTabBarViewController::viewDidLoad()
{
    UITabBarController::viewDidLoad();
    AppSessionValues::getInstance().setMainController(this);

    QPalette p = view()->palette();
    p.setColor(QPalette::Window, Qt::white);
    view()->setPalette(p);
    view()->setAutoFillBackground(true);
    tabBar()->setTintColor(UIColor::colorWithHexString(QStringLiteral("#00bb9c"), 1));

    setViewControllers({
        tab(new HomeViewController(), QStringLiteral("主页"), QStringLiteral("MainTabHome")),
        tab(conversationListScreen(), QStringLiteral("消息"), QStringLiteral("MainTabMessage")),
        tab(contactsScreen(), QStringLiteral("通讯录"), QStringLiteral("MainTabAddress")),
        tab(new MeViewController(), QStringLiteral("我"), QStringLiteral("MainTabMe")),
    });
    setSelectedIndex(0);

    QPointer<MainTabBarViewController> self(this);
    auto update = [self](const Notification&) {
        if (self) self->updateUnreadCount();
    };
    NotificationCenter::defaultCenter().addObserver(this, kUpdateUnreadCountNotification, update);
    // The kit tells when its unread counts may have changed; the short count follows it.
    NotificationCenter::defaultCenter().addObserver(this, kIMUnreadCountChangedNotification, update);
}

void MainTabBarViewController::viewWillAppear(bool animated)
{
    UITabBarController::viewWillAppear(animated);
    setBadgeCount(IMClient::getInstance().getUnreadCount(
        {IMConversationTypePrivate, IMConversationTypeDiscussion, IMConversationTypeAppService,
         IMConversationTypePublicService, IMConversationTypeGroup, IMConversationTypeSystem}));
}

void MainTabBarViewController::updateUnreadCount()
{
    QPointer<MainTabBarViewController> self(this);
    Dispatch::mainAsync([self] {
        if (!self) return;
        self->setBadgeCount(IMClient::getInstance().getUnreadCount(
            {IMConversationTypePrivate, IMConversationTypeGroup, IMConversationTypeSystem}));
    });
}

void MainTabBarViewController::setBadgeCount(int count)
{
    const QList<UIViewController*> tabs = viewControllers();
    if (tabs.size() < 2) {
        return;
    }
    tabs.at(1)->tabBarItem()->setBadgeValue(count < 1 ? QString() : QString::number(count));
}

QString MainTabBarViewController::messagesBadge() const
{
    const QList<UIViewController*> tabs = viewControllers();
    return tabs.size() < 2 ? QString() : tabs.at(1)->tabBarItem()->badgeValue();
}
