#include "contacts/AddFriendReqController.h"

#include "session/service/FriendGroupMessages.h"
#include "session/service/WholeUserInfoService.h"

namespace {
constexpr qint64 kAgreed = 2;
// What the store reports when the request row cannot be handled; also for a notice without a
// readable request.
const QString kFriendRequestFailed = QStringLiteral("本地处理请求失败");
} // namespace

AddFriendReqController::AddFriendReqController(QObject* parent) : UserInfoViewController(parent, Layout::Outside) {}

BaseUserInfoBO AddFriendReqController::shownUser() const
{
    return m_addFriendReq ? m_addFriendReq->userInfo : BaseUserInfoBO();
}

void AddFriendReqController::viewDidLoad()
{
    // The payload first: the table fills itself as soon as the base has built it.
    if (const auto* content = m_rcMessage.contentAs<AddFriendRequestMessage>()) {
        m_addFriendReq = content->request;
    }
    UserInfoViewController::viewDidLoad();
    setTitle(QStringLiteral("好友申请"));
    firstBtn()->setTitle(QStringLiteral("同意"));
    secBtn()->setTitle(QStringLiteral("拒绝"));
}

void AddFriendReqController::firstButtonClicked(UIButton*)
{
    answer(kAgreed);
}

void AddFriendReqController::secondButtonClicked(UIButton*)
{
    answer(3);
}

void AddFriendReqController::answer(qint64 dealStatus)
{
    if (!m_addFriendReq) {
        runWithProgress([](Done, Failure ko) { ko(-1, kFriendRequestFailed); }, QString());
        return;
    }
    const AddFriendReq req = *m_addFriendReq;
    QPointer<AddFriendReqController> self(this);
    runWithProgress(
        [req, dealStatus](Done ok, Failure ko) {
            WholeUserInfoService::getInstance().dealFriendReq(req.reqId, dealStatus, req.userInfo, ok, ko);
        },
        dealStatus == kAgreed ? QStringLiteral("同意好友申请成功") : QStringLiteral("拒绝好友申请成功"),
        [self] { self->popSelf(); });
}

#include "moc_AddFriendReqController.cpp"
