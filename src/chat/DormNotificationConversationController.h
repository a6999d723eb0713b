#pragma once
// The conversation of the dormitory notices: checks published, changed, cancelled and the
// user's sign state changed (DormCommonMsgCell, which opens the student's check screen of the
// day through the router), re-sign results (CounselorReqAgainSignMessageCell, 90 points) and
// the user's sign results (DormSignFaceResultMsgCell). Cards are chosen by object name.
#include "chat/NoticeConversationController.h"

class DormNotificationConversationController : public NoticeConversationController {
    Q_OBJECT
public:
    explicit DormNotificationConversationController(QObject* parent = nullptr);

    IMMessageBaseCell* cellForCustomMessageAtIndexPath(const NSIndexPath& indexPath) override;
    QSize sizeForCustomMessageAtIndexPath(const NSIndexPath& indexPath, double width) override;
    void didTapMessageCell(const IMMessageModel& model) override;

protected:
    void registerNoticeCells() override;
};
