/*
 * Maps the notices of one conversation to three card types and opens the dormitory sign screen
 * from a tap. Registration ties each card class to its reuse identifier. The cell and size
 * callbacks both test the object name of the model at the index path, so a name that changes card
 * must be handled in both. Taps go by content type instead.
 */
#include "chat/DormNotificationConversationController.h"

#include "chat/DormNoticeCells.h"
#include "chat/message/CustomMessages.h"
#include "foundation/ui/ScreenRouter.h"
#include "session/service/WholeUserInfoService.h"

namespace {
const QString kDormReSignObjectName = QStringLiteral("QV:DormSignReqMsg");
const QString kDormSignResultObjectName = QStringLiteral("QV:DormSignResultMsg");
} // namespace

DormNotificationConversationController::DormNotificationConversationController(QObject* parent)
    : NoticeConversationController(parent)
{
}

void DormNotificationConversationController::registerNoticeCells()
{
    registerClassForCellWithReuseIdentifier<DormCommonMsgCell>(DormCommonMsgCell::kReuseIdentifier);
    registerClassForCellWithReuseIdentifier<CounselorReqAgainSignMessageCell>(CounselorReqAgainSignMessageCell::kReuseIdentifier);
    registerClassForCellWithReuseIdentifier<DormSignFaceResultMsgCell>(DormSignFaceResultMsgCell::kReuseIdentifier);
}

IMMessageBaseCell* DormNotificationConversationController::cellForCustomMessageAtIndexPath(const NSIndexPath& indexPath)
{
    const IMMessageModel* model = modelAt(indexPath);
    const QString objectName = model ? model->objectName : QString();
    if (objectName == kDormReSignObjectName) {
        return noticeCell(CounselorReqAgainSignMessageCell::kReuseIdentifier, indexPath);
    }
    if (objectName == kDormSignResultObjectName) {
        return noticeCell(DormSignFaceResultMsgCell::kReuseIdentifier, indexPath);
    }
    // Fallback card: any other object name ends here, as does a path without a model, whose name
    // reads as empty.
    return noticeCell(DormCommonMsgCell::kReuseIdentifier, indexPath);
}

QSize DormNotificationConversationController::sizeForCustomMessageAtIndexPath(const NSIndexPath& indexPath, double width)
{
    const IMMessageModel* model = modelAt(indexPath);
    // The && binds before ?:, so a missing model gets kCardHeight. int() cuts the fraction: a
    // width of 359.6 gives 359.
    return QSize(int(width), model && model->objectName == kDormReSignObjectName ? kReSignCardHeight : kCardHeight);
}

void DormNotificationConversationController::didTapMessageCell(const IMMessageModel& model)
{
    NoticeConversationController::didTapMessageCell(model);
    // Re-sign and sign result cards stop here, with just the base class handling done.
    if (!model.contentIs<DormAddMessage>() && !model.contentIs<DormCancelMessage>() &&
        !model.contentIs<DormStatusUpdateMessage>() && !model.contentIs<DormUpdateMessage>()) {
        return;
    }
    // The check screen loads the user's checks of the day itself: nothing of the notice goes.
    const WholeUserInfoService& session = WholeUserInfoService::getInstance();
    // The id is 0 both without user info and with user info that lacks a school id.
    const qint64 schoolId = session.curUserInfo() ? session.curUserInfo()->userSchoolId.value_or(0) : 0;
    const qint64 termId = session.curTerm() ? session.curTerm()->termId : 0;
    pushFromNotice(ScreenRouter::current().makeDormitorySign(session.curUserId(), schoolId, termId));
}

#include "moc_DormNotificationConversationController.cpp"
