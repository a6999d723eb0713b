/*
 * Plugs the trial-sign card into the shared notice conversation by registering its cell class,
 * handing out cells and giving their size.
 */
#include "chat/TestSignResultConversationController.h"

#include "chat/TestSignResultCell.h"

TestSignResultConversationController::TestSignResultConversationController(QObject* parent)
    : NoticeConversationController(parent)
{
}

// Must use the same identifier that cellForCustomMessageAtIndexPath() asks for.
void TestSignResultConversationController::registerNoticeCells()
{
    registerClassForCellWithReuseIdentifier<TestSignResultCell>(TestSignResultCell::kReuseIdentifier);
}

IMMessageBaseCell* TestSignResultConversationController::cellForCustomMessageAtIndexPath(const NSIndexPath& indexPath)
{
    return noticeCell(TestSignResultCell::kReuseIdentifier, indexPath);
}

// Each row has the same height, whatever its text; a width of 359.6 is cut to 359.
QSize TestSignResultConversationController::sizeForCustomMessageAtIndexPath(const NSIndexPath&, double width)
{
    return QSize(int(width), kCardHeight);
}

void TestSignResultConversationController::didTapMessageCell(const IMMessageModel& model)
{
    NoticeConversationController::didTapMessageCell(model);
}

#include "moc_TestSignResultConversationController.cpp"
