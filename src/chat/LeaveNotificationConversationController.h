#pragma once
// The conversation of the leave notices: requests waiting for the user and decisions on
// requests, both as LeaveReqCommonMessageCell. A request opens the approver's detail on its
// current step; a decision opens the student's detail (both through the router).
#include "chat/NoticeConversationController.h"

class LeaveNotificationConversationController : public NoticeConversationController {
    Q_OBJECT
public:
    explicit LeaveNotificationConversationController(QObject* parent = nullptr);

    IMMessageBaseCell* cellForCustomMessageAtIndexPath(const NSIndexPath& indexPath) override;
    QSize sizeForCustomMessageAtIndexPath(const NSIndexPath& indexPath, double width) override;
    void didTapMessageCell(const IMMessageModel& model) override;

protected:
    void registerNoticeCells() override;
};
