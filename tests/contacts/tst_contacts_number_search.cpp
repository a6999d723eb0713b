// The searches by number: a person's number and its pages, and a group's number.
#include "ContactsSearchFixture.h"

class TstContactsNumberSearch : public ContactsSearchFixture {
    Q_OBJECT

private:
    // The search field of a number search: types `text` and presses the keyboard's search key.
    static void searchFor(ScreenDriver& ui, UISearchBar* bar, const QString& text)
    {
        bar->textField()->clear();
        ui.typeInto(bar->textField(), text);
        QTest::keyClick(bar->textField(), Qt::Key_Return);
    }

private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // The number search from the contacts tab: a friend, a stranger, the user, nothing, a failure.
    void personNumberSearch()
    {
        ScreenDriver ui = demo.openTabs();
        QVERIFY(ui.waitForText(QStringLiteral("新的朋友")));
        QVERIFY(ui.tap(qobject_cast<FriendTableViewController*>(nav()->topViewController())->searchBar()));
        auto* search = waitTop<SearchPersonResultWithBarController>();
        QVERIFY(search);
        QVERIFY(nav()->isNavigationBarHidden());
        QCOMPARE(search->searchBar()->placeholder(), QStringLiteral("请输入搜索好友ID"));
        QVERIFY(search->searchBar()->isFirstResponder());
        QCOMPARE(search->curPageNo(), 0);

        // A friend: the friend screen with the session's own friend object.
        searchFor(ui, search->searchBar(), QStringLiteral("20001号"));
        QVERIFY(ui.waitForText(QStringLiteral("(20001)")));
        QCOMPARE(compact(queryOf(*demo.server.lastRequest(kPersonPage))), QStringLiteral(R"({"userId":20001})"));
        QCOMPARE(demo.server.lastRequest(kPersonPage)->params.value("pageSize").toInt(), 8);
        QCOMPARE(search->curPageNo(), 1);
        QVERIFY(!search->hasMore());
        ui.screenshot(QStringLiteral("contacts_number_search_friend"));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("(20001)"))));
        auto* friendScreen = waitTop<FriendInfoViewController>();
        QVERIFY(friendScreen);
        QCOMPARE(friendScreen->friendUserInfoObject().get(), demo.svc().curUserFriendDict()->value(20001).get());
        QVERIFY(!nav()->isNavigationBarHidden());
        tapBack(friendScreen);
        QVERIFY(waitTop<SearchPersonResultWithBarController>() == search);
        QVERIFY(nav()->isNavigationBarHidden());
        QVERIFY(search->searchBar()->isFirstResponder());
        QCOMPARE(search->searchResult().size(), 1);

        // A stranger: the old rows go at the start.
        searchFor(ui, search->searchBar(), QString::number(ContactsGroupWorld::kFirstSearchPersonId + 5));
        QVERIFY(ui.waitForText(QStringLiteral("宇航同学")));
        QVERIFY(!ui.hasText(QStringLiteral("(20001)")));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("宇航同学"))));
        auto* stranger = waitTop<StrangerViewController>();
        QVERIFY(stranger);
        tapBack(stranger);
        QVERIFY(waitTop<SearchPersonResultWithBarController>() == search);

        // The user: the own profile, not a stranger screen offering a request to oneself.
        searchFor(ui, search->searchBar(), QStringLiteral("10001"));
        QVERIFY(ui.waitForText(QStringLiteral("(10001)")));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("(10001)"))));
        QVERIFY(TestSupport::waitFor([&] {
            return nav()->topViewController() != search && !nav()->isInTransition();
        }));
        QCOMPARE(QString::fromLatin1(nav()->topViewController()->metaObject()->className()), QStringLiteral("SocialInfoController"));
        tapBack(nav()->topViewController());
        QVERIFY(waitTop<SearchPersonResultWithBarController>() == search);

        // Letters only: number 0, nothing found, the list empty.
        searchFor(ui, search->searchBar(), QStringLiteral("abc"));
        QVERIFY(ui.waitForText(SearchQueries::kNothingFound));
        QCOMPARE(compact(queryOf(*demo.server.lastRequest(kPersonPage))), QStringLiteral(R"({"userId":0})"));
        QVERIFY(search->searchResult().isEmpty());
        QCOMPARE(search->tableView()->numberOfRowsInSection(0), 0);

        // A failure: the message, an empty list, no further page.
        searchFor(ui, search->searchBar(), QStringLiteral("10001"));
        QVERIFY(TestSupport::waitFor([&] { return search->searchResult().size() == 1; }));
        demo.server.setHandler(kPersonPage, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("查询过于频繁")); });
        searchFor(ui, search->searchBar(), QStringLiteral("10002"));
        QVERIFY(ui.waitForText(QStringLiteral("查询过于频繁")));
        ui.screenshot(QStringLiteral("contacts_number_search_failed"));
        QVERIFY(search->searchResult().isEmpty());
        QVERIFY(!search->hasMore());
        const int asked = demo.server.requestCount(kPersonPage);
        ui.scrollUp(search->tableView(), 300);
        QVERIFY(TestSupport::settle());
        QCOMPARE(demo.server.requestCount(kPersonPage), asked);
        QVERIFY(ui.waitForTextGone(QStringLiteral("查询过于频繁")));

        // "取消": the navigation bar comes back with the contacts tab.
        QVERIFY(ui.tap(search->searchBar()->cancelButton()));
        QVERIFY(TestSupport::waitFor([&] { return nav()->viewControllers().size() == 1 && !nav()->isInTransition(); }));
        QVERIFY(!nav()->isNavigationBarHidden());
    }

    // Pages of 8: a full page lets a drag past the end ask for the next page of the same number.
    void personNumberPages()
    {
        // Every user id 10001 answers with the users of a long list, to page through.
        demo.server.setHandler(kPersonPage, [](const DevRequest& r) {
            const qint64 pageNo = r.params.value("pageNo").toInteger();
            QJsonArray rows;
            const int count = pageNo == 1 ? 8 : 3;
            for (int i = 0; i < count; ++i) {
                rows.append(QJsonObject{{"userId", 10101 + (pageNo - 1) * 8 + i}, {"userNickName", QStringLiteral("同名%1").arg(i)}});
            }
            return DevReply::success(QJsonObject{{"userPage", QJsonObject{{"pageNo", pageNo}, {"pageSize", 8}, {"total", 11}, {"rows", rows}}}});
        });
        ScreenDriver ui = demo.openTabs();
        QVERIFY(openFind(ui));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("请输入搜索ID"))));
        auto* search = waitTop<SearchPersonResultWithBarController>();
        QVERIFY(search);
        QVERIFY(nav()->isNavigationBarHidden());
        searchFor(ui, search->searchBar(), QStringLiteral("10001"));
        QVERIFY(TestSupport::waitFor([&] { return search->searchResult().size() == 8; }));
        QVERIFY(search->hasMore());
        search->searchBar()->textField()->setText(QStringLiteral("777"));   // typed, not searched
        ui.scrollUp(search->tableView(), 900);
        QVERIFY(TestSupport::waitFor([&] { return search->searchResult().size() == 11; }));
        const auto second = demo.server.lastRequest(kPersonPage);
        QCOMPARE(second->params.value("pageNo").toInt(), 2);
        QCOMPARE(compact(queryOf(*second)), QStringLiteral(R"({"userId":10001})"));
        QCOMPARE(search->curPageNo(), 2);
        QVERIFY(!search->hasMore());
        ui.screenshot(QStringLiteral("contacts_number_search_pages"));
        // Cancel from the find screen: back to it, with its bar.
        QVERIFY(ui.tap(search->searchBar()->cancelButton()));
        QVERIFY(waitTop<SearchFriendViewController>());
        QVERIFY(!nav()->isNavigationBarHidden());
    }

    // The group number search from the group list: a group opened with "返回" back to the search,
    // nothing found, a failure alert, and "取消" back to the list.
    void groupNumberSearch()
    {
        ScreenDriver ui = demo.openTabs();
        QVERIFY(ui.waitForText(QStringLiteral("我的群组")));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("我的群组"))));
        auto* groups = waitTop<GroupTableViewController>();
        QVERIFY(groups);
        QVERIFY(ui.tap(groups->searchBar()));
        auto* search = waitTop<SearchGroupResultWithBarViewController>();
        QVERIFY(search);
        QVERIFY(nav()->isNavigationBarHidden());
        QCOMPARE(search->searchBar()->placeholder(), QStringLiteral("请输入搜索群号"));
        QVERIFY(search->searchBar()->isFirstResponder());
        QVERIFY(search->searchResult().isEmpty());

        searchFor(ui, search->searchBar(), QStringLiteral("3005"));
        QVERIFY(ui.waitForText(QStringLiteral("摄影爱好者协会")));
        QCOMPARE(compact(queryOf(*demo.server.lastRequest(kGroupPage))), QStringLiteral(R"({"groupId":3005})"));
        QCOMPARE(search->searchGroupId(), 3005);
        ui.screenshot(QStringLiteral("contacts_group_number_search"));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("摄影爱好者协会"))));
        QVERIFY(TestSupport::waitFor([&] { return nav()->topViewController() != search && !nav()->isInTransition(); }));
        UIViewController* groupScreen = nav()->topViewController();
        QCOMPARE(QString::fromLatin1(groupScreen->metaObject()->className()), QStringLiteral("StrangeGroupInfoController"));
        QVERIFY(!nav()->isNavigationBarHidden());
        tapBack(groupScreen);
        QVERIFY(waitTop<SearchGroupResultWithBarViewController>() == search);
        QVERIFY(nav()->isNavigationBarHidden());
        QCOMPARE(search->searchResult().size(), 1);

        // Nothing found: the old rows go, the toast says so.
        searchFor(ui, search->searchBar(), QStringLiteral("99999"));
        QVERIFY(ui.waitForText(SearchQueries::kNothingFound));
        QCOMPARE(search->tableView()->numberOfRowsInSection(0), 0);

        // A failure: the alert "提示" with the message, the list empty.
        searchFor(ui, search->searchBar(), QStringLiteral("3005"));
        QVERIFY(TestSupport::waitFor([&] { return search->searchResult().size() == 1; }));
        demo.server.setHandler(kGroupPage, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("群号不存在")); });
        searchFor(ui, search->searchBar(), QStringLiteral("12ab"));
        QVERIFY(ui.waitForText(QStringLiteral("群号不存在")));
        QVERIFY(ui.hasText(QStringLiteral("提示")));
        QCOMPARE(compact(queryOf(*demo.server.lastRequest(kGroupPage))), QStringLiteral(R"({"groupId":12})"));
        QCOMPARE(search->tableView()->numberOfRowsInSection(0), 0);
        ui.screenshot(QStringLiteral("contacts_group_number_failed"));
        QVERIFY(ui.tapText(QStringLiteral("确定")));

        QVERIFY(ui.tap(search->searchBar()->cancelButton()));
        QVERIFY(waitTop<GroupTableViewController>() == groups);
        QVERIFY(!nav()->isNavigationBarHidden());
    }
};

SA_TEST_MAIN(TstContactsNumberSearch)
#include "tst_contacts_number_search.moc"
