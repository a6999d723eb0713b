/*
 * Chooses the card, the row height and the tap's destination for each course notice. The message's
 * object name alone separates re-sign notices from the others, for the cell and the height alike,
 * while a tap is decided by the class of the content. Destinations are made by the ScreenRouter
 * and pushed through the base class.
 */
#include "chat/CourseNotificationConversationController.h"

#include "chat/CourseNoticeCells.h"
#include "chat/message/CustomMessages.h"
#include "foundation/ui/ScreenRouter.h"
#include "session/service/WholeUserInfoService.h"

namespace {
const QString kCourseReSignObjectName = QStringLiteral("QV:CourseSignReqMsg");
constexpr qint64 kEndOfClassSign = 2;
} // namespace

CourseNotificationConversationController::CourseNotificationConversationController(QObject* parent)
    : NoticeConversationController(parent)
{
}

void CourseNotificationConversationController::registerNoticeCells()
{
    // noticeCell is asked for these identifiers later, so each card used below has to be
    // registered here.
    registerClassForCellWithReuseIdentifier<CourseSignResultNotificationCell>(CourseSignResultNotificationCell::kReuseIdentifier);
    registerClassForCellWithReuseIdentifier<TchReqAgainSignMessageCell>(TchReqAgainSignMessageCell::kReuseIdentifier);
}

IMMessageBaseCell* CourseNotificationConversationController::cellForCustomMessageAtIndexPath(const NSIndexPath& indexPath)
{
    const IMMessageModel* model = modelAt(indexPath);
    if (model && model->objectName == kCourseReSignObjectName) {
        return noticeCell(TchReqAgainSignMessageCell::kReuseIdentifier, indexPath);
    }
    return noticeCell(CourseSignResultNotificationCell::kReuseIdentifier, indexPath);
}

QSize CourseNotificationConversationController::sizeForCustomMessageAtIndexPath(const NSIndexPath& indexPath, double width)
{
    // Repeats the test of cellForCustomMessageAtIndexPath, and the two must stay alike. Without a
    // model both fall back to the sign result card and its height.
    const IMMessageModel* model = modelAt(indexPath);
    return QSize(int(width), model && model->objectName == kCourseReSignObjectName ? kReSignCardHeight : kCardHeight);
}

void CourseNotificationConversationController::didTapMessageCell(const IMMessageModel& model)
{
    NoticeConversationController::didTapMessageCell(model);
    if (const auto* message = model.contentAs<CourseSignResultMessage>()) {
        if (!message->courseSignResult) {
            return;
        }
        const CourseSignResult& result = *message->courseSignResult;
        const StdSignDetail detail = result.stdSignDetail.value_or(StdSignDetail());
        // signType is an optional compared directly with 2, so a missing type is simply unequal.
        // stdPlanId is tested because it is dereferenced in the next line; without it the tap
        // opens nothing.
        if (result.isSuccess.value_or(false) && result.signType == kEndOfClassSign && detail.firstSignTime && detail.stdPlanId) {
            pushFromNotice(ScreenRouter::current().makeCourseEvaluation(*detail.stdPlanId, detail.courseName.value_or(QString())));
        }
        return;
    }
    if (const auto* message = model.contentAs<CourseSignStatusUpdateMessage>()) {
        // The tests run from the outside in, so each optional is known to be filled before the
        // next one is read through it.
        if (!message->statusUpdate || !message->statusUpdate->updBefore || !message->statusUpdate->updBefore->courseId) {
            return;
        }
        const UpdBefore& before = *message->statusUpdate->updBefore;
        // Without a current term the lesson list is still opened, with term id 0.
        const auto& term = WholeUserInfoService::getInstance().curTerm();
        pushFromNotice(ScreenRouter::current().makeLessonList(term ? term->termId : 0, *before.courseId,
                                                              before.courseName.value_or(QString())));
    }
}

#include "moc_CourseNotificationConversationController.cpp"
