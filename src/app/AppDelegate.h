#pragma once
// The application delegate: the launch set-up of the platform kits, the answers to the
// messaging kit (connection status, received messages), the icon badge and the routing of a
// tapped local notification. The session values it holds for the rest of the system live in
// AppSessionValues.
#include "platform/im/IMClient.h"
#include "platform/im/IMKit.h"
#include "platform/notification/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <optional>

class QSystemTrayIcon;

class UIWindow;

class AppDelegate : public QObject,
                    public IMConnectionStatusDelegate,
                    public IMReceiveMessageDelegate,
                    public IMUserInfoDataSource,
                    public IMGroupInfoDataSource,
                    public IMGroupUserInfoDataSource {
    Q_OBJECT
public:
    // Compiled-in keys of the kits.
    static const QString kStatsAppKey;
    static const QString kIMAppKey;
    static const QString kSpeechAppId;
    static const QString kTokenExpiredText;        // "用户令牌过期，请重新登录"
    static const QString kLoggedInElsewhereText;   // "您已经在其他客户端登录"

    static AppDelegate& getInstance();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The launch set-up, in its fixed order; answers true.
    bool didFinishLaunchingWithOptions();
    void didRegisterUserNotificationSettings();
    // The push token's description ("<0a1b 2c3d>") reaches the kit as bare hexadecimal digits.
    void didRegisterForRemoteNotificationsWithDeviceToken(const QString& deviceTokenDescription);
    // The user tapped (clicked) a notice: its conversation opens.
    void didReceiveLocalNotification(const IMLocalNotification& notification);
    // The kit raised a notice (a message came while the app was not in front): it shows on the
    // desktop where the desktop has a place for notices, and opens nothing until the user clicks
    // it. Its coming is not a tap, nor is the app's window raised or activated afterwards. A
    // desktop with no tray (or one that shows no messages) has no place for it: the notice is
    // kept as the one shown last but nothing shows, so nothing can be clicked; the message waits
    // in the messages tab with its unread count and the icon's badge, as any message does.
    void showLocalNotification(const IMLocalNotification& notification);
    // The user clicked the notice shown last.
    void localNotificationClicked();
    // The notice shown last, until it is clicked.
    std::optional<IMLocalNotification> shownLocalNotification() const { return m_shownNotice; }
    void applicationDidEnterBackground();
    void configIFlySpeech();

    // Messaging kit answers (on the kit's thread).
    void onConnectionStatusChanged(int status) override;
    void onReceived(const IMMessage& message, int left) override;
    void didReceiveMessageNotification(const Notification& notification);
    void getUserInfoWithUserId(const QString& userId, IMUserInfoCompletion completion) override;
    void getGroupInfoWithGroupId(const QString& groupId, IMGroupInfoCompletion completion) override;
    void getUserInfoWithUserId(const QString& userId, const QString& groupId, IMUserInfoCompletion completion) override;
    // Who handles each received message (the chat feature's custom message handling).
    void setReceivedMessageHandler(std::function<void(const IMMessage&)> handler);

    // The icon badge.
    int applicationIconBadgeNumber() const { return m_badge.loadAcquire(); }
    void setApplicationIconBadgeNumber(int value) { m_badge.storeRelease(value); }

    bool remoteNotificationsRegistered() const { return m_remoteRegistered; }
    // The launch steps in the order they ran.
    QStringList launchLog() const { return m_launchLog; }

    // The custom chat message types registered at launch, in order (class names), and below the
    // silent ones: both read from the chat's type table.
    static const QStringList& customMessageTypes();
    // Received contents (object names) that do not raise the icon badge.
    static const QStringList& silentMessageObjectNames();

private:
    AppDelegate();
    // The base screens report the screen on display and hand an ended session to the router;
    // the lower layers reach the router through the routing interface.
public:
    static void installScreenHooks();

private:
    // The chat's notice types with the kit, and the chat's dispatch as the receiver of every
    // received message.
    void registerNoticeTypesAndReceiver();

    QAtomicInt m_badge = 0;
    bool m_remoteRegistered = false;
    std::optional<IMLocalNotification> m_shownNotice;
    QSystemTrayIcon* m_tray = nullptr;   // made with the first notice, where the desktop has a tray
    QStringList m_launchLog;
    std::function<void(const IMMessage&)> m_receivedHandler;
};
