/*
 * Fills and lays out a three-line card for two kinds of leave message. fillTexts tries the request
 * first and then the decision, and leaves the labels alone if the payload is missing. Both kinds
 * share reasonLine for the second line; for a decision, the third depends on the session's user.
 * layoutCard then stacks the lines, each placed from the bottom of the one above.
 */
#include "chat/LeaveReqCommonMessageCell.h"

#include "chat/message/CustomMessages.h"
#include "foundation/ui/Palette.h"
#include "session/service/WholeUserInfoService.h"

namespace {

constexpr int kLeaveTitleMaxWidth = 240;
constexpr int kUserTypeStudent = 1;
constexpr qint64 kDealAgreed = 2;

QString reasonLine(const LeaderAskLeaveCheckDetail& request)
{
    // A type "事假", 2 days and the reason "回家" give "事假2天 回家". A missing value is left blank, while
    // "天" and the space stay.
    const QString days = request.leaveDays ? QString::number(*request.leaveDays) : QString();
    return QStringLiteral("%1%2天 %3")
        .arg(request.leaveTypeName.value_or(QString()), days, request.leaveContent.value_or(QString()));
}

} // namespace

LeaveReqCommonMessageCell::LeaveReqCommonMessageCell(const QString& reuseIdentifier, QWidget* parent)
    : NoticeCardCell(reuseIdentifier, parent)
{
    m_titleLabel = addLabel(15, Palette::textDark());
    m_secLineLabel = addLabel(13, Palette::textDark());
    m_thirdLineLabel = addLabel(13, Palette::textLight());
    setCardTappable(true);
}

void LeaveReqCommonMessageCell::fillTexts(const IMMessageModel& model)
{
    if (const auto* message = model.contentAs<LeaveRequestMessage>()) {
        if (!message->leaveReq) {
            return;
        }
        const LeaderAskLeaveCheckDetail& request = message->leaveReq->leaveApplication;
        m_titleLabel->setText(QStringLiteral("%1 %2").arg(request.stdName.value_or(QString()), request.className.value_or(QString())));
        m_secLineLabel->setText(reasonLine(request));
        m_thirdLineLabel->setText(QStringLiteral("点击查看详情"));
        return;
    }
    const auto* message = model.contentAs<LeaveReqDealResultMessage>();
    if (!message || !message->LeaveReqResult) {
        return;
    }
    const LeaveReqDealResult& result = *message->LeaveReqResult;
    const CurNoteInfoModel& step = result.curNoteInfo;
    m_titleLabel->setText(QStringLiteral("处理结果通知"));
    m_secLineLabel->setText(reasonLine(result.leaveApplication));
    const WholeUserInfoService& session = WholeUserInfoService::getInstance();
    // Only the value 2 counts as agreed; every other status takes the refusal wording.
    const bool agreed = step.dealStatusId == kDealAgreed;
    const auto& sysUser = session.sysUserInfo();
    // The user type is tested first, so a student gets the outcome wording whatever dealUserId
    // holds. For others the id of the deciding user must be present and equal the session's user,
    // or the third line is not set.
    if (sysUser && sysUser->userType == kUserTypeStudent) {
        m_thirdLineLabel->setText(agreed ? QStringLiteral("该申请已通过,点击查看详情") : QStringLiteral("该申请已拒绝,点击查看详情"));
    } else if (step.dealUserId && *step.dealUserId == session.curUserId()) {
        m_thirdLineLabel->setText(agreed ? QStringLiteral("您已经成功同意该请求") : QStringLiteral("您已拒绝该请求"));
    }
}

void LeaveReqCommonMessageCell::layoutCard(const QSize& card)
{
    // The title is at most 240 wide, and less on a card whose width without both margins is
    // smaller.
    const int titleBottom = placeLine(m_titleLabel, kTextLeft, 5, qMin(kLeaveTitleMaxWidth, card.width() - 2 * kTextLeft));
    // This line keeps 70 free on the right instead of the usual margin, so a long reason ends
    // earlier than the line below it.
    const int secBottom = placeLine(m_secLineLabel, kTextLeft, titleBottom + 5, card.width() - kTextLeft - 70);
    placeLine(m_thirdLineLabel, kTextLeft, secBottom + 5, card.width() - 2 * kTextLeft);
}

#include "moc_LeaveReqCommonMessageCell.cpp"
