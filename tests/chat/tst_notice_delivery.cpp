// End to end: the app's start-up registers the 38 types and hands received messages to the
// dispatch; the devserver's relay sends every demo notice to a connected kit over its
// WebSocket. Stored and unread counts follow each type's flag, every message is announced,
// the icon badge rises for all but the silent types, and the messages tab shows one row per
// kind of notice, titled with the system account's name and showing the latest digest.
#include "support/TestSupport.h"
#include "app/AppDelegate.h"
#include "chat/ProcessCustomMsgService.h"
#include "chat/message/CustomMessages.h"
#include "devserver/ChatRelay.h"
#include "devserver/ChatServiceRoutes.h"
#include "devserver/DemoNotices.h"
#include "devserver/DevServer.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "chat/ConversationListViewController.h"
#include "platform/im/IMWebSocketTransport.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "support/ScreenDriver.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UITableView.h"
#include "session/service/WholeUserInfoService.h"

class TstNoticeDelivery : public QObject {
    Q_OBJECT
    ChatRelay relay;
    DevServer server;
    std::unique_ptr<IMClient> client;
    QMutex mutex;
    QStringList announced;

private slots:
    void initTestCase()
    {
        QVERIFY(AppDelegate::getInstance().didFinishLaunchingWithOptions());
        QVERIFY(relay.listen() != 0);
        // The chat world answers the user lookups that title the conversation rows.
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        server.addUser({10001, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        ChatServiceRoutes::install(server, &relay);
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        NSUserDefaultUtil::storeOSKToken(server.openSession(10001));
        client = std::make_unique<IMClient>(std::make_unique<IMWebSocketTransport>(relay.url()));
        client->setTimeout(3000);
        client->setReceiveMessageDelegate(&AppDelegate::getInstance());
        NotificationCenter::defaultCenter().addObserver(this, ProcessCustomMsgService::kCustomMessageNotification,
                                                        [this](const Notification& n) {
            QMutexLocker l(&mutex);
            announced << n.object.value<IMMessage>().objectName;
        });
        std::atomic<bool> connected = false;
        client->connectWithToken(relay.tokenForUser(10001), [&](const QString&) { connected = true; }, [] {}, [](int) {});
        QVERIFY(TestSupport::waitFor([&] { return connected.load(); }));
    }

    void registrationFollowsTheAppsList()
    {
        QStringList classes;
        for (const CustomMessageType& type : customMessageTypeTable()) {
            classes << type.className;
            QVERIFY(IMContentRegistry::getInstance().isRegistered(type.objectName));
        }
        QCOMPARE(classes, AppDelegate::customMessageTypes());
    }

    void allDemoNoticesArrive()
    {
        AppDelegate& app = AppDelegate::getInstance();
        app.setApplicationIconBadgeNumber(0);
        QString error;
        QVERIFY2(DemoNotices::send(relay, QStringLiteral("all"), 10001, &error), qPrintable(error));
        QVERIFY(TestSupport::waitFor([&] { QMutexLocker l(&mutex); return announced.size() >= 38; }, 15000));
        {
            QMutexLocker l(&mutex);
            QCOMPARE(announced, DemoNotices::objectNames());
        }

        // 30 types are stored and counted, one conversation per kind of notice.
        const QHash<QString, int> perAccount{{"100", 1}, {"101", 2}, {"102", 7}, {"103", 6}, {"104", 2},
                                             {"105", 3}, {"106", 7}, {"107", 1}, {"108", 1}};
        for (auto it = perAccount.cbegin(); it != perAccount.cend(); ++it) {
            QCOMPARE(client->getMessageCount(IMConversationTypePrivate, it.key()), it.value());
            QCOMPARE(client->getUnreadCount(IMConversationTypePrivate, it.key()), it.value());
        }
        QCOMPARE(client->getMessageCount(IMConversationTypeGroup, QStringLiteral("3001")), 0);
        QCOMPARE(client->getUnreadCount({IMConversationTypePrivate, IMConversationTypeGroup}), 30);
        QCOMPARE(client->getConversationList({IMConversationTypePrivate, IMConversationTypeGroup}).size(), 9);

        // The badge: every notice but the seven silent types.
        QTRY_COMPARE(app.applicationIconBadgeNumber(), 31);

        // The rows read the latest notice of each kind.
        const auto latest = [&](const char* account) {
            const auto c = client->getConversation(IMConversationTypePrivate, QLatin1String(account));
            return c && c->latestMessage.content ? c->latestMessage.content->conversationDigest() : QString();
        };
        QCOMPARE(latest("108"), QStringLiteral("停电通知"));
        QCOMPARE(latest("104"), QStringLiteral("请假处理通知"));
        QCOMPARE(latest("106"), QStringLiteral("活动签到结果通知"));
        QCOMPARE(latest("100"), QStringLiteral("邮箱绑定成功"));
        QCOMPARE(latest("101"), QStringLiteral("王老师同意了您的好友申请"));
    }

    void messagesTabShowsOneRowPerKind()
    {
        IMKit::getInstance().useClient(client.get());
        UIWindow window;
        window.setRootViewController(new UINavigationController(new ConversationListViewController()));
        window.resize(375, 667);
        window.makeKeyAndVisible();
        ScreenDriver ui(&window);
        // The newest kinds come first; the friend notices' row lies at the fold.
        for (const char* text : {"活动通知", "活动签到结果通知", "查寝通知", "查寝签到结果通知", "学校通知", "停电通知",
                                 "请假通知", "请假处理通知", "模拟签到通知", "模拟签到结果通知", "上课签到通知",
                                 "上课补签处理结果通知", "系统消息", "邮箱绑定成功", "群组通知", "王老师同意您加入学生会的申请"}) {
            QVERIFY2(ui.waitForText(QString::fromUtf8(text)), text);
        }
        ui.screenshot(QStringLiteral("messages_tab_demo_notices"));
        IMKit::getInstance().useClient(nullptr);
    }

    void unknownNamesStayUnknownMessages()
    {
        ChatNotice notice;
        notice.objectName = QStringLiteral("QV:NotYetKnownMsg");
        notice.content = QJsonObject{{"title", "x"}};
        notice.toUserId = 10001;
        const int before = client->getMessageCount(IMConversationTypePrivate, QStringLiteral("100"));
        QVERIFY(relay.sendNotice(notice));
        QVERIFY(TestSupport::waitFor([&] { QMutexLocker l(&mutex); return announced.last() == notice.objectName; }));
        // Shown and counted, as start-up asks of the kit.
        QCOMPARE(client->getMessageCount(IMConversationTypePrivate, QStringLiteral("100")), before + 1);
    }

    // With the student's session loaded, every conversation of the tab opens its own screen;
    // the group and friend notice lists show the demo notices.
    void everyConversationOpensItsScreen()
    {
        UIAnimation::setEnabled(false);
        WholeUserInfoService& session = WholeUserInfoService::getInstance();
        session.setCurUserId(10001);
        auto loaded = std::make_shared<int>(0);
        session.loadResFromServer([loaded] { *loaded = 1; }, [loaded](qint64, const QString&) { *loaded = -1; });
        QVERIFY(TestSupport::waitFor([loaded] { return *loaded != 0; }));
        QCOMPARE(*loaded, 1);
        IMKit::getInstance().useClient(client.get());
        UIWindow window;
        auto* nav = new UINavigationController(new ConversationListViewController());
        window.setRootViewController(nav);
        window.resize(375, 667);
        window.makeKeyAndVisible();
        ScreenDriver ui(&window);
        const QList<QPair<const char*, const char*>> rows{
            {"群组通知", "GroupNotificationConversationController"}, {"好友通知", "FriendNotificationConversationController"},
            {"查寝通知", nullptr}, {"请假通知", nullptr}, {"上课签到通知", nullptr}, {"活动通知", nullptr},
            {"模拟签到通知", nullptr}, {"学校通知", nullptr}, {"系统消息", nullptr}};
        for (const auto& [title, screen] : rows) {
            const QString text = QString::fromUtf8(title);
            auto* table = qobject_cast<UIScrollView*>(ui.findTable());
            QVERIFY(table);
            table->setContentOffset(QPointF(0, 0), false);
            // The tab fills its rows as the kit hands them over: on a busy machine the first row
            // can still be on its way, so scroll on until it shows rather than a fixed few times.
            const bool shown = TestSupport::waitFor([&] {
                if (ui.findCell(text)) return true;
                ui.scrollUp(table, 150);
                return ui.findCell(text) != nullptr;
            });
            QVERIFY2(shown, title);
            QVERIFY(ui.tap(ui.findCell(text)));
            QVERIFY2(TestSupport::waitFor([nav] { return nav->viewControllers().size() == 2 && !nav->isInTransition(); }), title);
            TestSupport::settle();
            const QString opened = QString::fromLatin1(nav->topViewController()->metaObject()->className());
            if (screen) {
                QCOMPARE(opened, QString::fromLatin1(screen));
                // The bar names the list as the tab's row does.
                QVERIFY2(TestSupport::waitFor([nav, text] { return nav->topViewController()->title() == text; }), title);
                ui.screenshot(QStringLiteral("notice_list_%1").arg(QLatin1String(screen)));
            } else {
                QVERIFY2(opened.endsWith(QLatin1String("Controller")), qPrintable(opened));
            }
            nav->popViewControllerAnimated(false);
            QVERIFY(TestSupport::waitFor([nav] { return nav->viewControllers().size() == 1 && !nav->isInTransition(); }));
        }
        IMKit::getInstance().useClient(nullptr);
    }

    void cleanupTestCase()
    {
        client->disconnect();
    }
};

SA_TEST_MAIN(TstNoticeDelivery)
#include "tst_notice_delivery.moc"
