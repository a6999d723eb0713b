/*
 * Adapts the base person screen to somebody who can be asked to become a friend. The base builds
 * the table and buttons; viewDidLoad retitles the first button and hides the second, and a tap
 * fills a request from the session and the shown person.
 */
#include "contacts/StrangerViewController.h"

#include "session/service/IMHttpTool.h"
#include "session/service/WholeUserInfoService.h"

StrangerViewController::StrangerViewController(QObject* parent) : UserInfoViewController(parent, Layout::Outside) {}

QString StrangerViewController::greeting(const QString& nickName)
{
    return QStringLiteral("你好，我是%1").arg(nickName);
}

void StrangerViewController::viewDidLoad()
{
    UserInfoViewController::viewDidLoad();
    setTitle(userInfo().userNickName.value_or(QString()));
    // The buttons exist only once the base's viewDidLoad() has run.
    firstBtn()->setTitle(QStringLiteral("加好友"));
    secBtn()->hide();
}

void StrangerViewController::firstButtonClicked(UIButton*)
{
    // Stays active: every tap sends a request of its own.
    WholeUserInfoService& session = WholeUserInfoService::getInstance();
    const UserInfoPtr me = session.curUserInfo();
    AddFriendReqParam request;
    // The id comes from the user record when it has one, else from the session's curUserId().
    request.reqUserId = me && me->userId ? *me->userId : session.curUserId();
    request.recvUserId = userInfo().userId.value_or(0);
    request.reqInfo = greeting(me ? me->userNickName.value_or(QString()) : QString());
    runWithProgress([request](Done ok, Failure ko) { IMHttpTool::addFriendRequest(request, ok, ko); },
                    QStringLiteral("好友请求发送成功"));
}

#include "moc_StrangerViewController.cpp"
