#pragma once
// The conversation of the activity notices: the six change notices (ActivityCommonMsgCell,
// which opens the activity's detail through the router) and the user's activity sign results
// (ActivitySignFaceResultMsgCell, no tap). Cards are chosen by object name.
#include "chat/NoticeConversationController.h"

class ActNotificationConversationController : public NoticeConversationController {
    Q_OBJECT
public:
    explicit ActNotificationConversationController(QObject* parent = nullptr);

    IMMessageBaseCell* cellForCustomMessageAtIndexPath(const NSIndexPath& indexPath) override;
    QSize sizeForCustomMessageAtIndexPath(const NSIndexPath& indexPath, double width) override;
    void didTapMessageCell(const IMMessageModel& model) override;

protected:
    void registerNoticeCells() override;
};
