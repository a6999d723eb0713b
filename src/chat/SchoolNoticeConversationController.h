#pragma once
// The conversation of the school's notices: one card per notice (SchoolNoticeCell); a tap on
// a notice with a page opens the page in the web page screen, as it comes.
#include "chat/NoticeConversationController.h"

class SchoolNoticeConversationController : public NoticeConversationController {
    Q_OBJECT
public:
    explicit SchoolNoticeConversationController(QObject* parent = nullptr);

    IMMessageBaseCell* cellForCustomMessageAtIndexPath(const NSIndexPath& indexPath) override;
    QSize sizeForCustomMessageAtIndexPath(const NSIndexPath& indexPath, double width) override;
    void didTapMessageCell(const IMMessageModel& model) override;

protected:
    void registerNoticeCells() override;
};
