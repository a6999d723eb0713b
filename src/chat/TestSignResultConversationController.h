#pragma once
// The conversation of trial-sign results: every decodable row is a TestSignResultCell; nothing
// opens.
#include "chat/NoticeConversationController.h"

class TestSignResultConversationController : public NoticeConversationController {
    Q_OBJECT
public:
    explicit TestSignResultConversationController(QObject* parent = nullptr);

    IMMessageBaseCell* cellForCustomMessageAtIndexPath(const NSIndexPath& indexPath) override;
    QSize sizeForCustomMessageAtIndexPath(const NSIndexPath& indexPath, double width) override;
    void didTapMessageCell(const IMMessageModel& model) override;

protected:
    void registerNoticeCells() override;
};
