// What the launch set-up leaves configured, and the delegate's answers to the messaging kit.
#include "support/TestSupport.h"

#include "app/AppDelegate.h"
#include "foundation/store/AppConfig.h"
#include "login/DeviceInfoUtil.h"
#include "platform/device/Device.h"
#include "platform/maps/MapServices.h"
#include "platform/speech/SpeechSynthesizer.h"
#include "platform/stats/StatsRecorder.h"

class TstAppStartup : public QObject {
    Q_OBJECT
private slots:
    void firstLaunchConfiguresTheKits()
    {
        QVERIFY(DeviceInfoUtil::deviceIdInChainKey().isNull());
        MapServices::resetConfigurationOrder();
        QVERIFY(AppDelegate::getInstance().didFinishLaunchingWithOptions());

        QCOMPARE(StatsRecorder::getInstance().appKey(), AppDelegate::kStatsAppKey);
        IMKit& kit = IMKit::getInstance();
        QCOMPARE(kit.client().appKey(), AppDelegate::kIMAppKey);
        QCOMPARE(kit.globalConversationPortraitSize(), QSize(46, 46));   // not a 1242 x 2208 screen
        QCOMPARE(kit.portraitImageViewCornerRadius(), 4.0);
        QVERIFY(kit.enableTypingStatus());
        QVERIFY(kit.showUnknownMessage());
        QVERIFY(kit.showUnknownMessageNotification());
        QCOMPARE(MapServices::configurationOrder(),
                 (QList<MapServices::Service>{MapServices::Search, MapServices::Map, MapServices::Location,
                                              MapServices::Navigation}));
        QCOMPARE(MapServices::sharedServices(MapServices::Navigation).apiKey(), AppConfig::instance().mapsApiKey());
        QCOMPARE(AppConfig::instance().mapsApiKey(), QStringLiteral("9f3b6d1a8c4e2f7a0b5d3c9e1f6a2b8d"));
        QCOMPARE(SpeechUtility::utilityParams(), QStringLiteral("appid=%1,timeout=20000").arg(AppDelegate::kSpeechAppId));
        QCOMPARE(SpeechUtility::logLevel(), 0);
        const auto params = SpeechSynthesizer::sharedInstance().parameterLog();
        QStringList keys;
        for (const auto& p : params) keys << p.first;
        QCOMPARE(keys, (QStringList{SpeechSynthesizer::kSpeed, SpeechSynthesizer::kVolume, SpeechSynthesizer::kVoiceName,
                                    SpeechSynthesizer::kSampleRate, SpeechSynthesizer::kAudioFilePath}));
        QCOMPARE(SpeechSynthesizer::sharedInstance().parameter(SpeechSynthesizer::kSampleRate), QStringLiteral("8000"));
        QCOMPARE(SpeechSynthesizer::sharedInstance().parameter(SpeechSynthesizer::kAudioFilePath), QString());
        // The device id is made from the vendor identifier on the first launch only.
        QCOMPARE(DeviceInfoUtil::deviceIdInChainKey(), Device::identifierForVendor());
        DeviceInfoUtil::storeDeviceIdIntoChainKey(QStringLiteral("kept-from-an-earlier-install"));
        AppDelegate::getInstance().didFinishLaunchingWithOptions();
        QCOMPARE(DeviceInfoUtil::deviceIdInChainKey(), QStringLiteral("kept-from-an-earlier-install"));
        QCOMPARE(AppDelegate::customMessageTypes().size(), 38);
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
