// The road of someone trying the app for the first time, with the development server on ports
// that are not the defaults (as scripts/run-demo.sh picks when 8866 and 8867 are taken): the
// app is pointed at the server by its configuration file and at the chat relay by "--chat",
// through the app's own start-up; then it logs in through the login screen, shows the home
// menu with its icons from that server, receives a notice through that relay and talks to the
// customer service, whose messages are read back from the kit's store.
#include "support/DemoSchoolServer.h"
#include "support/LoginDriver.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "app/AppDelegate.h"
#include "campus/faq/FaqController.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "foundation/model/MenuModels.h"
#include "foundation/store/AppConfig.h"
#include "foundation/ui/ViewsWithObj.h"
#include "home/HomeViewController.h"
#include "login/ui/ViewController.h"
#include "platform/im/IMBuiltinMessages.h"
#include "platform/im/IMKit.h"
#include "platform/net/PictureUrl.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"

#include <QLineEdit>
#include <QTemporaryDir>

namespace {
const QString kSchool = QStringLiteral("江城理工大学");

template <class T>
T* findScreen(UIWindow& window)
{
    UIViewController* top = window.topViewController();
    auto* tabs = top ? top->tabBarController() : nullptr;
    if (!tabs) return nullptr;
    for (UIViewController* vc : tabs->viewControllers()) {
        auto* nav = qobject_cast<UINavigationController*>(vc);
        for (UIViewController* screen : nav ? nav->viewControllers() : QList<UIViewController*>{vc}) {
            if (auto* found = qobject_cast<T*>(screen)) return found;
        }
    }
    return nullptr;
}
} // namespace

class TstNewcomerRoad : public QObject {
    Q_OBJECT
    DemoSchoolServer demo;
    DevServer& server = demo.server;
    ChatRelay& relay = demo.relay;
    QTemporaryDir configDir;

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        const QString error = DemoSchoolServer::start(server, relay);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Free ports, never the defaults: an address written into the app or the demo data
        // would lead elsewhere (or nowhere) here.
        QVERIFY(server.port() != 8866);
        QVERIFY(relay.url().port() != 8867);
        QVERIFY(configDir.isValid());
    }

    void cleanupTestCase()
    {
        IMKit::getInstance().client().disconnect();
        AppConfig::instance().resetToDefaults();
    }

    void theRoadOnOtherPorts()
    {
        // The configuration as a newcomer writes it: the server in the file, the relay on the
        // command line; the position and speech kits stay on this machine.
        const QString config = configDir.filePath(QStringLiteral("student-affairs.conf"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[server]\nbaseUrl=%1\n[location]\nsource=fixed:30.50800,114.41640\n[speech]\nengine=none\n")
                       .arg(server.baseUrl())
                       .toUtf8());
        file.close();
        AppConfig::instance().applyArguments({QStringLiteral("student-affairs"), QStringLiteral("--config"), config,
                                              QStringLiteral("--chat"), relay.url().toString()});
        QCOMPARE(AppConfig::instance().baseUrl(), server.baseUrl());
        QCOMPARE(AppConfig::instance().chatRelayUrl(), relay.url().toString());
        QVERIFY(AppDelegate::getInstance().didFinishLaunchingWithOptions());

        UIWindow window;
        window.setRootViewController(new ViewController());
        window.makeKeyAndVisible();
        QString why;
        QVERIFY2(LoginDriver::logIn(&window, kSchool, QStringLiteral("2023010101"), DemoAccounts::password(), &why),
                 qPrintable(why));
        ScreenDriver ui(&window);

        // The home menu: every tile's icon comes from this server, and has arrived.
        HomeViewController* home = nullptr;
        QVERIFY(TestSupport::waitFor([&] { return (home = findScreen<HomeViewController>(window)) != nullptr; }));
        QList<UIImageView*> icons;
        QVERIFY(TestSupport::waitFor([&] {
            icons.clear();
            for (ViewWithObj* tile : home->menuViewArray()) {
                if (!tile->extra().canConvert<MenuItemBO>()) continue;
                if (auto* icon = tile->findChild<UIImageView*>()) icons << icon;
            }
            return icons.size() >= 12;   // the student's menu
        }, 15000));
        const QImage placeholder = UIImage::imageNamed(QStringLiteral("PlaceHolder")).toImage();
        for (UIImageView* icon : std::as_const(icons)) {
            const QUrl address = PictureUrl::resolve(icon->imageURL());
            QVERIFY2(address.port() == server.port(), qPrintable(icon->imageURL().toString()));
            QVERIFY2(TestSupport::waitFor([&] { return !ImageLoader::shared().cachedImage(icon->imageURL()).isNull(); }, 10000),
                     qPrintable(address.toString()));
            QVERIFY(icon->image().toImage() != placeholder);
        }
        ui.screenshot(QStringLiteral("newcomer_home"));

        // The chat connection is the configured relay's.
        IMClient& kit = IMKit::getInstance().client();
        QVERIFY(TestSupport::waitFor([&] { return kit.getConnectionStatus() == IMConnectionStatusConnected; }, 15000));
        QVERIFY(relay.isOnline(DemoAccounts::kStudent));

        // A notice through the relay reaches the store and the messages tab.
        const QString schoolAccount = ChatRelay::defaultSystemSender(QStringLiteral("QV:SchoolNoticeMsg"));
        const int before = kit.getMessageCount(IMConversationTypePrivate, schoolAccount);
        ChatNotice notice;
        notice.objectName = QStringLiteral("QV:SchoolNoticeMsg");
        notice.content = QJsonObject{{QStringLiteral("title"), QStringLiteral("停电通知")},
                                     {QStringLiteral("content"), QStringLiteral("今晚22:00宿舍区检修")}};
        notice.toUserId = DemoAccounts::kStudent;
        QVERIFY(relay.sendNotice(notice, &why));
        QVERIFY(TestSupport::waitFor([&] { return kit.getMessageCount(IMConversationTypePrivate, schoolAccount) == before + 1; }));
        QVERIFY(LoginDriver::tapTab(&window, QStringLiteral("消息")));
        QVERIFY(ui.waitForText(QStringLiteral("停电通知"), 5000));
        ui.screenshot(QStringLiteral("newcomer_messages"));

        // The customer service, from 我 → 常见问题: a question, the service's answer, both in the
        // store, the question sent.
        QVERIFY(LoginDriver::tapTab(&window, QStringLiteral("我")));
        QVERIFY(ui.waitForText(QStringLiteral("常见问题")));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("常见问题"))));
        FaqController* faq = nullptr;
        QVERIFY(TestSupport::waitFor([&] { return (faq = qobject_cast<FaqController*>(window.topViewController())) != nullptr; }));
        QWidget* service = faq->contactCustomServiceImageView();
        QVERIFY(TestSupport::waitFor([&] { return service->isVisible(); }));
        QVERIFY(ui.tap(service));
        QVERIFY(ui.waitForText(QStringLiteral("客服小妹")));
        QLineEdit* field = nullptr;
        QVERIFY(TestSupport::waitFor([&] { return (field = ui.findField()) != nullptr; }));
        ui.typeInto(field, QStringLiteral("第一次用，怎么请假？"));
        QVERIFY(ui.tapText(QStringLiteral("发送")));
        QVERIFY(ui.waitForText(ChatRelay::kCustomerServiceGreeting, 8000));
        const QString account = AppConfig::instance().customerServiceId();
        QList<IMMessage> stored;
        QVERIFY(TestSupport::waitFor([&] {
            stored = kit.getLatestMessages(IMConversationTypeCustomerService, account, 10);
            return stored.size() == 2 && stored.last().sentStatus == IMSentStatusSent;
        }));
        // Newest first: the service's answer, then the question.
        QCOMPARE(stored.first().messageDirection, int(IMMessageDirectionReceive));
        QCOMPARE(stored.first().contentAs<IMTextMessage>()->content, ChatRelay::kCustomerServiceGreeting);
        QCOMPARE(stored.last().messageDirection, int(IMMessageDirectionSend));
        QCOMPARE(stored.last().contentAs<IMTextMessage>()->content, QStringLiteral("第一次用，怎么请假？"));
        ui.screenshot(QStringLiteral("newcomer_customer_service"));
    }
};

SA_TEST_MAIN(TstNewcomerRoad)
#include "tst_newcomer_road.moc"
