/*
 * Lists the notices as cards of one fixed height and opens a notice's page on a tap. The cell
 * class must be registered under the same identifier that the cell lookup asks for.
 */
#include "chat/SchoolNoticeConversationController.h"

#include "chat/SchoolNoticeCell.h"
#include "chat/message/CustomMessages.h"
#include "foundation/ui/web/CommonWebController.h"

SchoolNoticeConversationController::SchoolNoticeConversationController(QObject* parent) : NoticeConversationController(parent) {}

void SchoolNoticeConversationController::registerNoticeCells()
{
    registerClassForCellWithReuseIdentifier<SchoolNoticeCell>(SchoolNoticeCell::kReuseIdentifier);
}

IMMessageBaseCell* SchoolNoticeConversationController::cellForCustomMessageAtIndexPath(const NSIndexPath& indexPath)
{
    return noticeCell(SchoolNoticeCell::kReuseIdentifier, indexPath);
}

QSize SchoolNoticeConversationController::sizeForCustomMessageAtIndexPath(const NSIndexPath&, double width)
{
    // The width follows the list, cut to a whole number (320.7 gives 320); the height does not
    // depend on the text.
    return QSize(int(width), kCardHeight);
}

void SchoolNoticeConversationController::didTapMessageCell(const IMMessageModel& model)
{
    NoticeConversationController::didTapMessageCell(model);
    const auto* message = model.contentAs<SchoolNoticeMessage>();
    // Another payload type, a missing notice and a missing url all become an empty string, so the
    // one test below covers them.
    const QString url = message && message->schoolNotice ? message->schoolNotice->url.value_or(QString()) : QString();
    if (url.isEmpty()) {
        return;
    }
    // The page screen shows "加载中……" and then the page's own title; its own rules decide
    // what it loads.
    auto* web = new CommonWebController;
    web->setLoadUrl(url);
    pushFromNotice(web);
}

#include "moc_SchoolNoticeConversationController.cpp"
