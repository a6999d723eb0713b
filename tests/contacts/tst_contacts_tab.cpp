// The contacts tab: the index as a pure function of the friends, and the tab driven as a user
// would inside the main tab bar against the development server (the demo student's friends):
// sections and section index, the "备注" swipe with its editor, a store change rebuilding the
// index from another thread, and the screens the fixed rows, the add button and the search bar
// open.
#include "ContactsDemoSession.h"

#include "contacts/FriendInfoViewController.h"
#include "contacts/FriendTableViewController.h"
#include "contacts/GroupTableViewController.h"
#include "contacts/SearchFriendViewController.h"
#include "contacts/SearchPersonResultWithBarController.h"
#include "foundation/ui/editors/TextEditViewController.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBarController.h"

#include <thread>

namespace {
const QString kUpdateDesc = QStringLiteral("velmora-webapp/app/service/imUserFriendsService/updateFriendsDesc");

FriendInfoPtr friendOf(qint64 id, const QString& nick, std::optional<QString> remark = std::nullopt)
{
    auto f = std::make_shared<FriendUserInfoBO>();
    f->userId = id;
    f->userNickName = nick;
    f->friendsDesc = std::move(remark);
    return f;
}

QStringList namesIn(const QList<FriendInfoPtr>& list)
{
    QStringList names;
    for (const FriendInfoPtr& f : list) names << FriendTableViewController::shownName(*f);
    return names;
}
} // namespace

class TstContactsTab : public QObject {
    Q_OBJECT
    ContactsDemoSession demo;

    FriendTableViewController* tab() const
    {
        UINavigationController* nav = demo.contactsNav();
        return nav ? qobject_cast<FriendTableViewController*>(nav->viewControllers().value(0)) : nullptr;
    }
    UITableView* table() const { return tab() ? tab()->tableView() : nullptr; }
    // The section of the index that lists the friend shown under `name` ("" when none).
    QString sectionOf(const QString& name) const
    {
        const auto& sections = tab()->friendSectionDict();
        for (auto it = sections.begin(); it != sections.end(); ++it) {
            if (namesIn(*it).contains(name)) return it.key();
        }
        return QString();
    }
    // Scrolls the table until a row shows `text`, and returns its cell.
    QWidget* rowShowing(ScreenDriver& ui, const QString& text)
    {
        for (int i = 0; i < 12; ++i) {
            if (QWidget* cell = ui.findCell(text)) return cell;
            ui.scrollUp(table(), 150);
        }
        return nullptr;
    }

private slots:
    void initTestCase() { QVERIFY(demo.start()); }
    void init() { QVERIFY(demo.resetWorld()); }
    void cleanup() { demo.closeWindow(); }

    // ---- the index as a pure function ----

    // One friend: the section its shown name files it under.
    void sectionOfOneFriend_data()
    {
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("remark");   // null: no remark at all
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("shown");
        QTest::newRow("chinese") << "张三" << QString() << "Z" << "张三";
        QTest::newRow("latin lower case") << "alice" << QString() << "A" << "alice";
        QTest::newRow("accented capital") << "Émile" << QString() << "E" << "Émile";
        QTest::newRow("accented lower case") << "ölaf" << QString() << "O" << "ölaf";
        QTest::newRow("digit first") << "3号床" << QString() << "#" << "3号床";
        QTest::newRow("emoji first") << "😀快乐" << QString() << "#" << "😀快乐";
        QTest::newRow("punctuation first") << "_bob" << QString() << "#" << "_bob";
        QTest::newRow("empty nick") << "" << QString() << "#" << "";
        QTest::newRow("remark wins") << "alice" << "王导" << "W" << "王导";
        QTest::newRow("empty remark is none") << "张三" << "" << "Z" << "张三";
    }
    void sectionOfOneFriend()
    {
        QFETCH(QString, nick);
        QFETCH(QString, remark);
        QFETCH(QString, section);
        QFETCH(QString, shown);
        const FriendInfoPtr f = friendOf(7, nick, remark.isNull() ? std::nullopt : std::optional<QString>(remark));
        QStringList index;
        FriendTableViewController::SectionDict sections;
        FriendTableViewController::buildIndex({{7, f}}, index, sections);
        QCOMPARE(index, (QStringList{QString(), section}));
        QCOMPARE(sections.keys(), QStringList{section});
        QCOMPARE(sections.value(section).value(0).get(), f.get());   // the store's object, not a copy
        QCOMPARE(FriendTableViewController::shownName(*f), shown);
    }

    // The fixed section first, "#" before "A", letters in order; inside a section the map's order.
    void sectionOrder()
    {
        QStringList index;
        FriendTableViewController::SectionDict sections;
        FriendTableViewController::buildIndex({{1, friendOf(1, QStringLiteral("张三"))},
                                               {2, friendOf(2, QStringLiteral("zoe"))},
                                               {3, friendOf(3, QStringLiteral("9号"))},
                                               {4, friendOf(4, QStringLiteral("Anna"))},
                                               {5, friendOf(5, QStringLiteral("阿强"))},
                                               {6, friendOf(6, QStringLiteral("Émile"))},
                                               {7, friendOf(7, QStringLiteral("艾米"))}},
                                              index, sections);
        QCOMPARE(index, (QStringList{QString(), "#", "A", "E", "Z"}));
        QCOMPARE(namesIn(sections.value("A")), (QStringList{"Anna", "阿强", "艾米"}));
        QCOMPARE(namesIn(sections.value("Z")), (QStringList{"张三", "zoe"}));
        FriendTableViewController::buildIndex({}, index, sections);
        QCOMPARE(index, QStringList{QString()});
        QVERIFY(sections.isEmpty());
    }

    // ---- the tab ----

    // The tab bar's start-up loads only the shown tab's screen; the friends' index (the pinyin
    // of every friend) waits until the contacts tab first appears, and a change before that
    // builds nothing.
    void indexWaitsForTheTabToAppear()
    {
        demo.closeWindow();
        demo.window = std::make_unique<UIWindow>();
        demo.tabs = new MainTabBarViewController();
        demo.window->setRootViewController(demo.tabs);
        demo.window->makeKeyAndVisible();
        QVERIFY(tab());
        QVERIFY(!tab()->isViewLoaded());
        NotificationCenter::defaultCenter().postNotificationName(UserInfoNotifications::kUpdateUserInfo);
        QCoreApplication::sendPostedEvents();
        QVERIFY(tab()->indexCharArray().isEmpty());
        demo.tabs->setSelectedIndex(2);
        QCOMPARE(tab()->indexCharArray(), (QStringList{QString(), "#", "A", "B", "E", "W", "Z"}));
    }

    // The demo student's friends indexed under their shown names; the index jumps to a section.
    void tabShowsTheFriendsIndexed()
    {
        ScreenDriver ui = demo.openTabs();
        QVERIFY(ui.waitForText(QStringLiteral("新的朋友")));
        QVERIFY(ui.hasText(QStringLiteral("我的群组")));
        QVERIFY(ui.hasText(QStringLiteral("通讯录")));
        const QStringList expected{QString(), "#", "A", "B", "E", "W", "Z"};
        QCOMPARE(tab()->indexCharArray(), expected);
        QCOMPARE(table()->sectionIndexTitles(), expected);
        QCOMPARE(table()->numberOfSections(), 7);
        QCOMPARE(table()->numberOfRowsInSection(0), 2);
        // Filed and shown under the remark when there is one.
        QCOMPARE(sectionOf(QStringLiteral("表姐")), QStringLiteral("B"));
        QCOMPARE(sectionOf(QStringLiteral("王芳（高数）")), QStringLiteral("W"));
        QCOMPARE(sectionOf(QStringLiteral("阿伟")), QStringLiteral("A"));   // empty remark: the nick name
        QCOMPARE(sectionOf(QStringLiteral("3号床老周")), QStringLiteral("#"));
        QVERIFY(ui.hasText(QStringLiteral("表姐")));
        QVERIFY(!ui.hasText(QStringLiteral("林木")));
        QCOMPARE(table()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)).height(), 48.0);
        QCOMPARE(table()->rectForHeaderInSection(0).height(), 0.0);
        QCOMPARE(table()->rectForHeaderInSection(1).height(), 375 * 0.06);
        ui.screenshot(QStringLiteral("contacts_tab"));

        // A finger on "W" of the index brings that section to the top.
        QWidget* strip = table()->sectionIndexView();
        QVERIFY(strip && strip->isVisible());
        const int entries = int(expected.size());
        const int entryHeight = 15;
        const int top = (strip->height() - entries * entryHeight) / 2;
        QVERIFY(ui.tap(strip, QPoint(strip->width() / 2, top + 5 * entryHeight + entryHeight / 2)));
        const double wTop = table()->rectForHeaderInSection(5).top();
        QVERIFY(TestSupport::waitFor([&] { return qAbs(table()->contentOffset().y() - qMin(wTop, table()->maxContentOffset().y())) < 1; }));
        QVERIFY(ui.hasText(QStringLiteral("王芳（高数）")));
        ui.screenshot(QStringLiteral("contacts_tab_index_w"));
    }

    // "备注" from a swipe: the editor opens empty; "完成" saves what was typed (an empty text
    // clears the remark) and the friend moves to the section of its new shown name.
    void remarkBySwipe_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("section");
        QTest::newRow("set") << "alice" << "小艾" << "小艾" << "X";
        QTest::newRow("cleared") << "表姐" << "" << "林木" << "L";
    }
    void remarkBySwipe()
    {
        QFETCH(QString, row);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, section);
        ScreenDriver ui = demo.openTabs();
        QVERIFY(ui.waitForText(QStringLiteral("新的朋友")));
        QWidget* cell = rowShowing(ui, row);
        QVERIFY(cell);
        ui.swipeLeft(cell);
        QVERIFY(ui.waitForText(QStringLiteral("备注")));
        QVERIFY(!ui.hasText(QStringLiteral("删除")));
        QCOMPARE(table()->rowActionButtons().size(), 1);
        ui.screenshot(QStringLiteral("contacts_tab_swipe"));
        QVERIFY(ui.tapText(QStringLiteral("备注")));
        UINavigationController* nav = demo.contactsNav();
        QVERIFY(TestSupport::waitFor([&] { return demo.topOf<TextEditViewController>(nav) != nullptr; }));
        auto* editor = demo.topOf<TextEditViewController>(nav);
        QCOMPARE(editor->title(), QStringLiteral("备注"));
        QCOMPARE(editor->editTextField()->text(), QString());   // never the current remark
        QCOMPARE(editor->editTextField()->placeholderText(), QStringLiteral("请输入备注"));
        QCOMPARE(editor->inputMaxLength() <= 0 ? 10 : editor->inputMaxLength(), 10);
        QVERIFY(editor->hidesBottomBarWhenPushed());
        ui.typeInto(editor->editTextField(), typed);
        QVERIFY(ui.tapText(QStringLiteral("完成")));
        QVERIFY(ui.waitForText(QStringLiteral("修改备注成功")));
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1 && !nav->isInTransition(); }));
        const auto sent = demo.server.lastRequest(kUpdateDesc);
        QVERIFY(sent);
        QCOMPARE(sent->params.value("friendsDesc").toString(), typed);
        QCOMPARE(sectionOf(shown), section);
        QVERIFY(tab()->indexCharArray().contains(section));
        QVERIFY(rowShowing(ui, shown));
        QVERIFY(!tabsBarHidden());
    }

    // A refused remark: the failure toast with the server's text, the editor stays with the
    // text, the list and the store keep the old remark.
    void remarkRefused()
    {
        demo.server.setHandler(kUpdateDesc, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("备注含有敏感词")); });
        ScreenDriver ui = demo.openTabs();
        QVERIFY(ui.waitForText(QStringLiteral("新的朋友")));
        ui.swipeLeft(rowShowing(ui, QStringLiteral("表姐")));
        QVERIFY(ui.waitForText(QStringLiteral("备注")));
        QVERIFY(ui.tapText(QStringLiteral("备注")));
        UINavigationController* nav = demo.contactsNav();
        QVERIFY(TestSupport::waitFor([&] { return demo.topOf<TextEditViewController>(nav) != nullptr; }));
        auto* editor = demo.topOf<TextEditViewController>(nav);
        ui.typeInto(editor->editTextField(), QStringLiteral("林同学"));
        QVERIFY(ui.tapText(QStringLiteral("完成")));
        QVERIFY(ui.waitForText(QStringLiteral("备注含有敏感词")));
        ui.screenshot(QStringLiteral("contacts_tab_remark_refused"));
        QVERIFY(ui.waitForTextGone(QStringLiteral("备注含有敏感词")));
        QCOMPARE(demo.topOf<TextEditViewController>(nav), editor);
        QCOMPARE(editor->editTextField()->text(), QStringLiteral("林同学"));
        QCOMPARE(sectionOf(QStringLiteral("表姐")), QStringLiteral("B"));
        QCOMPARE(demo.svc().curUserFriendDict()->value(10015)->friendsDesc, std::optional<QString>(QStringLiteral("表姐")));
    }

    // The fixed rows offer no swipe action.
    void fixedRowsHaveNoSwipe()
    {
        ScreenDriver ui = demo.openTabs();
        QVERIFY(ui.waitForText(QStringLiteral("新的朋友")));
        ui.swipeLeft(ui.findCell(QStringLiteral("我的群组")));
        QVERIFY(TestSupport::settle());
        QVERIFY(table()->rowActionButtons().isEmpty());
        QVERIFY(!ui.hasText(QStringLiteral("备注")));
    }

    // A store change posted on another thread rebuilds the index on the GUI thread.
    void storeChangeRebuildsTheIndex()
    {
        ScreenDriver ui = demo.openTabs();
        QVERIFY(ui.waitForText(QStringLiteral("新的朋友")));
        auto friends = *demo.svc().curUserFriendDict();
        friends.insert(10099, friendOf(10099, QStringLiteral("quinn")));
        friends.remove(10033);   // "3号床老周", the only one under "#"
        demo.svc().setCurUserFriendDict(friends);
        QVERIFY(!tab()->indexCharArray().contains("Q"));   // not before the notice
        std::thread poster([] {
            NotificationCenter::defaultCenter().postNotificationName(UserInfoNotifications::kAddUserInfo, QVariant());
        });
        poster.join();
        QVERIFY(TestSupport::waitFor([&] { return tab()->indexCharArray().contains("Q"); }));
        QCOMPARE(tab()->indexCharArray(), (QStringList{QString(), "A", "B", "E", "Q", "W", "Z"}));
        QCOMPARE(table()->sectionIndexTitles(), tab()->indexCharArray());
        QVERIFY(rowShowing(ui, QStringLiteral("quinn")));
    }

    // "新的朋友" and the add button open the find screen on its people tab, "我的群组" the
    // group list, a friend the friend screen; each without the tab bar, which comes back on return.
    void fixedRowsAndFriendsOpenTheirScreens_data()
    {
        QTest::addColumn<QString>("tap");
        QTest::addColumn<QString>("screen");
        QTest::newRow("new friends") << "新的朋友" << "SearchFriendViewController";
        QTest::newRow("add button") << "" << "SearchFriendViewController";
        QTest::newRow("my groups") << "我的群组" << "GroupTableViewController";
        QTest::newRow("a friend") << "王芳（高数）" << "FriendInfoViewController";
    }
    void fixedRowsAndFriendsOpenTheirScreens()
    {
        QFETCH(QString, tap);
        QFETCH(QString, screen);
        ScreenDriver ui = demo.openTabs();
        QVERIFY(ui.waitForText(QStringLiteral("新的朋友")));
        UINavigationController* nav = demo.contactsNav();
        if (tap.isEmpty()) {
            tab()->navigationItem()->rightBarButtonItem()->trigger();
        } else {
            QVERIFY(ui.tap(rowShowing(ui, tap)));
        }
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 2 && !nav->isInTransition(); }));
        UIViewController* top = nav->topViewController();
        QCOMPARE(QString::fromLatin1(top->metaObject()->className()), screen);
        QVERIFY(tabsBarHidden());
        if (auto* find = qobject_cast<SearchFriendViewController*>(top)) QVERIFY(!find->firstShowGroup());
        if (auto* friendScreen = qobject_cast<FriendInfoViewController*>(top)) {
            QCOMPARE(friendScreen->friendUserInfoObject().get(), demo.svc().curUserFriendDict()->value(20001).get());
        }
        nav->popViewControllerAnimated(false);
        QVERIFY(demo.settled());
        QVERIFY(!tabsBarHidden());
        QVERIFY(!table()->indexPathForSelectedRow());
    }

    // The search bar never takes input: a tap hides the navigation bar and opens the person
    // search; its "取消" shows the bar again and comes back.
    void searchBarOpensThePersonSearch()
    {
        ScreenDriver ui = demo.openTabs();
        QVERIFY(ui.waitForText(QStringLiteral("新的朋友")));
        UINavigationController* nav = demo.contactsNav();
        UISearchBar* bar = tab()->searchBar();
        QCOMPARE(bar->placeholder(), QStringLiteral("搜索"));
        QVERIFY(ui.tap(bar));
        QVERIFY(TestSupport::waitFor([&] { return demo.topOf<SearchPersonResultWithBarController>(nav) != nullptr; }));
        QVERIFY(nav->isNavigationBarHidden());
        QVERIFY(!bar->isFirstResponder());
        auto* search = demo.topOf<SearchPersonResultWithBarController>(nav);
        QCOMPARE(search->searchBar()->placeholder(), QStringLiteral("请输入搜索好友ID"));
        ui.screenshot(QStringLiteral("contacts_person_search"));
        QVERIFY(ui.tapText(QStringLiteral("取消")));
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1 && !nav->isInTransition(); }));
        QVERIFY(!nav->isNavigationBarHidden());
        QVERIFY(ui.waitForText(QStringLiteral("通讯录")));
    }

private:
    bool tabsBarHidden() const
    {
        return demo.tabs && demo.tabs->isTabBarHidden();
    }
};

SA_TEST_MAIN(TstContactsTab)
#include "tst_contacts_tab.moc"
