// The groups' search by category.
#include "ContactsSearchFixture.h"

class TstContactsCategorySearch : public ContactsSearchFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // A category tile: page 1 of its type, the list "查找结果" to its second page, and the
    // router's screens for a group of the user's and one the user is not in.
    void categorySearch()
    {
        ScreenDriver ui = demo.openTabs();
        SearchFriendViewController* find = openFind(ui);
        QVERIFY(find);
        QVERIFY(ui.tap(find->searchGroupBtn()));
        QVERIFY(ui.waitForText(QStringLiteral("热门分类")));

        // A type without groups: the toast, and the screen stays.
        QVERIFY(ui.tap(find->searchGroupView()->tileForType(12)));
        QVERIFY(ui.waitForText(SearchQueries::kNothingFound));
        QCOMPARE(compact(queryOf(*demo.server.lastRequest(kGroupPage))), QStringLiteral(R"({"groupType":12})"));
        QVERIFY(demo.topOf<SearchFriendViewController>(nav()) == find);
        QVERIFY(ui.waitForTextGone(SearchQueries::kNothingFound));

        QVERIFY(ui.tap(find->searchGroupView()->tileForType(3)));
        auto* list = waitTop<SearchGroupResultController>();
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("查找结果"));
        const auto first = demo.server.lastRequest(kGroupPage);
        QCOMPARE(compact(queryOf(*first)), QStringLiteral(R"({"groupType":3})"));
        QCOMPARE(first->params.value("pageNo").toInt(), 1);
        QCOMPARE(first->params.value("pageSize").toInt(), 10);
        QCOMPARE(list->searchResult().size(), 10);
        QCOMPARE(list->curPageNo(), 1);
        QVERIFY(ui.waitForText(QStringLiteral("摄影爱好者协会")));
        QVERIFY(ui.hasText(QStringLiteral("(3005)")));
        QVERIFY(ui.hasText(QStringLiteral("院级社团")));
        ui.screenshot(QStringLiteral("contacts_category_results"));

        // A group the user is not in: the stranger's group screen.
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("摄影爱好者协会"))));
        QVERIFY(TestSupport::waitFor([&] { return nav()->topViewController() != list && !nav()->isInTransition(); }));
        QCOMPARE(QString::fromLatin1(nav()->topViewController()->metaObject()->className()), QStringLiteral("StrangeGroupInfoController"));
        QVERIFY(ui.waitForText(QStringLiteral("申请加群")));
        nav()->popViewControllerAnimated(false);
        QVERIFY(waitTop<SearchGroupResultController>() == list);
        // The user's own group: the owner's screen.
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("编程兴趣小组"))));
        QVERIFY(TestSupport::waitFor([&] { return nav()->topViewController() != list && !nav()->isInTransition(); }));
        QCOMPARE(QString::fromLatin1(nav()->topViewController()->metaObject()->className()), QStringLiteral("MyGroupInfoViewController"));
        nav()->popViewControllerAnimated(false);
        QVERIFY(waitTop<SearchGroupResultController>() == list);

        // The second page; a failed third would be silent, but there is none.
        demo.server.setHandler(kGroupPage, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("群组服务繁忙")); });
        ui.scrollUp(list->tableView(), 1500);
        QVERIFY(TestSupport::waitFor([&] { return demo.server.requestCount(kGroupPage) == 3; }));
        // The server has the request; the list is done with it only once its failure has arrived.
        QVERIFY(TestSupport::waitFor([&] { return !list->pager().loadMoreOnItsWay(); }));
        QVERIFY(TestSupport::settle());
        QVERIFY(!ui.hasText(QStringLiteral("群组服务繁忙")));
        QCOMPARE(list->curPageNo(), 1);
        QVERIFY(list->hasMore());
        ChatServiceRoutes::install(demo.server);
        demo.server.clearRequests();
        ui.scrollUp(list->tableView(), 1500);
        QVERIFY(TestSupport::waitFor([&] { return list->searchResult().size() > 10; }));
        QCOMPARE(demo.server.lastRequest(kGroupPage)->params.value("pageNo").toInt(), 2);
        QCOMPARE(list->curPageNo(), 2);
        QVERIFY(!list->hasMore());
        for (const BaseGroupInfo& group : list->searchResult()) QCOMPARE(group.groupType.value_or(0), 3);
        ui.scrollUp(list->tableView(), 1500);
        QVERIFY(TestSupport::settle());
        QCOMPARE(demo.server.requestCount(kGroupPage), 1);
    }
};

SA_TEST_MAIN(TstContactsCategorySearch)
#include "tst_contacts_category_search.moc"
