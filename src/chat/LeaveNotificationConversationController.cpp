/*
 * Shows leave requests and decisions in one card cell and routes a tap by the type of the message.
 * Both kinds share the cell and a fixed height, so only the tap handling tells them apart here;
 * the cell picks its own texts. Any other content goes to the base class.
 */
#include "chat/LeaveNotificationConversationController.h"

#include "chat/LeaveReqCommonMessageCell.h"
#include "chat/message/CustomMessages.h"
#include "foundation/ui/ScreenRouter.h"

LeaveNotificationConversationController::LeaveNotificationConversationController(QObject* parent)
    : NoticeConversationController(parent)
{
}

void LeaveNotificationConversationController::registerNoticeCells()
{
    registerClassForCellWithReuseIdentifier<LeaveReqCommonMessageCell>(LeaveReqCommonMessageCell::kReuseIdentifier);
}

IMMessageBaseCell* LeaveNotificationConversationController::cellForCustomMessageAtIndexPath(const NSIndexPath& indexPath)
{
    return noticeCell(LeaveReqCommonMessageCell::kReuseIdentifier, indexPath);
}

QSize LeaveNotificationConversationController::sizeForCustomMessageAtIndexPath(const NSIndexPath&, double width)
{
    // The card has the same height for either kind, so the message is not looked at.
    return QSize(int(width), kCardHeight);
}

void LeaveNotificationConversationController::didTapMessageCell(const IMMessageModel& model)
{
    if (const auto* message = model.contentAs<LeaveReqDealResultMessage>()) {
        // The student's detail first, then the kit's own handling.
        if (message->LeaveReqResult && message->LeaveReqResult->leaveApplication.leaveId) {
            // Without a leave id no screen is pushed, but the base handling below still runs.
            pushFromNotice(ScreenRouter::current().makeStudentLeaveDetail(*message->LeaveReqResult->leaveApplication.leaveId));
        }
        NoticeConversationController::didTapMessageCell(model);
        return;
    }
    if (const auto* message = model.contentAs<LeaveRequestMessage>()) {
        // The approver's detail on the step waiting for the user; the kit's handling does not run.
        if (!message->leaveReq) {
            return;
        }
        const LeaveRequest& request = *message->leaveReq;
        // The approver's screen needs all three ids, so a request lacking one opens nothing. The
        // leave id and step id come from the current step, the student id from the application.
        if (request.curNoteInfo.leaveId && request.leaveApplication.stdId && request.curNoteInfo.leaveNoteId) {
            pushFromNotice(ScreenRouter::current().makeApproverLeaveDetail(
                *request.curNoteInfo.leaveId, *request.leaveApplication.stdId, *request.curNoteInfo.leaveNoteId));
        }
        return;
    }
    NoticeConversationController::didTapMessageCell(model);
}

#include "moc_LeaveNotificationConversationController.cpp"
