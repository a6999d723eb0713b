// The taps on the group and friend notice lists, over the messaging kit's store of a client
// connected to the in-process relay and the session loaded from the development server's chat
// world: through a recording router, the request screens the app's router makes, and agreeing
// against the world: success and failure.
#include "NoticeListsFixture.h"

// Drives the group and friend notice lists as a user would, by tapping a row or its button, and
// checks what follows from it. Each case puts notices into the kit's store, either directly or
// through the relay, then opens the list, taps, and compares the router's recorded calls, the top
// screen, the row's text or the session's data. The notices and any request state go in before the
// list opens, so the rows are built from them. The table-driven cases write their expected router
// call as text, with the message id added at run time because it is known only once the notice is
// stored.
class TstNoticeListTaps : public NoticeListsFixture {
    Q_OBJECT
private slots:
    void initTestCase() { setUpSuite(); }
    void cleanupTestCase() { tearDownSuite(); }
    // Qt Test runs this pair around every data row, not just once per test function. The agree
    // cases rely on that: both of their rows wait for a message count of exactly 1, which a notice
    // left over from the row before would spoil.
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // ---- taps ----

    void groupTaps_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("storedStatus");   // -1: none
        QTest::addColumn<QString>("call");       // "join" is followed by the message id
        QTest::addColumn<bool>("pushed");
        QTest::newRow("pending request") << "QV:JoinGroupRequestMsg" << joinRequestBody(7001, kOwnGroup) << 1 << "join" << true;
        // A request with no stored state counts as still open, so it leads to the same screen as
        // status 1. Only statuses 2 and 3 turn the tap into a visit to the applicant.
        QTest::newRow("request, none stored") << "QV:JoinGroupRequestMsg" << joinRequestBody(7001, kOwnGroup) << -1 << "join" << true;
        QTest::newRow("agreed request") << "QV:JoinGroupRequestMsg" << joinRequestBody(7001, kOwnGroup) << 2 << "user 10003" << false;
        QTest::newRow("refused request") << "QV:JoinGroupRequestMsg" << joinRequestBody(7001, kOwnGroup) << 3 << "user 10003" << false;
        // An empty call means the tap must reach the router not at all, though the notice names
        // both a group and a user.
        QTest::newRow("member removed") << "QV:GroupKickMemberMsg"
                                        << QJsonObject{{"groupId", kOwnGroup}, {"dealUserId", 1}, {"dealUserNickName", "x"}, {"userInfo", listPerson(10003, "小红")}}
                                        << -1 << "" << false;
        // dealUserId is text here and a number in the row above. The group to open comes from the
        // nested groupInfo, as this body has no groupId at the top level.
        QTest::newRow("user removed") << "QV:GroupKickMsg"
                                      << QJsonObject{{"dealUserId", "1"}, {"dealUserNickName", "x"}, {"groupInfo", QJsonObject{{"groupId", kLeftGroup}}}}
                                      << -1 << "group 3009" << false;
        QTest::newRow("member left") << "QV:GroupMemberQuitMsg" << QJsonObject{{"groupId", kOwnGroup}, {"userInfo", listPerson(10003, "小红")}}
                                     << -1 << "user 10003" << false;
        // The user to open is taken from groupUserInfo, the member whose role changed.
        QTest::newRow("manager set") << "QV:GroupSetManagersMsg"
                                     << QJsonObject{{"groupId", kOwnGroup}, {"groupUserInfo", QJsonObject{{"userId", 10002}, {"groupUserRole", 2}}}}
                                     << -1 << "user 10002" << false;
        QTest::newRow("join result") << "QV:JoinGroupRequestResultMsg"
                                     << QJsonObject{{"reqId", 1}, {"dealStatus", 2}, {"dealUserId", 1}, {"dealUserNickName", "x"},
                                                    {"groupInfo", QJsonObject{{"groupId", 3010}, {"groupName", "学生会"}}}}
                                     << -1 << "group 3010" << false;
    }
    void groupTaps()
    {
        // QFETCH finds a column by its name and type, so both must match the addColumn calls,
        // while the values in each newRow follow the order of those calls.
        QFETCH(QString, objectName);
        QFETCH(QJsonObject, body);
        QFETCH(int, storedStatus);
        QFETCH(QString, call);
        QFETCH(bool, pushed);
        const qint64 id = stored(objectName, body);
        // The state is matched to the notice by request id, so 7001 has to be the id given to
        // joinRequestBody in the rows above. Rows with -1 store nothing.
        if (storedStatus > 0) storeJoinState(7001, storedStatus, QStringLiteral("阿伟"));
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        ScreenDriver ui(&tab->window);
        QVERIFY(ui.tap(rowCell(list, 0)));
        TestSupport::settle();
        // If the stored notice got id 5, "join" becomes "join 5"; other calls, such as "user
        // 10003", are compared as they stand.
        const QString expected = call == QLatin1String("join") ? QStringLiteral("join %1").arg(id) : call;
        // Comparing the whole list also catches a second call from one tap, and an empty
        // expectation demands that no call was made.
        QCOMPARE(router.calls, expected.isEmpty() ? QStringList() : QStringList{expected});
        if (pushed) {
            // The recording router's screen carries the call's text as its title, which shows that
            // the screen it made is the one pushed. The push may still be under way, hence the
            // wait.
            QVERIFY(TestSupport::waitFor([&] { return tab->nav->topViewController()->title() == expected; }));
        } else {
            QCOMPARE(tab->nav->topViewController(), list);
        }
    }

    // A dismissal alerts and stays; a request screen the router cannot make leaves the list.
    void dismissalAlertsAndNothingMade()
    {
        // The newest notice is listed first: the dismissal, stored second, is row 0 and this
        // request is row 1.
        stored(QStringLiteral("QV:JoinGroupRequestMsg"), joinRequestBody(7002, kOwnGroup));
        stored(QStringLiteral("QV:GroupDismissedMsg"), QJsonObject{{"groupId", kLeftGroup}, {"groupName", "校园摄影社"}});
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        ScreenDriver ui(&tab->window);
        QVERIFY(ui.tap(rowCell(list, 0)));
        QVERIFY(ui.waitForText(QStringLiteral("群组已经被解散")) && ui.waitForText(QStringLiteral("确定")));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        // The alert has to be gone before the next tap, or it could still cover the list.
        QVERIFY(ui.waitForTextGone(QStringLiteral("确定")));
        QCOMPARE(tab->nav->topViewController(), list);
        router.answerNothing = true;
        QVERIFY(ui.tap(rowCell(list, 1)));
        TestSupport::settle();
        // The router was asked but gave no screen. A count of 1 also shows that the earlier tap on
        // the dismissal never reached it.
        QCOMPARE(router.calls.size(), 1);
        QCOMPARE(tab->nav->topViewController(), list);
    }

    void friendRows_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("storedStatus");
        // The row as text, joined by bars: name, message, state text, its colour, and on or off
        // for whether it can be pressed. A dash stands in the last three places when the row
        // offers no state.
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("call");
        const QString green = Palette::theme().name();
        const QString grey = Palette::textLight().name();
        const QJsonObject req = friendRequestBody(8001);
        QTest::newRow("request, none stored") << "QV:AddFriendRequestMsg" << req << -1 << "小红|请求加您为好友|同意|" + green + "|on" << "friend";
        QTest::newRow("request, pending") << "QV:AddFriendRequestMsg" << req << 1 << "小红|请求加您为好友|同意|" + green + "|on" << "friend";
        QTest::newRow("request, agreed") << "QV:AddFriendRequestMsg" << req << 2 << "小红|请求加您为好友|已同意|" + grey + "|off" << "user 10003";
        QTest::newRow("request, refused") << "QV:AddFriendRequestMsg" << req << 3 << "小红|请求加您为好友|已拒绝|" + grey + "|off" << "user 10003";
        QTest::newRow("answer, agreed") << "QV:AddFriendRequestResultMsg"
                                        << QJsonObject{{"reqId", 8002}, {"dealStatus", 2}, {"userInfo", listPerson(20001, "王老师")}} << -1
                                        << "王老师|同意了您的好友申请|-|-|-" << "user 20001";
        QTest::newRow("answer, refused") << "QV:AddFriendRequestResultMsg"
                                         << QJsonObject{{"reqId", 8002}, {"dealStatus", 3}, {"userInfo", listPerson(20001, "王老师")}} << -1
                                         << "王老师|拒绝了您的好友申请|-|-|-" << "user 20001";
        // A notice that is no friend notice still takes up a row, but with both texts empty and a
        // tap that does nothing. The request without its payload below is treated the same way.
        QTest::newRow("other kind") << "QV:GroupMemberQuitMsg" << QJsonObject{{"groupId", kOwnGroup}, {"userInfo", listPerson(10003, "小红")}} << -1
                                    << "||-|-|-" << "";
        QTest::newRow("request without payload") << "QV:AddFriendRequestMsg" << QJsonObject{{"reqId", 8003}} << -1 << "||-|-|-" << "";
    }
    void friendRows()
    {
        QFETCH(QString, objectName);
        QFETCH(QJsonObject, body);
        QFETCH(int, storedStatus);
        QFETCH(QString, reading);
        QFETCH(QString, call);
        const qint64 id = stored(objectName, body, kFriendAccount);
        // Only the request rows carry id 8001; the answers use 8002 and have no stored state.
        if (storedStatus > 0) storeFriendState(8001, storedStatus);
        auto* list = open<FriendNotificationConversationController>(kFriendAccount);
        QCOMPARE(row(list, 0), reading);
        ScreenDriver ui(&tab->window);
        QVERIFY(ui.tap(rowCell(list, 0)));
        TestSupport::settle();
        const QString expected = call == QLatin1String("friend") ? QStringLiteral("friend %1").arg(id) : call;
        QCOMPARE(router.calls, expected.isEmpty() ? QStringList() : QStringList{expected});
        if (call == QLatin1String("friend")) {
            QVERIFY(TestSupport::waitFor([&] { return tab->nav->topViewController()->title() == expected; }));
        } else {
            QCOMPARE(tab->nav->topViewController(), list);
        }
    }

    // ---- the app's router makes the request screens with the tapped notice ----

    void appRouterMakesTheRequestScreens()
    {
        const qint64 joinId = stored(QStringLiteral("QV:JoinGroupRequestMsg"), joinRequestBody(7101, kOwnGroup));
        const qint64 friendId = stored(QStringLiteral("QV:AddFriendRequestMsg"), friendRequestBody(8101), kFriendAccount);
        // From here taps go to the app's own router instead of the recording one, so the checks
        // look at the screen's class and contents rather than at router.calls.
        ScreenRouter::install(&AppRouter::getInstance());
        auto* groups = open<GroupNotificationConversationController>(kGroupAccount);
        ScreenDriver ui(&tab->window);
        QVERIFY(ui.tap(rowCell(groups, 0)));
        // The cast gives null for any other class, so the wait ends only when the request screen
        // is on top.
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<JoinGroupReqController*>(tab->nav->topViewController()); }));
        auto* join = qobject_cast<JoinGroupReqController*>(tab->nav->topViewController());
        QCOMPARE(join->rcMessage().messageId, joinId);
        QVERIFY(join->joinGroupReq());
        QCOMPARE(join->joinGroupReq()->reqId, qint64(7101));
        QVERIFY(ui.waitForText(QStringLiteral("申请加入 编程兴趣小组")));
        // Back to the root without animation, so the friend list opens from the same starting
        // point as the group list did.
        tab->nav->popToRootViewControllerAnimated(false);
        TestSupport::settle();
        auto* friends = open<FriendNotificationConversationController>(kFriendAccount);
        QVERIFY(ui.tap(rowCell(friends, 0)));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<AddFriendReqController*>(tab->nav->topViewController()); }));
        auto* add = qobject_cast<AddFriendReqController*>(tab->nav->topViewController());
        QCOMPARE(add->rcMessage().messageId, friendId);
        QVERIFY(add->addFriendReq());
        QCOMPARE(add->addFriendReq()->reqId, qint64(8101));
    }

    // ---- agreeing against the chat world ----

    void agreeToJoinRequest_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("agreed") << false;
        QTest::newRow("server refuses") << true;
    }
    void agreeToJoinRequest()
    {
        QFETCH(bool, refused);
        // A request of the world's 10101 arrives as on a phone (the world records it first).
        QString error;
        QVERIFY2(DemoNotices::send(relay, QStringLiteral("QV:JoinGroupRequestMsg/from-10102"), kStudent, &error), qPrintable(error));
        // Sending only hands the notice to the relay; it reaches the store later, over the
        // client's connection.
        QVERIFY(TestSupport::waitFor([&] { return store().getMessageCount(IMConversationTypePrivate, kGroupAccount) == 1; }));
        const IMMessage notice = store().getLatestMessages(IMConversationTypePrivate, kGroupAccount, 1).first();
        // The request id is not fixed by the test, so it is read from the notice that arrived.
        const qint64 reqId = notice.contentAs<JoinGroupRequestMessage>()->joinGroupReq->reqId;
        // The request's state is recorded apart from the message and may come later. The refusal
        // check below dereferences it, so it must exist first.
        QVERIFY(TestSupport::waitFor([&] { return IMRequestService::getInstance().getJoinGroupReqPOById(reqId).has_value(); }));
        // The failing answer replaces the handler before the tap, and its text is what the toast
        // must show.
        if (refused) {
            server.setHandler(QStringLiteral("velmora-webapp/app/service/imGroupReqService/dealGroupReq"),
                              [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("该申请已被处理")); });
        }
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        // section counts from 0 and includes both ends, so 0 to 5 takes the first six fields:
        // name, title, message, state, colour and on or off.
        QCOMPARE(row(list, 0).section(QLatin1Char('|'), 0, 5),
                 QStringLiteral("子轩同学|申请加入 编程兴趣小组|我是子轩同学，想加入编程兴趣小组|同意|%1|on").arg(Palette::theme().name()));
        ScreenDriver ui(&tab->window);
        // Taps the button inside the cell. A tap on the row itself would open the request screen
        // instead of agreeing in place.
        QVERIFY(ui.tap(static_cast<GroupNotificationCell*>(rowCell(list, 0))->processBtn));
        const QString ownNick = listSession().curUserInfo()->userNickName.value_or(QString());
        const GroupInfoPtr group = listSession().curUserGroupDict()->value(kOwnGroup);
        if (refused) {
            QVERIFY(toast(ui, QStringLiteral("该申请已被处理")));
            // After a refusal the row must still offer the button, and the stored status stays 1,
            // so the user can try again.
            QCOMPARE(row(list, 0).section(QLatin1Char('|'), 3, 5), QStringLiteral("同意|%1|on").arg(Palette::theme().name()));
            QCOMPARE(IMRequestService::getInstance().getJoinGroupReqPOById(reqId)->status.value_or(0), qint64(1));
            // The member dictionary may be absent, which here counts as the applicant not being a
            // member.
            QVERIFY(!group->groupMemberDict || !group->groupMemberDict->contains(10102));
        } else {
            QVERIFY(toast(ui, QStringLiteral("同意加群申请成功")));
            // Field 2, which held the applicant's message, now names the handler, so the
            // comparison starts there.
            QCOMPARE(row(list, 0).section(QLatin1Char('|'), 2, 5),
                     QStringLiteral("处理人 %1|已同意|%2|off").arg(ownNick, Palette::textLight().name()));
            QVERIFY(group->groupMemberDict && group->groupMemberDict->contains(10102));
            // One tap must send one request.
            QCOMPARE(server.requestCount(QStringLiteral("velmora-webapp/app/service/imGroupReqService/dealGroupReq")), 1);
        }
    }

    void agreeToFriendRequest_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("agreed") << false;
        QTest::newRow("server refuses") << true;
    }
    void agreeToFriendRequest()
    {
        QFETCH(bool, refused);
        QString error;
        QVERIFY2(DemoNotices::send(relay, QStringLiteral("QV:AddFriendRequestMsg/from-10103"), kStudent, &error), qPrintable(error));
        QVERIFY(TestSupport::waitFor([&] { return store().getMessageCount(IMConversationTypePrivate, kFriendAccount) == 1; }));
        const IMMessage notice = store().getLatestMessages(IMConversationTypePrivate, kFriendAccount, 1).first();
        const qint64 reqId = notice.contentAs<AddFriendRequestMessage>()->request->reqId;
        QVERIFY(TestSupport::waitFor([&] { return IMRequestService::getInstance().getAddFriendReqPOById(reqId).has_value(); }));
        if (refused) {
            server.setHandler(QStringLiteral("velmora-webapp/app/service/imFriendsReqService/dealFriendReq"),
                              [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("好友申请不存在")); });
        }
        auto* list = open<FriendNotificationConversationController>(kFriendAccount);
        // A friend row has five fields, so it is compared whole, unlike the longer group row.
        QCOMPARE(row(list, 0), QStringLiteral("欣妍同学|请求加您为好友|同意|%1|on").arg(Palette::theme().name()));
        ScreenDriver ui(&tab->window);
        QVERIFY(ui.tap(static_cast<FriendNotificationCell*>(rowCell(list, 0))->processBtn));
        const auto& friends = listSession().curUserFriendDict();
        if (refused) {
            QVERIFY(toast(ui, QStringLiteral("好友申请不存在")));
            QCOMPARE(row(list, 0), QStringLiteral("欣妍同学|请求加您为好友|同意|%1|on").arg(Palette::theme().name()));
            // A missing friend dictionary passes as "not a friend" here, while the agreed case
            // requires it to exist and hold 10103.
            QVERIFY(!friends || !friends->contains(10103));
        } else {
            QVERIFY(toast(ui, QStringLiteral("同意好友申请成功")));
            QCOMPARE(row(list, 0), QStringLiteral("欣妍同学|请求加您为好友|已同意|%1|off").arg(Palette::textLight().name()));
            QVERIFY(friends && friends->contains(10103));
            QCOMPARE(IMRequestService::getInstance().getAddFriendReqPOById(reqId)->status.value_or(0), qint64(2));
        }
    }

    // A burst of 25 join requests through the relay pages in tens; the screenshot shows it.
    void joinBurstPages()
    {
        QString error;
        QVERIFY2(DemoNotices::send(relay, QStringLiteral("join-burst"), kStudent, &error), qPrintable(error));
        QVERIFY(TestSupport::waitFor([&] { return store().getMessageCount(IMConversationTypePrivate, kGroupAccount) == 25; }, 15000));
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        QCOMPARE(int(list->messageArray().size()), 10);
        ScreenDriver ui(&tab->window);
        ui.screenshot(QStringLiteral("group_notice_join_burst"));
        // Each drag loads one more page: 10 rows become 20, then 25, after which the list must
        // report that nothing is left.
        dragPastTheEnd(list);
        dragPastTheEnd(list);
        QCOMPARE(int(list->messageArray().size()), 25);
        QVERIFY(!list->hasMore());
    }
};

SA_TEST_MAIN(TstNoticeListTaps)
#include "tst_notice_list_taps.moc"
