// The group and friend notice lists driven as a user would, over the messaging kit's store of a
// client connected to the in-process relay and the session loaded from the development server's
// chat world: rows and buttons for every stored request state, the greeting fallback, the group
// filter (hidden and deleted), paging at and below a full page and from an empty list, notices
// received while a list is open (one posted from another thread), and "返回".
#include "NoticeListsFixture.h"

// Stores notices under a list's account, opens that list's controller through the fixture, and
// compares what the rows read, how many there are and what is left in the store. Order matters: a
// notice stored before the list opens belongs to its first load or to a later drag, while one sent
// or posted to an open list can appear without a drag. Expected rows are single strings with the
// labels joined by |, so a test can compare a whole row or cut out two fields. The store, relay,
// tab and router come from the fixture.
class TstNoticeLists : public NoticeListsFixture {
    Q_OBJECT
private slots:
    void initTestCase() { setUpSuite(); }
    void cleanupTestCase() { tearDownSuite(); }
    // Qt Test calls this before every data row, not once per function. The exact counts below rest
    // on that: the rows of paging() all store requests numbered from 6000 and expect to find only
    // their own.
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // ---- group list: rows ----

    void joinRequestButtons_data()
    {
        QTest::addColumn<int>("status");      // -1: no stored request; 0: a row without a status
        QTest::addColumn<QString>("reading");
        const QString green = Palette::theme().name();
        const QString grey = Palette::textLight().name();
        // The fields are name, what is asked, third line, button title, button colour and whether
        // the button can be pressed. An unknown request, one stored without a status and status 1
        // all expect the same reading and still offer 同意. For 2 and 3 the greeting gives way to
        // the handler, and the button turns grey and off.
        QTest::newRow("none stored") << -1 << "小红|申请加入 编程兴趣小组|我也想学编程|同意|" + green + "|on";
        QTest::newRow("no status") << 0 << "小红|申请加入 编程兴趣小组|我也想学编程|同意|" + green + "|on";
        QTest::newRow("pending") << 1 << "小红|申请加入 编程兴趣小组|我也想学编程|同意|" + green + "|on";
        QTest::newRow("agreed") << 2 << "小红|申请加入 编程兴趣小组|处理人 阿伟|已同意|" + grey + "|off";
        QTest::newRow("refused") << 3 << "小红|申请加入 编程兴趣小组|处理人 阿伟|已拒绝|" + grey + "|off";
    }
    void joinRequestButtons()
    {
        QFETCH(int, status);
        QFETCH(QString, reading);
        stored(QStringLiteral("QV:JoinGroupRequestMsg"), joinRequestBody(5001, kOwnGroup));
        // Status 0 becomes an empty optional, which gives a stored request whose status is
        // missing; -1 skips the call, so nothing is stored for request 5001.
        if (status >= 0) storeJoinState(5001, status == 0 ? std::nullopt : std::optional<qint64>(status), QStringLiteral("阿伟"));
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        QCOMPARE(int(list->messageArray().size()), 1);
        QCOMPARE(row(list, 0), reading);
        // The same reused row, filled again after the state changed, follows the new state.
        if (status < 2) {
            // The update has to succeed where a stored request exists, for status 0 and 1. For -1
            // there is none to change, so its failure is accepted and the refused state is stored
            // afresh instead.
            QVERIFY(IMRequestService::getInstance().updateJoinGroupReqById(5001, 3, 10002, QStringLiteral("阿伟"))
                    || status < 0);
            if (status < 0) storeJoinState(5001, 3, QStringLiteral("阿伟"));
            list->tableView()->reloadData();
            // Fields 2 and 3, counted from 0, are the third line and the button title, so the
            // whole row is cut down to 处理人 阿伟|已拒绝.
            QCOMPARE(row(list, 0).section(QLatin1Char('|'), 2, 3), QStringLiteral("处理人 阿伟|已拒绝"));
        }
    }

    void greetingFallback_data()
    {
        QTest::addColumn<QJsonValue>("greeting");
        // Undefined is what a QJsonObject reports for a key it does not hold, while Null is a key
        // present with no value. With the empty string these are three ways to have no greeting,
        // and they must read alike.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("empty") << QJsonValue(QString());
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    }
    void greetingFallback()
    {
        QFETCH(QJsonValue, greeting);
        stored(QStringLiteral("QV:JoinGroupRequestMsg"), joinRequestBody(5002, kOwnGroup, greeting));
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        QCOMPARE(row(list, 0).section(QLatin1Char('|'), 2, 3), QStringLiteral("大家好,我是小红|同意"));
    }

    // Every kind of row, newest first, against the student's own group 3002 (编程兴趣小组,
    // created by the student) and payload groups.
    void groupRows()
    {
        const QString ownNick = listSession().curUserInfo()->userNickName.value_or(QString());
        // The notices are stored in the reverse of the expected order, since the list shows the
        // newest first: this one, stored first, must end up as row 8, and the dismissed notice,
        // stored last, as row 0.
        stored(QStringLiteral("QV:SchoolNoticeMsg"), QJsonObject{{"title", "x"}, {"content", "y"}});
        stored(QStringLiteral("QV:JoinGroupRequestMsg"), QJsonObject{{"groupId", kOwnGroup}});   // no payload
        stored(QStringLiteral("QV:JoinGroupRequestResultMsg"),
               QJsonObject{{"reqId", 1}, {"dealStatus", 2}, {"dealUserId", 20001}, {"dealUserNickName", "王老师"},
                           {"groupInfo", QJsonObject{{"groupId", 3010}, {"groupName", "学生会"}}}});
        // Role 3 must read as losing the manager role and role 2, in the next notice, as gaining
        // it. This one is older, so it is row 5 and the other is row 4.
        stored(QStringLiteral("QV:GroupSetManagersMsg"),
               QJsonObject{{"groupId", kOwnGroup}, {"groupUserInfo", QJsonObject{{"userId", 10002}, {"userNickName", "阿伟"}, {"groupUserRole", 3}}}});
        stored(QStringLiteral("QV:GroupSetManagersMsg"),
               QJsonObject{{"groupId", kOwnGroup}, {"groupUserInfo", QJsonObject{{"userId", 10002}, {"userNickName", "阿伟"}, {"groupUserRole", 2}}}});
        stored(QStringLiteral("QV:GroupMemberQuitMsg"), QJsonObject{{"groupId", kOwnGroup}, {"userInfo", listPerson(10003, "小红")}});
        stored(QStringLiteral("QV:GroupKickMsg"),
               QJsonObject{{"dealUserId", "20001"}, {"dealUserNickName", "王老师"}, {"groupInfo", QJsonObject{{"groupId", kLeftGroup}, {"groupName", "校园摄影社"}}}});
        stored(QStringLiteral("QV:GroupKickMemberMsg"),
               QJsonObject{{"groupId", kOwnGroup}, {"dealUserId", 10001}, {"dealUserNickName", ownNick}, {"userInfo", listPerson(10003, "小红")}});
        stored(QStringLiteral("QV:GroupDismissedMsg"), QJsonObject{{"groupId", kLeftGroup}, {"groupName", "校园摄影社"}, {"crtUserName", "王老师"}});
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        // Neither manager notice says who made the change, so their rows are expected to name the
        // group's creator. The group must be in the session's dictionary, as the entry is
        // dereferenced right away.
        const GroupInfoPtr own = listSession().curUserGroupDict()->value(kOwnGroup);
        const QString ownName = own->groupName.value_or(QString());
        const QString creator = own->crtUserName.value_or(QString());
        QCOMPARE(ownName, QStringLiteral("编程兴趣小组"));
        // Groups named in the payload (校园摄影社, 学生会) are expected by that name; notices that carry
        // only a groupId are expected with the name the session holds. The quit row reads as three
        // fields, the others as six.
        const QStringList expected{
            "校园摄影社|群组已经被解散|群主 王老师|-|-|-",
            ownName + "|已将 小红 移出群|处理人 " + ownNick + "|-|-|-",
            "校园摄影社|已将您移出群|处理人 王老师|-|-|-",
            "小红|已退出 " + ownName + "|(2)",
            ownName + "|将 阿伟 设置为管理员|处理人 " + creator + "|-|-|-",
            ownName + "|取消 阿伟 管理员身份|处理人 " + creator + "|-|-|-",
            "学生会|同意了您的加群申请|处理人 王老师|-|-|-",
            "|||-|-|-" /* a join request without its payload */,
            "|||-|-|-" /* a kind the list has no row for */,
        };
        QCOMPARE(int(list->messageArray().size()), 9);
        for (int i = 0; i < expected.size(); ++i) {
            list->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(i, 0), UITableViewScrollPosition::Middle, false);
            QCOMPARE(row(list, i), expected.at(i));
        }
        // Payload-less and unknown rows answer neither a tap nor have a button.
        list->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(8, 0), UITableViewScrollPosition::Bottom, false);
        ScreenDriver ui(&tab->window);
        // Rows 7 and 8 are the last two, so scrolling row 8 to the bottom brings both within reach
        // of a tap. Settling afterwards gives a late push time to happen before the empty call
        // list and the unchanged top screen are checked.
        for (int i : {7, 8}) ui.tap(rowCell(list, i));
        TestSupport::settle();
        QVERIFY(router.calls.isEmpty());
        QCOMPARE(tab->nav->topViewController(), list);
        // Every row's lines whole in its row: three lines take more than 78 points.
        list->tableView()->setContentOffset(QPointF(0, 0), false);
        ui.screenshot(QStringLiteral("group_notice_rows"));
    }

    // A notice received while the list is open, of a group the user does not hold: its texts
    // without the group name.
    void receivedNoticeOfUnknownGroup()
    {
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        QCOMPARE(int(list->messageArray().size()), 0);
        QString error;
        std::optional<ChatNotice> quit = DemoNotices::notice(QStringLiteral("QV:GroupMemberQuitMsg/left-group"), kStudent);
        QVERIFY(quit);
        QVERIFY(relay.sendNotice(*quit, &error));
        QVERIFY(TestSupport::waitFor([&] { return list->messageArray().size() == 1; }));
        QCOMPARE(row(list, 0), QStringLiteral("阿伟|已退出 |(2)"));
    }

    // ---- group list: the filter ----

    void filterHidesAndDeletesLeftGroups()
    {
        // Collects the four notices about a left group that must disappear from the store as well
        // as from the list. The dismissed notice concerns the same group but stays, and the
        // handled notice is of the user's own group but is not shown.
        QList<qint64> gone;
        gone << stored(QStringLiteral("QV:JoinGroupRequestMsg"), joinRequestBody(5003, kLeftGroup));
        const qint64 dismissed = stored(QStringLiteral("QV:GroupDismissedMsg"), QJsonObject{{"groupId", kLeftGroup}, {"groupName", "校园摄影社"}});
        const qint64 handled = stored(QStringLiteral("QV:JoinGroupRequestHandledMsg"),
                                      QJsonObject{{"reqId", 5004}, {"dealStatus", 2}, {"groupId", kOwnGroup}});
        gone << stored(QStringLiteral("QV:GroupKickMemberMsg"),
                       QJsonObject{{"groupId", kLeftGroup}, {"dealUserId", 1}, {"dealUserNickName", "王老师"}, {"userInfo", listPerson(10003, "小红")}});
        gone << stored(QStringLiteral("QV:GroupMemberQuitMsg"), QJsonObject{{"groupId", kLeftGroup}, {"userInfo", listPerson(10003, "小红")}});
        gone << stored(QStringLiteral("QV:GroupSetManagersMsg"),
                       QJsonObject{{"groupId", kLeftGroup}, {"groupUserInfo", QJsonObject{{"userId", 10002}, {"groupUserRole", 2}}}});
        const qint64 kept = stored(QStringLiteral("QV:JoinGroupRequestMsg"), joinRequestBody(5005, kOwnGroup));
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        QList<qint64> shownIds;
        for (const IMMessage& m : list->messageArray()) shownIds << m.messageId;
        QCOMPARE(shownIds, (QList<qint64>{kept, dismissed}));
        // Deleting may end after the list already shows its rows, so the store is polled until
        // none of the four ids is found.
        QVERIFY(TestSupport::waitFor([&] {
            return std::none_of(gone.cbegin(), gone.cend(), [&](qint64 id) { return store().getMessage(id).has_value(); });
        }));
        QVERIFY(store().getMessage(dismissed));
        QVERIFY(store().getMessage(handled));   // hidden, not deleted
        QVERIFY(store().getMessage(kept));
    }

    // ---- paging ----

    void paging_data()
    {
        QTest::addColumn<bool>("friends");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QList<int>>("shownAfterDrags");   // rows after the first load, then each drag
        QTest::addColumn<bool>("hasMoreAtEnd");
        // With pages of 10, 25 stored notices give 10, then 20, then a page of 5 that ends paging,
        // and a further drag adds nothing. With 20 stored the third page is empty, and an empty
        // page leaves hasMore() true. A first load of only 5 leaves it true as well: in these rows
        // paging ends when a drag brings 1 to 9 notices.
        QTest::newRow("group, 25") << false << 25 << QList<int>{10, 20, 25, 25} << false;
        QTest::newRow("group, 20: a full page keeps paging") << false << 20 << QList<int>{10, 20, 20} << true;
        QTest::newRow("group, 19") << false << 19 << QList<int>{10, 19, 19} << false;
        QTest::newRow("group, 5") << false << 5 << QList<int>{5, 5} << true;
        // The friend list loads 20 at first and 10 with each drag, so 35 stored notices show as
        // 20, 30 and 35.
        QTest::newRow("friends, 35") << true << 35 << QList<int>{20, 30, 35, 35} << false;
        QTest::newRow("friends, 30") << true << 30 << QList<int>{20, 30, 30} << true;
        QTest::newRow("friends, 12") << true << 12 << QList<int>{12, 12} << true;
    }
    void paging()
    {
        QFETCH(bool, friends);
        // This local hides the fixture's stored() within the function, which is why the calls
        // below go through this->.
        QFETCH(int, stored);
        QFETCH(QList<int>, shownAfterDrags);
        QFETCH(bool, hasMoreAtEnd);
        const QString account = friends ? kFriendAccount : kGroupAccount;
        for (int i = 0; i < stored; ++i) {
            if (friends) {
                this->stored(QStringLiteral("QV:AddFriendRequestMsg"), friendRequestBody(6000 + i, 10101 + i, QStringLiteral("同学%1").arg(i)), account);
            } else {
                this->stored(QStringLiteral("QV:JoinGroupRequestMsg"), joinRequestBody(6000 + i, kOwnGroup, QStringLiteral("第%1个").arg(i)), account);
            }
        }
        // One branch needs the cast: neither controller type converts to the other, so the
        // conditional operator finds no common type for the two pointers by itself.
        NotificationTableController* list = friends ? static_cast<NotificationTableController*>(open<FriendNotificationConversationController>(account))
                                                    : open<GroupNotificationConversationController>(account);
        for (int step = 0; step < shownAfterDrags.size(); ++step) {
            if (step > 0) dragPastTheEnd(list);
            QCOMPARE(int(list->messageArray().size()), shownAfterDrags.at(step));
        }
        QCOMPARE(list->hasMore(), hasMoreAtEnd);
        // Newest first, every notice once.
        QSet<qint64> ids;
        // Starting from the largest value lets the first notice pass. After it each id must be
        // strictly smaller, which rules out both a wrong order and a repeat across a page border.
        qint64 previous = std::numeric_limits<qint64>::max();
        for (const IMMessage& m : list->messageArray()) {
            QVERIFY(m.messageId < previous);
            previous = m.messageId;
            ids.insert(m.messageId);
        }
        QCOMPARE(int(ids.size()), int(list->messageArray().size()));
    }

    // A short page ends paging even when the filter hides all of it.
    void shortPageEndsPagingWhenAllHidden()
    {
        // These nine are stored first and so lie behind the ten requests. The first load fills
        // with the requests; the drag fetches the nine, the filter hides them all and the size
        // stays 10. Nine is still short of a page, so paging must end.
        for (int i = 0; i < 9; ++i) stored(QStringLiteral("QV:GroupMemberQuitMsg"), QJsonObject{{"groupId", kLeftGroup}, {"userInfo", listPerson(10003, "小红")}});
        for (int i = 0; i < 10; ++i) stored(QStringLiteral("QV:JoinGroupRequestMsg"), joinRequestBody(6100 + i, kOwnGroup));
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        QCOMPARE(int(list->messageArray().size()), 10);
        dragPastTheEnd(list);
        QCOMPARE(int(list->messageArray().size()), 10);
        QVERIFY(!list->hasMore());
    }

    // An empty list still asks from id 0: notices stored since show on the next drag.
    void emptyListPagesFromTheNewest()
    {
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        QCOMPARE(int(list->messageArray().size()), 0);
        dragPastTheEnd(list);
        QVERIFY(list->hasMore());
        for (int i = 0; i < 3; ++i) stored(QStringLiteral("QV:JoinGroupRequestMsg"), joinRequestBody(6200 + i, kOwnGroup));
        dragPastTheEnd(list);
        QCOMPARE(int(list->messageArray().size()), 3);
        QVERIFY(!list->hasMore());
    }

    // ---- received notices ----

    void receivedNotices_data()
    {
        QTest::addColumn<bool>("friends");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("fromWorker");
        QTest::addColumn<bool>("added");
        // 102 is the target the group list answers to and 101 the friend list's. The group list
        // also looks at the kind of notice and does not add a handled request, while the friend
        // list adds even a group quit notice sent to its target.
        QTest::newRow("group: same target") << false << "QV:GroupMemberQuitMsg" << "102" << false << true;
        QTest::newRow("group: same target, another thread") << false << "QV:JoinGroupRequestMsg" << "102" << true << true;
        QTest::newRow("group: handled request") << false << "QV:JoinGroupRequestHandledMsg" << "102" << false << false;
        QTest::newRow("group: another target") << false << "QV:GroupMemberQuitMsg" << "101" << false << false;
        QTest::newRow("friends: same target, any type") << true << "QV:GroupMemberQuitMsg" << "101" << false << true;
        QTest::newRow("friends: another thread") << true << "QV:AddFriendRequestMsg" << "101" << true << true;
        QTest::newRow("friends: another target") << true << "QV:AddFriendRequestMsg" << "102" << false << false;
    }
    void receivedNotices()
    {
        QFETCH(bool, friends);
        QFETCH(QString, objectName);
        QFETCH(QString, target);
        QFETCH(bool, fromWorker);
        QFETCH(bool, added);
        const QString account = friends ? kFriendAccount : kGroupAccount;
        for (int i = 0; i < 12; ++i) {
            if (friends) stored(QStringLiteral("QV:AddFriendRequestMsg"), friendRequestBody(6300 + i), account);
            else stored(QStringLiteral("QV:JoinGroupRequestMsg"), joinRequestBody(6300 + i, kOwnGroup), account);
        }
        NotificationTableController* list = friends ? static_cast<NotificationTableController*>(open<FriendNotificationConversationController>(account))
                                                    : open<GroupNotificationConversationController>(account);
        const int before = list->messageArray().size();
        // Scrolls away from the top first, so that finding row 0 at the top afterwards shows that
        // the notice moved the list.
        list->tableView()->setContentOffset(QPointF(0, 200), false);
        IMMessage m;
        m.targetId = target;
        m.senderUserId = target;
        m.objectName = objectName;
        m.messageId = 999999;
        QJsonObject body = objectName == QLatin1String("QV:AddFriendRequestMsg") ? friendRequestBody(6400, 10004, QStringLiteral("小明"))
                           : objectName == QLatin1String("QV:JoinGroupRequestMsg") ? joinRequestBody(6400, kOwnGroup, QStringLiteral("你好"), 10004, QStringLiteral("小明"))
                           : objectName == QLatin1String("QV:GroupMemberQuitMsg") ? QJsonObject{{"groupId", kOwnGroup}, {"userInfo", listPerson(10004, "小明")}}
                                                                                  : QJsonObject{{"reqId", 6300}, {"dealStatus", 2}};
        m.content = IMContentRegistry::getInstance().decode(objectName, QJsonDocument(body).toJson(QJsonDocument::Compact));
        // Posted directly instead of sent through the relay, which lets the test choose the target
        // and the posting thread.
        const Notification n{ProcessCustomMsgService::kCustomMessageNotification, QVariant::fromValue(m), {}};
        if (fromWorker) {
            // The lambda holds its own copy of the notification. Joining at once means the post
            // has returned before the checks, but the list may take the notice in later on its own
            // thread, hence the polling below.
            std::thread worker([n] { NotificationCenter::defaultCenter().postNotificationName(n.name, n.object); });
            worker.join();
        } else {
            NotificationCenter::defaultCenter().postNotificationName(n.name, n.object);
        }
        TestSupport::settle();
        if (added) {
            QVERIFY(TestSupport::waitFor([&] { return list->messageArray().size() == before + 1; }));
            QCOMPARE(list->messageArray().first().messageId, qint64(999999));
            // The new first row ends at the top of the screen. The section header is a hair tall
            // (0.00001), so a scroll to the row stops a hair below 0: compare within half a point.
            QVERIFY(TestSupport::waitFor([&] { return showsFirstRowAtTop(list); }));
            // A quit notice in the friend list is checked only for being added, not for what its
            // row reads.
            if (!friends || objectName != QLatin1String("QV:GroupMemberQuitMsg")) {
                QVERIFY(row(list, 0).startsWith(QStringLiteral("小明|")));
            }
        } else {
            QCOMPARE(int(list->messageArray().size()), before);
            // A handled-request notice still reloads and shows the top.
            QCOMPARE(showsFirstRowAtTop(list), objectName == QLatin1String("QV:JoinGroupRequestHandledMsg"));
        }
    }

    // ---- leaving ----

    // Whichever way the user leaves a list, what it showed is read: by "返回", or through a
    // screen a row opened and on from there to the messages tab (as the router does on its way
    // to a chat).
    void leavingClearsTheUnreadCount_data()
    {
        QTest::addColumn<bool>("friends");
        QTest::addColumn<bool>("throughTheGroupScreen");
        QTest::newRow("group, back") << false << false;
        QTest::newRow("friends, back") << true << false;
        QTest::newRow("group, through the group screen") << false << true;
    }
    void leavingClearsTheUnreadCount()
    {
        QFETCH(bool, friends);
        QFETCH(bool, throughTheGroupScreen);
        const QString account = friends ? kFriendAccount : kGroupAccount;
        // Of the three notices the kick notice is stored last, which makes it row 0, the row the
        // group-screen case taps.
        stored(friends ? QStringLiteral("QV:AddFriendRequestMsg") : QStringLiteral("QV:JoinGroupRequestMsg"),
               friends ? friendRequestBody(6500) : joinRequestBody(6500, kOwnGroup), account);
        stored(QStringLiteral("QV:GroupDismissedMsg"), QJsonObject{{"groupId", kLeftGroup}, {"groupName", "校园摄影社"}}, account);
        stored(QStringLiteral("QV:GroupKickMsg"),
               QJsonObject{{"dealUserId", "1"}, {"dealUserNickName", "x"}, {"groupInfo", QJsonObject{{"groupId", kLeftGroup}}}},
               account);
        QCOMPARE(store().getUnreadCount(IMConversationTypePrivate, account), 3);
        NotificationTableController* list = friends ? static_cast<NotificationTableController*>(open<FriendNotificationConversationController>(account))
                                                    : open<GroupNotificationConversationController>(account);
        QVERIFY(list->hidesBottomBarWhenPushed());
        ScreenDriver ui(&tab->window);
        if (throughTheGroupScreen) {
            router.groupScreensOn = tab->nav;
            QVERIFY(ui.tap(rowCell(list, 0)));   // the newest: the user removed from a group
            QVERIFY(TestSupport::waitFor([&] { return tab->nav->topViewController()->title() == QStringLiteral("group 3009"); }));
            // Pops past the list to the tab without using 返回, so the count has to be cleared on
            // this way out too.
            tab->nav->popToRootViewControllerAnimated(false);
        } else {
            QVERIFY(ui.tapText(QStringLiteral("返回")));
        }
        QVERIFY(TestSupport::waitFor([&] { return tab->nav->viewControllers().size() == 1; }));
        QCOMPARE(store().getUnreadCount(IMConversationTypePrivate, account), 0);
    }
};

SA_TEST_MAIN(TstNoticeLists)
#include "tst_notice_lists.moc"
