// The main tab bar builds only the screen it shows: after a log-in and after a start-up on the
// stored session, against the demo server and relay, 主页 alone is loaded, the 消息 badge shows
// the unread count all the same (at once at start-up), and each other tab loads when first
// tapped and shows its content.
#include "support/DemoSchoolServer.h"
#include "support/LoginDriver.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "devserver/DemoAccounts.h"
#include "devserver/DemoNotices.h"
#include "foundation/store/AppConfig.h"
#include "foundation/ui/BaseTableViewController.h"
#include "home/HomeViewController.h"
#include "home/MainTabBarViewController.h"
#include "home/MeViewController.h"
#include "platform/im/IMKit.h"
#include "platform/im/ui/IMConversationListViewController.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITableView.h"
#include "session/service/WholeUserInfoService.h"

namespace {
const QString kTabsSchool = QStringLiteral("江城理工大学");

// Goes through the top screen's own tab bar controller, so it gives null when the window shows
// nothing or shows a screen that stands outside the tab bar.
MainTabBarViewController* tabsShownIn(UIWindow* window)
{
    UIViewController* top = window->topViewController();
    return top ? qobject_cast<MainTabBarViewController*>(top->tabBarController()) : nullptr;
}

// Gives the bottom screen of a tab's navigation stack, or null for an index out of range, a tab
// that is no navigation controller or an empty stack. It reads controllers only and asks none of
// them for its view, so looking at a tab here is not what loads it.
UIViewController* tabRoot(MainTabBarViewController* tabs, int index)
{
    auto* nav = qobject_cast<UINavigationController*>(tabs->viewControllers().value(index));
    return nav ? nav->viewControllers().value(0) : nullptr;
}

// The tabs whose screens are loaded, by title.
QStringList loadedTabTitles(MainTabBarViewController* tabs)
{
    QStringList loaded;
    for (int i = 0; i < tabs->viewControllers().size(); ++i) {
        UIViewController* root = tabRoot(tabs, i);
        // A tab counts as loaded when either its navigation controller or its root screen has a
        // view. A wrapper loaded early therefore fails the comparison even while the screen inside
        // it is still unbuilt.
        if (tabs->viewControllers().at(i)->isViewLoaded() || (root && root->isViewLoaded()))
            loaded << tabs->viewControllers().at(i)->tabBarItem()->title();
    }
    return loaded;
}
} // namespace

class TstTabsOnFirstShow : public QObject {
    Q_OBJECT
    DemoSchoolServer demo;

    // Taps each other tab in turn: it loads then, and shows what it holds.
    void tapThroughTabs(UIWindow* window, MainTabBarViewController* tabs)
    {
        ScreenDriver ui(window);
        QVERIFY(LoginDriver::tapTab(window, QStringLiteral("消息")));
        // The cast also pins the tab order: index 1 has to be the conversation list.
        auto* messages = qobject_cast<IMConversationListViewController*>(tabRoot(tabs, 1));
        QVERIFY(messages);
        QVERIFY(messages->view()->isVisible());
        // Rows in the data source are not enough; the table must also have cells on show before
        // the loaded tabs are compared.
        QVERIFY(TestSupport::waitFor([messages] {
            return !messages->conversationListDataSource().isEmpty()
                && !messages->conversationListTableView()->visibleCells().isEmpty();
        }));
        // The titles come in tab bar order, and the whole list is compared, so 通讯录 or 我 loading
        // along with 消息 fails here.
        QCOMPARE(loadedTabTitles(tabs), QStringList({"主页", "消息"}));
        ui.screenshot(QStringLiteral("tabs_messages_first_shown"));

        QVERIFY(LoginDriver::tapTab(window, QStringLiteral("通讯录")));
        auto* contacts = qobject_cast<BaseTableViewController*>(tabRoot(tabs, 2));
        QVERIFY(contacts);
        const auto friends = WholeUserInfoService::getInstance().curUserFriendDict();
        QVERIFY(friends && !friends->isEmpty());
        // The name expected for a friend is the remark in friendsDesc, or the nick name when the
        // remark is missing or empty. With remark "" and nick name "A" the list gets "A".
        QStringList names;
        for (const auto& f : *friends)
            if (f) names << (f->friendsDesc.value_or(QString()).isEmpty() ? f->userNickName.value_or(QString())
                                                                           : *f->friendsDesc);
        // One name on the screen is enough, because a long list need not show every friend at
        // once.
        QVERIFY2(TestSupport::waitFor([&] {
                     for (const QString& name : names)
                         if (ui.hasText(name)) return true;
                     return false;
                 }),
                 qPrintable(names.join(QLatin1Char('|'))));

        QVERIFY(LoginDriver::tapTab(window, QStringLiteral("我")));
        QVERIFY(qobject_cast<MeViewController*>(tabRoot(tabs, 3)));
        QVERIFY(ui.waitForText(QStringLiteral("常见问题")));
        QCOMPARE(loadedTabTitles(tabs), QStringList({"主页", "消息", "通讯录", "我"}));
    }

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        QString error;
        QVERIFY2(demo.launchApp(QStringLiteral(SA_DEVSERVER_FIXTURES), &error), qPrintable(error));
    }

    void cleanupTestCase()
    {
        // The client and the configuration are singletons that outlive the test object, so the
        // connection is closed and the settings put back while the demo server and relay still
        // exist.
        IMKit::getInstance().client().disconnect();
        AppConfig::instance().resetToDefaults();
    }

    void onlyTheShownTabLoads()
    {
        auto window = LoginDriver::appWindow();
        QString why;
        QVERIFY2(LoginDriver::logIn(window.get(), kTabsSchool, QStringLiteral("2023010101"), DemoAccounts::password(), &why),
                 qPrintable(why));
        MainTabBarViewController* tabs = tabsShownIn(window.get());
        QVERIFY(tabs);
        QVERIFY(qobject_cast<HomeViewController*>(tabRoot(tabs, 0)));
        QVERIFY(TestSupport::waitFor([&] { return ScreenDriver(window.get()).hasText(QStringLiteral("校园服务")); }));
        QCOMPARE(loadedTabTitles(tabs), QStringList({"主页"}));

        // A notice comes while 消息 was never shown: its badge counts it.
        QVERIFY(TestSupport::waitFor([this] { return demo.relay.isOnline(DemoAccounts::kStudent); }, 15000));
        // An empty badge reads as 0 through toInt, so the test works whether or not something was
        // unread before. The value is taken before the notice is sent; taken later, it could
        // already include it.
        const int before = tabs->messagesBadge().toInt();
        QVERIFY2(DemoNotices::send(demo.relay, QStringLiteral("QV:JoinGroupRequestResultMsg"), DemoAccounts::kStudent, &why),
                 qPrintable(why));
        QVERIFY(TestSupport::waitFor([tabs, before] { return tabs->messagesBadge().toInt() > before; }));
        // Kept as text, since the restarted tab bar must show exactly the same badge.
        const QString badge = tabs->messagesBadge();
        QCOMPARE(loadedTabTitles(tabs), QStringList({"主页"}));

        // Started again on the stored session: the badge is there as the tab bar comes.
        window.reset();
        window = LoginDriver::appWindow();
        QVERIFY(TestSupport::waitFor([&] { return LoginDriver::onTabs(window.get()); }, 20000));
        // Fetched again because the earlier pointer belonged to the window that was just released.
        tabs = tabsShownIn(window.get());
        QVERIFY(tabs);
        // Compared without waiting: a badge that arrived only after a later load would fail here.
        QCOMPARE(tabs->messagesBadge(), badge);
        QCOMPARE(loadedTabTitles(tabs), QStringList({"主页"}));
        ScreenDriver(window.get()).screenshot(QStringLiteral("tabs_at_start_up"));
        // Kept as the last step, since a failed check inside the helper returns from the helper
        // only and the lines after this call would still run.
        tapThroughTabs(window.get(), tabs);
    }
};

SA_TEST_MAIN(TstTabsOnFirstShow)
#include "tst_tabs_on_first_show.moc"
