/*
 * Drives a login as a chain of callbacks: credentials, session ids, the device check for user
 * types below 2, the resources, then the message store and the chat connection. A failure up to
 * and including the resources ends the chain with onFail, while the outcome of the chat connection
 * is never told to the listener. Resuming a stored session joins at the resources, read locally,
 * and skips the credentials and the device check.
 */
#include "LoginService.h"

#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "session/service/BindInfoService.h"
#include "login/DeviceInfoUtil.h"
#include "login/LoadDataService.h"
#include "login/LoginSession.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/im/IMKit.h"
#include "session/db/AddFriendReqDao.h"
#include "session/db/GroupInfoDao.h"
#include "session/db/GroupRelationDao.h"
#include "session/db/JoinGroupReqDao.h"
#include "session/db/UserInfoDao.h"
#include "session/db/UserRelationDao.h"

#include <QPointer>

const QString LoginService::kPasswordChecked = QStringLiteral("密码验证成功");
const QString LoginService::kNoBoundDevice = QStringLiteral("当前账号未绑定设备");
const QString LoginService::kOtherBoundDevice = QStringLiteral("绑定设备与当前设备不一致");

namespace {

// The listener as the login holds it: reports are dropped once a listening screen is gone.
class ListenerRef {
public:
    // Whether the listener is a QObject is remembered separately, because a QPointer that was
    // cleared looks the same as one that never held anything. A listener that is no QObject is
    // kept as a plain pointer and cannot be noticed going away.
    explicit ListenerRef(OnLoginListener* listener)
        : m_listener(listener), m_object(dynamic_cast<QObject*>(listener)), m_isObject(m_object != nullptr)
    {
    }
    void progress(const QString& text) const { if (OnLoginListener* l = get()) l->onProgress(text); }
    void success() const { if (OnLoginListener* l = get()) l->onSuccess(); }
    void fail(qint64 code, const QString& desc) const { if (OnLoginListener* l = get()) l->onFail(code, desc); }

private:
    OnLoginListener* get() const { return (m_isObject && !m_object) ? nullptr : m_listener; }
    OnLoginListener* m_listener;
    QPointer<QObject> m_object;
    bool m_isObject;
};

// The user's messages are there from the log-in on, whether or not the relay can be reached:
// what is sent while it cannot is kept, failed, to be sent again.
void openCurrentUsersMessages()
{
    const auto user = LoginSession::curUserInfo();
    // Without a user, or with an id that is missing or not above 0, no store is opened.
    if (user && user->userId.value_or(0) > 0) {
        IMKit::getInstance().client().openMessageStore(QString::number(*user->userId));
    }
}

void connectCurrentUser()
{
    const auto user = LoginSession::curUserInfo();
    // A missing token is passed as an empty text, which makes connectRongWithToken ask for a new
    // one.
    LoginService::getInstance().connectRongWithToken(user ? user->ryToken.value_or(QString()) : QString(),
                                                     user ? user->userId.value_or(0) : 0);
}

void loadFromServer(const ListenerRef& listener)
{
    LoadDataService::getInstance().loadDataFromServerSuccess(
        [listener] {
            // The store is opened before success is told, so a screen that reacts at once finds it
            // open. The connection starts last and cannot turn the login into a failure.
            openCurrentUsersMessages();
            listener.success();
            connectCurrentUser();
        },
        [listener](const QString& text) { listener.progress(text); },
        [listener](qint64 code, const QString& message) { listener.fail(code, message); });
}

// Students may log in only on the device bound to their account.
void checkDevice(const ListenerRef& listener)
{
    BindInfoService::getInstance().loadResFromServer(
        [listener] {
            const auto bound = BindInfoService::getInstance().deviceInfo();
            // The load can succeed and still bring no device, which is told apart from a different
            // device by its own code.
            if (!bound) {
                listener.fail(405, LoginService::kNoBoundDevice);
                return;
            }
            const QString mine = DeviceInfoUtil::deviceIdInChainKey();
            // An id missing on either side counts as a mismatch, so two missing ids do not match
            // each other.
            if (!bound->deviceId || mine.isNull() || *bound->deviceId != mine) {
                listener.fail(404, LoginService::kOtherBoundDevice);
                return;
            }
            // The wipe of the local copies begins only here, so a refused device leaves them as
            // they were.
            loadFromServer(listener);
        },
        [listener](qint64 code, const QString& message) { listener.fail(code, message); });
}

void setKitUserIfCurrent()
{
    // The user is read when the connection succeeds, not when it was started; with no current user
    // the kit's user stays unchanged.
    if (const auto user = LoginSession::curUserInfo()) {
        LoginSession::setKitCurrentUserInfo(*user);
    }
}

// One connection attempt; a rejected token is answered by one new token, tried once.
void connectOnce(const QString& token, qint64 userId, bool replaceRejected);

void connectWithNewToken(qint64 userId)
{
    Dispatch::mainAsync([userId] {
        // The new token is tried with replaceRejected false, which ends the chain: a second
        // rejection asks for nothing more. If no token can be had, the attempt ends silently.
        LoginSession::getNewRCToken(
            userId, [userId](const QString& token) { connectOnce(token, userId, false); },
            [](qint64, const QString&) {});
    });
}

void connectOnce(const QString& token, qint64 userId, bool replaceRejected)
{
    IMKit::getInstance().client().connectWithToken(
        token, [](const QString&) { setKitUserIfCurrent(); },
        [userId, replaceRejected] {
            if (replaceRejected) {
                connectWithNewToken(userId);
            }
        },
        [](int) {});
}

} // namespace

LoginService::LoginService()
{
    GroupInfoDao::getInstance();
    GroupRelationDao::getInstance();
    JoinGroupReqDao::getInstance();
    UserInfoDao::getInstance();
    UserRelationDao::getInstance();
    AddFriendReqDao::getInstance();
}

LoginService& LoginService::getInstance()
{
    static LoginService* service = new LoginService();   // lives until the process ends
    return *service;
}

void LoginService::login(const QString& account, const QString& password, qint64 schoolId, OnLoginListener* listener)
{
    const ListenerRef ref(listener);
    CommonHttpTool::loginWithSchoolId(
        schoolId, account, password,
        [ref, schoolId](const LoginResult& result) {
            ref.progress(kPasswordChecked);
            // The stored id is what loginFromLocal reads at a later launch; the other two setters
            // serve the running session. All three come before the device check and the loads.
            NSUserDefaultUtil::storeUserId(result.userId);
            LoginSession::setCurUserId(result.userId);
            AppSessionValues::getInstance().setCurUserId(result.userId);
            // The school chosen on the login screen counts, not the one of the reply.
            AppSessionValues::getInstance().setSchoolId(schoolId);
            // Types 0 and 1 go through the device check; 2 and above go straight to the resources.
            if (result.userType < 2) {
                checkDevice(ref);
            } else {
                loadFromServer(ref);
            }
        },
        [ref](qint64 code, const QString& message) { ref.fail(code, message); });
}

void LoginService::loginFromLocal(OnLoginListener* listener)
{
    const ListenerRef ref(listener);
    AppSessionValues::getInstance().setCurUserId(NSUserDefaultUtil::getUserId());
    AppSessionValues::getInstance().setSchoolId(NSUserDefaultUtil::getSchoolId());
    // Both callbacks are empty, so a missing bound device neither fails nor delays the resuming by
    // its answer.
    BindInfoService::getInstance().loadResFromLocal({}, {});
    LoadDataService::getInstance().loadDataFromLocalSuccess(
        [ref] {
            openCurrentUsersMessages();
            connectCurrentUser();
            ref.success();
        },
        [ref](const QString& text) { ref.progress(text); },
        [ref](qint64 code, const QString& message) { ref.fail(code, message); });
}

void LoginService::connectRongWithToken(const QString& token, qint64 userId, std::function<void()>,
                                        std::function<void(qint64, const QString&)>)
{
    // An empty token skips the first attempt, so on either path at most one new token is requested
    // per call.
    if (token.isEmpty()) {
        connectWithNewToken(userId);
        return;
    }
    connectOnce(token, userId, true);
}
