// The find screen's tabs and the condition search: to its second page, the home city, an answer
// that waits for its screen, the form without schools or with schools failing under the results,
// and the nickname field.
#include "ContactsSearchFixture.h"

class TstContactsConditionSearch : public ContactsSearchFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // The find screen opens on the people tab from the contacts tab; the tabs switch with the
    // line sliding 0.2 s under the chosen one; from the group list it opens on the groups tab.
    void findScreenTabs()
    {
        ScreenDriver ui = demo.openTabs();
        SearchFriendViewController* find = openFind(ui);
        QVERIFY(find);
        QCOMPARE(find->title(), QStringLiteral("搜索"));
        QVERIFY(find->searchPersonView()->isVisible());
        QVERIFY(!find->searchGroupView()->isVisible());
        QCOMPARE(find->searchPersonBtn()->titleColorForState(), QColor(0x00, 0xbb, 0x9c));
        QCOMPARE(find->tabLine()->geometry().center().x(), 375 / 4);
        QVERIFY(ui.hasText(QStringLiteral("请输入搜索ID")));
        QVERIFY(ui.hasText(QStringLiteral("按条件查找小伙伴")));
        ui.screenshot(QStringLiteral("contacts_find_people"));

        UIAnimation::setEnabled(true);
        QVERIFY(ui.tap(find->searchGroupBtn()));
        auto* slide = find->tabLine()->findChild<QPropertyAnimation*>();
        UIAnimation::setEnabled(false);
        QVERIFY(slide);
        QCOMPARE(slide->duration(), 200);
        QVERIFY(TestSupport::waitFor([&] { return !find->tabLine()->findChild<QPropertyAnimation*>(); }));
        QCOMPARE(find->tabLine()->geometry().center().x(), 375 * 3 / 4);
        QVERIFY(find->searchGroupView()->isVisible());
        QVERIFY(!find->searchPersonView()->isVisible());
        QCOMPARE(find->searchGroupBtn()->titleColorForState(), QColor(0x00, 0xbb, 0x9c));
        QCOMPARE(find->searchPersonBtn()->titleColorForState(), QColor(0x35, 0x35, 0x35));
        QVERIFY(ui.waitForText(QStringLiteral("热门分类")));
        QVERIFY(ui.hasText(QStringLiteral("请输入群组号")));
        QVERIFY(find->searchGroupView()->tileForType(12));
        QVERIFY(TestSupport::settle());
        ui.screenshot(QStringLiteral("contacts_find_groups"));
        QVERIFY(ui.tap(find->searchPersonBtn()));
        QVERIFY(find->searchPersonView()->isVisible());

        // From the group list's "查找群": on the groups tab.
        nav()->popViewControllerAnimated(false);
        QVERIFY(demo.settled());
        auto* search = new SearchFriendViewController();
        search->setFirstShowGroup(true);
        nav()->pushViewController(search, false);
        QVERIFY(waitTop<SearchFriendViewController>() == search);
        QVERIFY(search->searchGroupView()->isVisible());
        QCOMPARE(search->tabLine()->geometry().center().x(), 375 * 3 / 4);
        QCOMPARE(search->searchGroupBtn()->titleColorForState(), QColor(0x00, 0xbb, 0x9c));
    }

    // The condition form: sex, school and the home city, "查找" with only those, the list to its
    // second page, and a stranger found, asked to be a friend.
    void conditionSearchToItsSecondPage()
    {
        ScreenDriver ui = demo.openTabs();
        QVERIFY(openFind(ui));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("按条件查找小伙伴"))));
        auto* form = waitTop<SearchPersonByTypeController>();
        QVERIFY(form);
        QCOMPARE(form->title(), QStringLiteral("分类搜索"));
        QVERIFY(!nav()->isNavigationBarHidden());
        QVERIFY(TestSupport::waitFor([&] { return form->schoolPicker() != nullptr; }));
        QVERIFY(ui.hasText(QStringLiteral("湖北省-武汉市")));   // the user's own home
        QVERIFY(ui.findField(QStringLiteral("请输入搜索昵称")));

        // 性别: 女. 高校: the first school. A tap on a row opens one sheet or closes the open one.
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("性别"))));
        QVERIFY(form->sexPicker()->isPickerViewShow());
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("高校"))));   // only closes the sex sheet
        QVERIFY(!form->sexPicker()->isPickerViewShow());
        QVERIFY(!form->schoolPicker()->isPickerViewShow());
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("性别"))));
        form->sexPicker()->pickerView()->selectRow(2, 0, false);
        ui.screenshot(QStringLiteral("contacts_condition_sex"));
        QVERIFY(ui.tap(form->sexPicker()->doneButton()));
        QCOMPARE(form->searchSex(), 2);
        QVERIFY(!form->sexPicker()->isPickerViewShow());
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("高校"))));
        form->schoolPicker()->pickerView()->selectRow(1, 0, false);
        QVERIFY(ui.tap(form->schoolPicker()->doneButton()));
        QCOMPARE(form->searchSchoolId(), 1001);
        QVERIFY(ui.hasText(QStringLiteral("江城理工大学")));
        QVERIFY(ui.hasText(QStringLiteral("女")));
        ui.screenshot(QStringLiteral("contacts_condition_form"));

        QVERIFY(ui.tap(form->searchButton()));
        auto* list = waitTop<SearchPersonResultController>();
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("查找结果"));
        auto first = demo.server.lastRequest(kPersonPage);
        QVERIFY(first);
        QCOMPARE(compact(queryOf(*first)), QStringLiteral(R"({"distCityCd":"4201","userSchoolId":1001,"userSex":2})"));
        QCOMPARE(first->params.value("pageNo").toInt(), 1);
        QCOMPARE(first->params.value("pageSize").toInt(), 10);
        QCOMPARE(list->searchResult().size(), 10);
        QVERIFY(ui.waitForText(QStringLiteral("(10101)")));
        ui.screenshot(QStringLiteral("contacts_condition_results"));

        // Past the end: page 2 with the rest; then no more pages.
        ui.scrollUp(list->tableView(), 1200);
        QVERIFY(TestSupport::waitFor([&] { return list->searchResult().size() > 10; }));
        QCOMPARE(demo.server.requestCount(kPersonPage), 2);
        QCOMPARE(demo.server.lastRequest(kPersonPage)->params.value("pageNo").toInt(), 2);
        QCOMPARE(compact(queryOf(*demo.server.lastRequest(kPersonPage))), compact(queryOf(*first)));
        QCOMPARE(list->curPageNo(), 2);
        QVERIFY(!list->hasMore());
        for (const BaseUserInfoBO& user : list->searchResult()) {
            QCOMPARE(user.userSex.value_or(0), 2);
            QCOMPARE(user.userSchoolId.value_or(0), 1001);
        }
        ui.scrollUp(list->tableView(), 1200);
        QVERIFY(TestSupport::settle());
        QCOMPARE(demo.server.requestCount(kPersonPage), 2);

        // A stranger found: the stranger screen with "返回", then a friend request.
        QWidget* row = nullptr;
        for (int i = 0; i < 6 && !row; ++i) {
            row = ui.findCell(QStringLiteral("语嫣同学"));
            if (!row) ui.pull(list->tableView(), 200);
        }
        QVERIFY(row);
        QVERIFY(ui.tap(row));
        auto* stranger = waitTop<StrangerViewController>();
        QVERIFY(stranger);
        QCOMPARE(stranger->userInfo().userId.value_or(0), ContactsGroupWorld::kFirstSearchPersonId + 20);
        QVERIFY(!nav()->isNavigationBarHidden());
        QVERIFY(ui.waitForText(QStringLiteral("加好友")));
        ui.screenshot(QStringLiteral("contacts_condition_stranger"));
        QVERIFY(ui.tapText(QStringLiteral("加好友")));
        QVERIFY(TestSupport::waitFor([&] { return demo.server.requestCount(kAddFriend) == 1; }));
        const QJsonObject asked = demo.server.lastRequest(kAddFriend)->params.value("friendsReq").toObject();
        QCOMPARE(asked.value("recvUserId").toInteger(), ContactsGroupWorld::kFirstSearchPersonId + 20);
        QVERIFY(TestSupport::settle());
        tapBack(stranger);
        QVERIFY(waitTop<SearchPersonResultController>() == list);
        QCOMPARE(list->searchResult().size(), 12);
    }

    // The home screen starts from the user's own home each time; "确定" takes a city, "完成"
    // writes it to the form, and the search carries its city.
    void conditionHomeCity()
    {
        ScreenDriver ui = demo.openTabs();
        QVERIFY(openFind(ui));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("按条件查找小伙伴"))));
        auto* form = waitTop<SearchPersonByTypeController>();
        QVERIFY(form);
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("家乡"))));
        SearchPersonHomeController* home = nullptr;
        QVERIFY(TestSupport::waitFor([&] {
            auto* presented = qobject_cast<UINavigationController*>(form->presentedViewController());
            home = presented ? qobject_cast<SearchPersonHomeController*>(presented->topViewController()) : nullptr;
            return home != nullptr;
        }));
        ScreenDriver modal(demo.window.get());
        QVERIFY(modal.waitForText(QStringLiteral("中国")));
        QCOMPARE(home->title(), QStringLiteral("家乡"));
        QVERIFY(modal.tap(modal.findCell(QStringLiteral("省市"))));
        QVERIFY(home->isPickerViewShow());
        // Opened on the user's own home: 湖北省, 武汉市.
        const int wuhanProvince = home->pickerView()->selectedRowInComponent(0);
        QCOMPARE(home->pickerViewTitleForRow(home->pickerView(), wuhanProvince, 0), QStringLiteral("湖北省"));
        QCOMPARE(home->pickerViewTitleForRow(home->pickerView(), home->pickerView()->selectedRowInComponent(1), 1),
                 QStringLiteral("武汉市"));
        ui.screenshot(QStringLiteral("contacts_condition_home"));
        // 湖南省, its first city.
        int hunan = -1;
        for (int i = 0; i < home->pickerViewNumberOfRowsInComponent(home->pickerView(), 0); ++i) {
            if (home->pickerViewTitleForRow(home->pickerView(), i, 0) == QStringLiteral("湖南省")) hunan = i;
        }
        QVERIFY(hunan >= 0);
        home->pickerView()->selectRow(hunan, 0, false);
        home->pickerViewDidSelectRow(home->pickerView(), hunan, 0);
        home->pickerView()->selectRow(0, 1, false);
        QVERIFY(modal.tap(home->pickerWithToolBar()->doneButton()));
        QCOMPARE(home->homeId().value_or(0), 430100);
        QVERIFY(!home->isPickerViewShow());
        home->navigationItem()->rightBarButtonItem()->trigger();
        QVERIFY(TestSupport::waitFor([&] { return !form->presentedViewController(); }));
        QCOMPARE(form->homeId().value_or(0), 430100);
        QVERIFY(ui.waitForText(QStringLiteral("湖南省-长沙市")));

        // Opened again: from the user's own home; "完成" alone puts it back.
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("家乡"))));
        QVERIFY(TestSupport::waitFor([&] {
            auto* presented = qobject_cast<UINavigationController*>(form->presentedViewController());
            home = presented ? qobject_cast<SearchPersonHomeController*>(presented->topViewController()) : nullptr;
            return home != nullptr;
        }));
        QCOMPARE(home->homeId().value_or(0), 420100);
        home->navigationItem()->rightBarButtonItem()->trigger();
        QVERIFY(TestSupport::waitFor([&] { return !form->presentedViewController(); }));
        QCOMPARE(form->homeId().value_or(0), 420100);

        // A nick name that nobody has: "未搜索到任何结果", and the form stays.
        ui.typeInto(form->textField(), QStringLiteral("无此人"));
        QVERIFY(ui.tap(form->searchButton()));
        QVERIFY(ui.waitForText(SearchQueries::kNothingFound));
        ui.screenshot(QStringLiteral("contacts_condition_nothing_found"));
        QCOMPARE(compact(queryOf(*demo.server.lastRequest(kPersonPage))),
                 QStringLiteral(R"({"distCityCd":"4201","userNickName":"无此人"})"));
        QVERIFY(demo.topOf<SearchPersonByTypeController>(nav()) == form);
        QCOMPARE(form->textField()->text(), QStringLiteral("无此人"));
        QVERIFY(ui.waitForTextGone(SearchQueries::kNothingFound));
        // A refused search: its message as a failure toast.
        demo.server.setHandler(kPersonPage, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("搜索服务繁忙")); });
        QVERIFY(ui.tap(form->searchButton()));
        QVERIFY(ui.waitForText(QStringLiteral("搜索服务繁忙")));
        QVERIFY(demo.topOf<SearchPersonByTypeController>(nav()) == form);
    }

    // What a search answers while a page stands over its screen waits for the user to come
    // back: nothing found, or the server's refusal, shows then, never under the page unseen, and
    // what it found opens then, never dropped. The condition form, and a category tile of the
    // find screen.
    void searchAnswerWaitsForItsScreen_data()
    {
        QTest::addColumn<bool>("byCategory");
        QTest::addColumn<QString>("answer");   // "nothing", "refused", "found"
        for (const bool byCategory : {false, true}) {
            const char* search = byCategory ? "category" : "condition";
            QTest::newRow(qPrintable(QStringLiteral("%1, nothing found").arg(search))) << byCategory << "nothing";
            QTest::newRow(qPrintable(QStringLiteral("%1, refused").arg(search))) << byCategory << "refused";
        }
        QTest::newRow("category, found") << true << "found";
    }
    void searchAnswerWaitsForItsScreen()
    {
        QFETCH(bool, byCategory);
        QFETCH(QString, answer);
        const bool refused = answer == QLatin1String("refused");
        const bool found = answer == QLatin1String("found");
        const QString path = byCategory ? kGroupPage : kPersonPage;
        const QString text = refused ? QStringLiteral("搜索服务繁忙") : SearchQueries::kNothingFound;
        auto gate = std::make_shared<DevReplyGate>();
        const DevServer::Handler served = demo.server.handler(path);
        QVERIFY(served);
        demo.server.setHandler(path, [gate, served, refused](const DevRequest& request) {
            DevReply reply = refused ? DevReply::failure(500, QStringLiteral("搜索服务繁忙")) : served(request);
            reply.gate = gate;
            return reply;
        });
        ScreenDriver ui = demo.openTabs();
        SearchFriendViewController* find = openFind(ui);
        QVERIFY(find);
        UIViewController* screen = find;
        const int asked = demo.server.requestCount(path);
        if (byCategory) {
            QVERIFY(ui.tap(find->searchGroupBtn()));
            QVERIFY(ui.waitForText(QStringLiteral("热门分类")));
            // Type 12 has no groups; type 3 has.
            QVERIFY(ui.tap(find->searchGroupView()->tileForType(found ? 3 : 12)));
        } else {
            QVERIFY(ui.tap(ui.findCell(QStringLiteral("按条件查找小伙伴"))));
            auto* form = waitTop<SearchPersonByTypeController>();
            QVERIFY(form);
            QVERIFY(TestSupport::waitFor([&] { return form->schoolPicker() != nullptr; }));
            ui.typeInto(form->textField(), QStringLiteral("无此人"));
            QVERIFY(ui.tap(form->searchButton()));
            screen = form;
        }
        QVERIFY(TestSupport::waitFor([&] { return demo.server.requestCount(path) == asked + 1; }));
        auto* page = new UINavigationController(new UIViewController);
        screen->presentViewController(page, false);
        QVERIFY(TestSupport::waitFor([&] { return screen->presentedViewController() == page; }));
        gate->open();
        QVERIFY(TestSupport::repliesHandled());
        QVERIFY(TestSupport::settle());
        // Nothing played under the page: the screen still holds its spinner, not the text, and
        // nothing was pushed under it.
        for (ProgressHUD* hud : screen->view()->findChildren<ProgressHUD*>())
            QVERIFY(!(hud->isShowing() && hud->labelText() == text));
        QVERIFY(nav()->topViewController() == screen);
        page->dismissViewControllerAnimated(false);
        if (found) {
            auto* list = waitTop<SearchGroupResultController>();
            QVERIFY(list);
            QCOMPARE(list->title(), QStringLiteral("查找结果"));
            QCOMPARE(list->searchResult().size(), 10);
            QVERIFY(ui.waitForText(QStringLiteral("摄影爱好者协会")));
            return;
        }
        QVERIFY(ui.waitForText(text));
        QVERIFY(nav()->topViewController() == screen);
        QVERIFY(ui.waitForTextGone(text));
    }

    // Without the school list the form says so and "确定" closes it.
    void conditionFormWithoutSchools()
    {
        const QString schools = QStringLiteral("velmora-webapp/unauthorized/getSchoolList");
        CommonCacheService::getInstance().clearCache();
        demo.server.setHandler(schools, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("学校服务不可用")); });
        ScreenDriver ui = demo.openTabs();
        QVERIFY(openFind(ui));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("按条件查找小伙伴"))));
        QVERIFY(ui.waitForText(SearchPersonByTypeController::kSchoolListFailed));
        QVERIFY(!ui.hasText(QStringLiteral("学校服务不可用")));
        ui.screenshot(QStringLiteral("contacts_condition_no_schools"));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(waitTop<SearchFriendViewController>());
        CommonCacheService::getInstance().clearCache();
    }

    // The school list failing after a search opened "查找结果": the results stay where they are,
    // and the form says so when the user is back on it; "确定" then closes it.
    void conditionFormSchoolsFailingUnderTheResults()
    {
        const QString schools = QStringLiteral("velmora-webapp/unauthorized/getSchoolList");
        CommonCacheService::getInstance().clearCache();
        demo.server.setHandler(schools, [](const DevRequest&) {
            DevReply reply = DevReply::failure(500, QStringLiteral("学校服务不可用"));
            reply.delayMs = 1500;
            return reply;
        });
        ScreenDriver ui = demo.openTabs();
        QVERIFY(openFind(ui));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("按条件查找小伙伴"))));
        auto* form = waitTop<SearchPersonByTypeController>();
        QVERIFY(form);
        QVERIFY(ui.tap(form->searchButton()));
        QVERIFY(waitTop<SearchPersonResultController>());
        // The failure reaches the form while the results cover it: its alert waits, and nothing
        // closes the results under the user.
        QVERIFY(TestSupport::waitFor([&] { return UIQueueProbe::waitingAlert(form) != nullptr; }));
        QVERIFY(TestSupport::settle());
        QVERIFY(!ui.hasText(SearchPersonByTypeController::kSchoolListFailed));
        auto* results = waitTop<SearchPersonResultController>();
        QVERIFY(results);
        QVERIFY(ui.tap(results->navigationController()->navigationBar()->backButton()));
        QVERIFY(ui.waitForText(SearchPersonByTypeController::kSchoolListFailed));
        QVERIFY(demo.topOf<SearchPersonByTypeController>(nav()) == form);
        ui.screenshot(QStringLiteral("contacts_condition_schools_failed_after_results"));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(waitTop<SearchFriendViewController>());
        CommonCacheService::getInstance().clearCache();
    }

    // The nick name field goes with its form, whether a row held it or not.
    void theNickNameFieldGoesWithTheForm()
    {
        ScreenDriver ui = demo.openTabs();
        QVERIFY(openFind(ui));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("按条件查找小伙伴"))));
        auto* form = waitTop<SearchPersonByTypeController>();
        QVERIFY(form);
        QVERIFY(ui.findField(QStringLiteral("请输入搜索昵称")));
        QPointer<UITextField> field(form->textField());
        QVERIFY(field);
        // The form keeps the bar's own back button (tapped once the form has slid in).
        QVERIFY(TestSupport::waitFor([&] { return !form->navigationController()->isInTransition(); }));
        QVERIFY(ui.tap(form->navigationController()->navigationBar()->backButton()));
        QVERIFY(waitTop<SearchFriendViewController>());
        QVERIFY(TestSupport::waitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return field.isNull();
        }));
    }
};

SA_TEST_MAIN(TstContactsConditionSearch)
#include "tst_contacts_condition_search.moc"
