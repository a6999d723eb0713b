/*
 * Sets up the process-wide services at launch and then serves as the chat kit's delegate and data
 * source. didFinishLaunchingWithOptions() runs the set-up in a fixed order and notes each finished
 * step in m_launchLog. Later, incoming messages go through onReceived() to the installed handler,
 * while a separate notification drives the badge count. Local notices pass from the kit to the
 * tray, and a click on one leads to its conversation. The info methods answer the kit's questions
 * about users and groups from WholeUserInfoService.
 */
#include "AppDelegate.h"

#include "app/AppRouter.h"
#include "app/ControllerJumpService.h"
#include "foundation/store/AppConfig.h"
#include "chat/ProcessCustomMsgService.h"
#include "chat/message/CustomMessages.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/SessionEndAlert.h"
#include "login/DeviceInfoUtil.h"
#include "platform/device/Device.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/maps/MapServices.h"
#include "platform/maps/PositionSource.h"
#include "platform/speech/SpeechSynthesizer.h"
#include "platform/stats/StatsRecorder.h"
#include "session/service/MessagesBadge.h"
#include "platform/ui/UIViewController.h"
#include "session/service/WholeUserInfoService.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <utility>

const QString AppDelegate::kStatsAppKey = QStringLiteral("5aa866a9792e53480a52b3ae");
const QString AppDelegate::kIMAppKey = QStringLiteral("k7p2m9x4q1w8z");
const QString AppDelegate::kSpeechAppId = QStringLiteral("3e8a1c5f");
const QString AppDelegate::kTokenExpiredText = QStringLiteral("用户令牌过期，请重新登录");
const QString AppDelegate::kLoggedInElsewhereText = QStringLiteral("您已经在其他客户端登录");

namespace {
const QString kVoiceName = QStringLiteral("xiaoyan");
}

AppDelegate::AppDelegate() = default;

AppDelegate& AppDelegate::getInstance()
{
    static AppDelegate* delegate = new AppDelegate();   // lives as long as the process
    return *delegate;
}

const QStringList& AppDelegate::customMessageTypes()
{
    static const QStringList types = [] {
        QStringList classes;
        for (const CustomMessageType& type : customMessageTypeTable()) {
            classes << type.className;
        }
        return classes;
    }();
    return types;
}

const QStringList& AppDelegate::silentMessageObjectNames()
{
    // Built once from the same table as customMessageTypes(), so marking a type silent in that
    // table is enough to keep it out of the badge count.
    static const QStringList names = [] {
        QStringList silent;
        for (const CustomMessageType& type : customMessageTypeTable()) {
            if (type.silent) silent << type.objectName;
        }
        return silent;
    }();
    return names;
}

// Clearing the log first means that a repeated run records its own steps only. A step is logged
// after its work is done, so the last entry shows how far the launch got.
bool AppDelegate::didFinishLaunchingWithOptions()
{
    m_launchLog.clear();
    IMKit& kit = IMKit::getInstance();

    StatsRecorder::getInstance().setAppKey(kStatsAppKey);
    m_launchLog << QStringLiteral("stats");
    kit.initWithAppKey(kIMAppKey);
    // The relay is the installation's setting, like the server.
    kit.client().setServerUrl(QUrl(AppConfig::instance().chatRelayUrl()));
    m_launchLog << QStringLiteral("im");
    m_launchLog << QStringLiteral("statusbar");   // light content: the base screens prefer it

    // The size must match exactly: 1242 by 2208 gives portraits of 56, and any other screen mode
    // gives 46.
    kit.setGlobalConversationPortraitSize(Device::screenModeSize() == QSize(1242, 2208) ? QSize(56, 56) : QSize(46, 46));
    m_launchLog << QStringLiteral("portrait_size");

    // The key, the service and the position source are the installation's settings.
    const AppConfig& config = AppConfig::instance();
    MapServices::setServiceUrlSource(&AppConfig::currentMapsServiceUrl);
    PositionSource::shared().configure(config.locationSource());
    // The key is set on each of the four services separately, after the service address and the
    // position source are in place.
    for (MapServices::Service s : {MapServices::Search, MapServices::Map, MapServices::Location, MapServices::Navigation}) {
        MapServices::sharedServices(s).setApiKey(config.mapsApiKey());
    }
    m_launchLog << QStringLiteral("maps");

    kit.setPortraitImageViewCornerRadius(4);
    m_launchLog << QStringLiteral("portrait_radius");

    // This comes before the receive delegate is set below, so onReceived() already has a handler
    // when the first message arrives.
    registerNoticeTypesAndReceiver();
    m_launchLog << QStringLiteral("message_types");

    kit.setConnectionStatusDelegate(this);
    kit.setUserInfoDataSource(this);
    kit.setGroupInfoDataSource(this);
    kit.setGroupUserInfoDataSource(this);
    kit.setReceiveMessageDelegate(this);
    m_launchLog << QStringLiteral("im_delegates");

    kit.setEnableTypingStatus(true);
    kit.setShowUnknownMessage(true);
    kit.setShowUnknownMessageNotification(true);
    // A raised notice is shown, not opened: only the user's click on it opens its conversation.
    kit.client().setLocalNotificationHandler([this](const IMLocalNotification& n) {
        // The tray icon is a GUI object and must be created and used on the main thread, so the
        // notice is copied into the block and shown from there.
        Dispatch::mainAsync([this, n] { showLocalNotification(n); });
    });
    m_launchLog << QStringLiteral("im_options");

    // Badge, sound and alert; the desktop has one kind of registration.
    didRegisterUserNotificationSettings();
    m_launchLog << QStringLiteral("push");

    // One observation, however often the set-up runs.
    NotificationCenter::defaultCenter().removeObserver(this, kIMDispatchMessageNotification);
    NotificationCenter::defaultCenter().addObserver(this, kIMDispatchMessageNotification,
                                                    [this](const Notification& n) { didReceiveMessageNotification(n); });
    m_launchLog << QStringLiteral("dispatch_observer");

    const QString deviceId = DeviceInfoUtil::deviceIdInChainKey();
    // The id is written only when none is stored, so an id from an earlier launch is kept.
    if (deviceId.isEmpty()) {
        DeviceInfoUtil::storeDeviceIdIntoChainKey(Device::identifierForVendor());
    }
    m_launchLog << QStringLiteral("device_id");

    configIFlySpeech();
    m_launchLog << QStringLiteral("speech");

    installScreenHooks();
    return true;
}

void AppDelegate::installScreenHooks()
{
    // The router and the two hooks are installed before launch returns. The first hook records the
    // current screen, which didReceiveLocalNotification() later relies on.
    AppRouter::install();
    BaseScreenHooks::setCurViewControllerHandler(
        [](UIViewController* vc) { AppSessionValues::getInstance().setCurViewController(vc); });
    BaseScreenHooks::setGoBackToLoginHandler(
        [](UIViewController* vc) { ControllerJumpService::jumpToLoginController(vc); });
    // An ended session is answered over whatever is on top, whether a base screen was ever
    // loaded or not (the launch screen's own check of a stale session).
    SessionEndAlert::listen();
}

void AppDelegate::registerNoticeTypesAndReceiver()
{
    // The chat feature's notice types, in the order of customMessageTypes(); every received
    // message then goes to the chat feature's dispatch.
    registerCustomMessageTypes();
    setReceivedMessageHandler([](const IMMessage& message) { ProcessCustomMsgService::getInstance().processMsg(message); });
}

void AppDelegate::didRegisterUserNotificationSettings()
{
    m_remoteRegistered = true;
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QString& deviceTokenDescription)
{
    QString token = deviceTokenDescription;
    // Turns a printed token such as "<ab12 cd34>" into "ab12cd34", the form handed to the kit.
    token.remove(QLatin1Char('<')).remove(QLatin1Char('>')).remove(QLatin1Char(' '));
    IMKit::getInstance().setDeviceToken(token);
}

void AppDelegate::didReceiveLocalNotification(const IMLocalNotification& notification)
{
    Dispatch::mainAsync([notification] {
        // The current screen is looked up when the block runs, not when the notice was clicked, so
        // it is the one on show at that moment. With no current screen the notice is dropped.
        auto* current = qobject_cast<UIViewController*>(AppSessionValues::getInstance().curViewController());
        if (current) {
            ControllerJumpService::jumpToConversationController(current, notification);
        }
    });
}

void AppDelegate::showLocalNotification(const IMLocalNotification& notification)
{
    // One notice is remembered at a time, and a newer one replaces it, so a click opens the
    // conversation of the latest. It is stored even when the tray cannot show it.
    m_shownNotice = notification;
    if (!QSystemTrayIcon::isSystemTrayAvailable() || !QSystemTrayIcon::supportsMessages()) return;
    // The icon is made at the first notice and reused afterwards. That also keeps the click
    // connected once; connecting per notice would run the handler several times for one click.
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(QApplication::windowIcon(), this);
        connect(m_tray, &QSystemTrayIcon::messageClicked, this, [this] { localNotificationClicked(); });
        m_tray->show();
    }
    m_tray->showMessage(QStringLiteral("学生事务"), notification.alertBody);
}

void AppDelegate::localNotificationClicked()
{
    if (!m_shownNotice) return;
    // The stored notice is taken out before it is used, so a second click without a new notice
    // finds nothing and returns above.
    const IMLocalNotification notice = *std::exchange(m_shownNotice, std::nullopt);
    didReceiveLocalNotification(notice);
}

void AppDelegate::applicationDidEnterBackground()
{
    // The icon shows what the messages tab shows: one count of what is unread.
    setApplicationIconBadgeNumber(MessagesBadge::count());
}

void AppDelegate::configIFlySpeech()
{
    // Both values are filled in by a single arg() call, giving "appid=...,timeout=20000". The
    // utility is created before the synthesizer is fetched and configured.
    SpeechUtility::createUtility(QStringLiteral("appid=%1,timeout=%2").arg(kSpeechAppId, QStringLiteral("20000")));
    SpeechUtility::setLogLevel(0);
    SpeechSynthesizer& tts = SpeechSynthesizer::sharedInstance();
    tts.setEngineName(AppConfig::instance().speechEngine());
    tts.setParameter(QStringLiteral("50"), SpeechSynthesizer::kSpeed);
    tts.setParameter(QStringLiteral("50"), SpeechSynthesizer::kVolume);
    tts.setParameter(kVoiceName, SpeechSynthesizer::kVoiceName);
    tts.setParameter(QStringLiteral("8000"), SpeechSynthesizer::kSampleRate);
    tts.setParameter(QString(), SpeechSynthesizer::kAudioFilePath);
}

// The reason travels as the notification's object, so whoever handles it receives the text to
// show. Other status values are ignored here.
void AppDelegate::onConnectionStatusChanged(int status)
{
    // Both end the session through the one road the screens handle.
    if (status == IMConnectionStatusTokenIncorrect) {
        NotificationCenter::defaultCenter().postNotificationName(kGoBackToLoginVcNotification, kTokenExpiredText);
    } else if (status == IMConnectionStatusKickedOfflineByOtherClient) {
        NotificationCenter::defaultCenter().postNotificationName(kGoBackToLoginVcNotification, kLoggedInElsewhereText);
    }
}

void AppDelegate::onReceived(const IMMessage& message, int)
{
    if (m_receivedHandler) {
        m_receivedHandler(message);
    }
}

void AppDelegate::setReceivedMessageHandler(std::function<void(const IMMessage&)> handler)
{
    m_receivedHandler = std::move(handler);
}

// Counts a message only if it was received and its type is not silent; messages sent by the user
// return at the first test.
void AppDelegate::didReceiveMessageNotification(const Notification& notification)
{
    const IMMessage message = notification.object.value<IMMessage>();
    if (message.messageDirection != IMMessageDirectionReceive) {
        return;
    }
    // The content's own object name takes precedence; the name on the message serves when there is
    // no content.
    const QString name = message.content ? message.content->objectName() : message.objectName;
    if (silentMessageObjectNames().contains(name)) {
        return;
    }
    // The addition is atomic, so no count is lost if notifications arrive on different threads.
    m_badge.fetchAndAddOrdered(1);
}

namespace {
IMUserInfo kitUserOf(const BaseUserInfoBO& user)
{
    const RongUserInfo info = user.getRongUserInfo();
    return IMUserInfo{info.userId, info.name, info.portraitUri};
}
} // namespace

void AppDelegate::getUserInfoWithUserId(const QString& userId, IMUserInfoCompletion completion)
{
    // An id that is not a number becomes 0 in toLongLong(). When no user is found, the completion
    // is still called, with nullopt.
    WholeUserInfoService::getInstance().getUserInfoById(userId.toLongLong(), [completion](UserInfoPtr user) {
        if (completion) completion(user ? std::optional<IMUserInfo>(kitUserOf(*user)) : std::nullopt);
    });
}

void AppDelegate::getGroupInfoWithGroupId(const QString& groupId, IMGroupInfoCompletion completion)
{
    WholeUserInfoService::getInstance().getGroupInfoById(groupId.toLongLong(), [completion](GroupInfoPtr group) {
        // For an unknown group the completion is not called at all, unlike in the user lookup
        // above.
        if (!completion || !group) return;
        const RongGroupInfo info = group->getRongGroupInfo();
        completion(IMGroupInfo{info.groupId, info.groupName, info.portraitUri});
    });
}

void AppDelegate::getUserInfoWithUserId(const QString& userId, const QString& groupId, IMUserInfoCompletion completion)
{
    // The session's maps are read on the GUI thread; the kit may ask from its own.
    if (!Dispatch::isMainThread()) {
        // The call repeats itself on the main thread with copies of its arguments and returns at
        // once, so the answer comes later and from that thread.
        Dispatch::mainAsync([this, userId, groupId, completion] { getUserInfoWithUserId(userId, groupId, completion); });
        return;
    }
    WholeUserInfoService& session = WholeUserInfoService::getInstance();
    const qint64 memberId = userId.toLongLong();
    // Membership in the group is tried first, so the kit gets the name and portrait that
    // memberKitInfo() gives for this member. The id in that answer is the string the kit asked
    // with.
    if (const GroupUserInfoPtr member = session.getGroupUserInfoByGroupId(groupId.toLongLong(), memberId)) {
        const RongUserInfo info = session.memberKitInfo(*member);
        if (completion) completion(IMUserInfo{userId, info.name, info.portraitUri});
        return;
    }
    // Someone not known as a member is looked up as a plain user.
    session.getUserInfoById(memberId, [completion](UserInfoPtr user) {
        if (!completion) return;
        // Here a user who is not found yields an empty info rather than nullopt, and missing
        // single fields become empty strings in the same way.
        IMUserInfo info;
        if (user) {
            info.userId = user->userId ? QString::number(*user->userId) : QString();
            info.name = user->userNickName.value_or(QString());
            info.portraitUri = user->userPortrait.value_or(QString());
        }
        completion(info);
    });
}

#include "moc_AppDelegate.cpp"
