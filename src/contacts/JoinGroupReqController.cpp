/*
 * Shows one request to join a group and passes on the user's answer. The message must be set
 * before the view loads, because viewDidLoad reads the payload and looks up the group from it
 * once; shownUser and the extra row then draw on those two members. Row 1 of section 0 belongs to
 * this class and the other rows to the base. Both buttons end in answer, which differs only by the
 * status sent and the text reported.
 */
#include "contacts/JoinGroupReqController.h"

#include "session/service/FriendGroupMessages.h"
#include "foundation/ui/TextCells.h"

namespace {
constexpr qint64 kJoinAgreed = 2;
// What the store reports when the request row cannot be handled; also for a notice without a
// readable request.
const QString kJoinRequestFailed = QStringLiteral("操作群组申请失败");
} // namespace

JoinGroupReqController::JoinGroupReqController(QObject* parent) : UserInfoViewController(parent, Layout::Outside) {}

BaseUserInfoBO JoinGroupReqController::shownUser() const
{
    // Without a payload the base gets an empty user rather than an error.
    return m_joinGroupReq ? m_joinGroupReq->userInfo : BaseUserInfoBO();
}

void JoinGroupReqController::viewDidLoad()
{
    // The payload and the group first: the table fills itself as soon as the base has built it.
    if (const auto* content = m_rcMessage.contentAs<JoinGroupRequestMessage>()) {
        m_joinGroupReq = content->joinGroupReq;
    }
    if (m_joinGroupReq) {
        const auto& groups = WholeUserInfoService::getInstance().curUserGroupDict();
        m_groupInfoBO = groups ? groups->value(m_joinGroupReq->groupId) : nullptr;
    }
    UserInfoViewController::viewDidLoad();
    // Set after the base has loaded, so these texts replace any it puts there.
    setTitle(QStringLiteral("加群申请"));
    firstBtn()->setTitle(QStringLiteral("同意"));
    secBtn()->setTitle(QStringLiteral("拒绝"));
}

UITableViewCell* JoinGroupReqController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    // The section has two rows, so only row 1 goes past this test; heightForRowAtIndexPath must
    // single out the same row.
    if (indexPath.section != 0 || indexPath.row == 0) {
        return UserInfoViewController::cellForRowAtIndexPath(tableView, indexPath);
    }
    auto* cell = new TextContentCell(UITableViewCellStyle::Default, QStringLiteral("text_content"));
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    const QString name = m_groupInfoBO ? m_groupInfoBO->groupName.value_or(QString()) : QString();
    cell->contentLabel->setText(QStringLiteral("申请加入 %1").arg(name));
    cell->layoutSubviews();
    return cell;
}

double JoinGroupReqController::heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    if (indexPath.section == 0 && indexPath.row == 1) return 44;
    return UserInfoViewController::heightForRowAtIndexPath(tableView, indexPath);
}

void JoinGroupReqController::firstButtonClicked(UIButton*)
{
    answer(kJoinAgreed);
}

void JoinGroupReqController::secondButtonClicked(UIButton*)
{
    answer(3);
}

void JoinGroupReqController::answer(qint64 dealStatus)
{
    // With no request there is nothing to send. The failure callback is called at once with -1, so
    // the error takes the same way to the user as one from the store.
    if (!m_joinGroupReq) {
        runWithProgress([](Done, Failure ko) { ko(-1, kJoinRequestFailed); }, QString());
        return;
    }
    // The task captures its own copy of the request, so it does not depend on this controller's
    // member.
    const JoinGroupReq req = *m_joinGroupReq;
    QPointer<JoinGroupReqController> self(this);
    runWithProgress(
        [req, dealStatus](Done ok, Failure ko) {
            // The group id comes from the request, not from the group looked up, which may be
            // null.
            WholeUserInfoService::getInstance().dealJoinGroupReq(req.reqId, req.groupId, req.userInfo, dealStatus, ok, ko);
        },
        dealStatus == kJoinAgreed ? QStringLiteral("同意加群申请成功") : QStringLiteral("拒绝加群申请成功"),
        [self] { self->popSelf(); });
}

#include "moc_JoinGroupReqController.cpp"
