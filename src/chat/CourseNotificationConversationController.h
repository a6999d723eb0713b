#pragma once
// The conversation of the course notices: sign results and sign-state changes
// (CourseSignResultNotificationCell) and re-sign results (TchReqAgainSignMessageCell, 90
// points). A successful end-of-class sign after a start-of-class sign opens the lesson's
// evaluation, a state change the course's lessons of the current term (both through the
// router). Unlike the other notice screens it leaves the tab bar alone.
#include "chat/NoticeConversationController.h"

class CourseNotificationConversationController : public NoticeConversationController {
    Q_OBJECT
public:
    explicit CourseNotificationConversationController(QObject* parent = nullptr);

    IMMessageBaseCell* cellForCustomMessageAtIndexPath(const NSIndexPath& indexPath) override;
    QSize sizeForCustomMessageAtIndexPath(const NSIndexPath& indexPath, double width) override;
    void didTapMessageCell(const IMMessageModel& model) override;

protected:
    bool managesTabBar() const override { return false; }
    void registerNoticeCells() override;
};
