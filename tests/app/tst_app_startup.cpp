// What the launch set-up leaves configured, and the delegate's answers to the messaging kit.
#include "support/TestSupport.h"

#include "app/AppDelegate.h"
#include "foundation/store/AppConfig.h"
#include "login/DeviceInfoUtil.h"
#include "platform/device/Device.h"
#include "platform/maps/MapServices.h"
#include "platform/speech/SpeechSynthesizer.h"
#include "platform/stats/StatsRecorder.h"

#include <QRegularExpression>

class TstAppStartup : public QObject {
    Q_OBJECT
private slots:
    void firstLaunchConfiguresTheKits()
    {
        // Values no launch would choose, so that every figure below comes from the set-up.
        IMKit& kit = IMKit::getInstance();
        StatsRecorder::getInstance().setAppKey(QString());
        kit.setGlobalConversationPortraitSize(QSize(10, 10));
        kit.setPortraitImageViewCornerRadius(0);
        kit.setEnableTypingStatus(false);
        kit.setShowUnknownMessage(false);
        kit.setShowUnknownMessageNotification(false);
        AppConfig::instance().setChatRelayUrl(QStringLiteral("wss://chat.sa.example.edu.cn:9443/relay"));
        QVERIFY(DeviceInfoUtil::deviceIdInChainKey().isNull());
        MapServices::resetConfigurationOrder();
        AppDelegate& app = AppDelegate::getInstance();
        QVERIFY(!app.remoteNotificationsRegistered());

        QVERIFY(app.didFinishLaunchingWithOptions());

        // The steps in the order of the launch set-up.
        QCOMPARE(app.launchLog(),
                 (QStringList{"stats", "im", "statusbar", "portrait_size", "maps", "portrait_radius", "message_types",
                              "im_delegates", "im_options", "push", "dispatch_observer", "device_id", "speech"}));
        // The compiled-in keys have the kits' formats.
        const auto matches = [](const char* pattern, const QString& text) {
            return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern))).match(text).hasMatch();
        };
        QVERIFY(matches("[0-9a-f]{24}", StatsRecorder::getInstance().appKey()));
        QVERIFY(matches("[0-9a-z]{13}", kit.client().appKey()));
        // The kit speaks to the configured relay, not to an address of its own.
        QCOMPARE(kit.client().serverUrl(), QUrl(QStringLiteral("wss://chat.sa.example.edu.cn:9443/relay")));
        AppConfig::instance().resetToDefaults();
        QCOMPARE(kit.globalConversationPortraitSize(), QSize(46, 46));   // not a 1242 x 2208 screen
        QCOMPARE(kit.portraitImageViewCornerRadius(), 4.0);
        QVERIFY(kit.enableTypingStatus());
        QVERIFY(kit.showUnknownMessage());
        QVERIFY(kit.showUnknownMessageNotification());
        QVERIFY(app.remoteNotificationsRegistered());
        // One key on the four map services, in the order search, map, location, navigation.
        QCOMPARE(MapServices::configurationOrder(),
                 (QList<MapServices::Service>{MapServices::Search, MapServices::Map, MapServices::Location,
                                              MapServices::Navigation}));
        const QString mapsKey = MapServices::sharedServices(MapServices::Search).apiKey();
        QVERIFY(matches("[0-9a-f]{32}", mapsKey));
        // The key is a setting whose default is the service's own key.
        QCOMPARE(mapsKey, AppConfig::instance().mapsApiKey());
        QCOMPARE(mapsKey, QStringLiteral("9f3b6d1a8c4e2f7a0b5d3c9e1f6a2b8d"));
        for (auto service : {MapServices::Map, MapServices::Location, MapServices::Navigation})
            QCOMPARE(MapServices::sharedServices(service).apiKey(), mapsKey);
        // The speech kit: its id with a 20-second time-out, quiet, then the synthesizer's
        // parameters in their order and no audio file.
        QVERIFY(matches("appid=[0-9a-f]{8},timeout=20000", SpeechUtility::utilityParams()));
        QCOMPARE(SpeechUtility::logLevel(), 0);
        const auto params = SpeechSynthesizer::sharedInstance().parameterLog();
        QStringList keys;
        for (const auto& p : params) keys << p.first;
        QCOMPARE(keys, (QStringList{"speed", "volume", "voice_name", "sample_rate", "tts_audio_path"}));
        QCOMPARE(SpeechSynthesizer::sharedInstance().parameter("speed"), QStringLiteral("50"));
        QCOMPARE(SpeechSynthesizer::sharedInstance().parameter("volume"), QStringLiteral("50"));
        QVERIFY(!SpeechSynthesizer::sharedInstance().parameter("voice_name").isEmpty());
        QCOMPARE(SpeechSynthesizer::sharedInstance().parameter("sample_rate"), QStringLiteral("8000"));
        QCOMPARE(SpeechSynthesizer::sharedInstance().parameter("tts_audio_path"), QString());
        // The device id is made from the vendor identifier on the first launch only.
        QVERIFY(!Device::identifierForVendor().isEmpty());
        QCOMPARE(DeviceInfoUtil::deviceIdInChainKey(), Device::identifierForVendor());
        DeviceInfoUtil::storeDeviceIdIntoChainKey(QStringLiteral("kept-from-an-earlier-install"));
        QVERIFY(app.didFinishLaunchingWithOptions());
        QCOMPARE(DeviceInfoUtil::deviceIdInChainKey(), QStringLiteral("kept-from-an-earlier-install"));

        // The dispatched-message observer is in place, once however often the set-up ran: a
        // received text raises the badge by one.
        app.setApplicationIconBadgeNumber(0);
        IMMessage message;
        message.objectName = QStringLiteral("RC:TxtMsg");
        message.messageDirection = 2;
        NotificationCenter::defaultCenter().postNotificationName(kIMDispatchMessageNotification,
                                                                 QVariant::fromValue(message));
        QCOMPARE(app.applicationIconBadgeNumber(), 1);
    }

    void deviceDescription()
    {
        const DeviceInfo info = DeviceInfoUtil::getCurDeviceInfo();
        QCOMPARE(info.deviceId, DeviceInfoUtil::deviceIdInChainKey());
        QCOMPARE(info.manufacturer, QStringLiteral("Apple"));
        QCOMPARE(info.systemName, Device::systemName());
        QCOMPARE(info.model, Device::model());
        QVERIFY(!info.userId);
    }

    void pushTokenReachesTheKitAsBareDigits()
    {
        AppDelegate::getInstance().didRegisterForRemoteNotificationsWithDeviceToken(QStringLiteral("<0a1b2c3d 4e5f6a7b>"));
        QCOMPARE(IMKit::getInstance().client().deviceToken(), QStringLiteral("0a1b2c3d4e5f6a7b"));
    }

    void badge_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("raise");
        QTest::newRow("friend deleted") << "QV:FriendDeletedMsg" << 2 << 0;
        QTest::newRow("user info modified") << "QV:UserInfoModifiedMsg" << 2 << 0;
        QTest::newRow("group member added") << "QV:GroupMemberAddedMsg" << 2 << 0;
        QTest::newRow("join request handled") << "QV:JoinGroupRequestHandledMsg" << 2 << 1;
        QTest::newRow("text") << "RC:TxtMsg" << 2 << 1;
        QTest::newRow("sent text") << "RC:TxtMsg" << 1 << 0;
    }
    void badge()
    {
        QFETCH(QString, objectName);
        QFETCH(int, direction);
        QFETCH(int, raise);
        AppDelegate& app = AppDelegate::getInstance();
        app.setApplicationIconBadgeNumber(3);
        IMMessage message;
        message.objectName = objectName;
        message.messageDirection = direction;
        NotificationCenter::defaultCenter().postNotificationName(kIMDispatchMessageNotification,
                                                                 QVariant::fromValue(message));
        QCOMPARE(app.applicationIconBadgeNumber(), 3 + raise);
    }

    void backgroundBadgeIsTheUnreadCount()
    {
        AppDelegate::getInstance().setApplicationIconBadgeNumber(9);
        AppDelegate::getInstance().applicationDidEnterBackground();
        QCOMPARE(AppDelegate::getInstance().applicationIconBadgeNumber(), 0);   // nothing unread
    }
};

SA_TEST_MAIN(TstAppStartup)
#include "tst_app_startup.moc"
