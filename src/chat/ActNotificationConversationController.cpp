#include "chat/ActNotificationConversationController.h"

#include "chat/ActivityNoticeCells.h"
#include "chat/message/CustomMessages.h"
#include "foundation/ui/ScreenRouter.h"

namespace {

const QString kActivitySignResultObjectName = QStringLiteral("QV:ActivitySignResultMsg");

// The activity a change notice names; none for another class or an absent payload.
std::optional<qint64> activityOf(const IMMessageModel& model)
{
    const ActivityModifiedInfo* info = activityChangeOf(model);
    if (!info || !info->activityDetail) return std::nullopt;
    return info->activityDetail->activityId;
}

} // namespace

ActNotificationConversationController::ActNotificationConversationController(QObject* parent)
    : NoticeConversationController(parent)
{
}

void ActNotificationConversationController::registerNoticeCells()
{
    registerClassForCellWithReuseIdentifier<ActivityCommonMsgCell>(ActivityCommonMsgCell::kReuseIdentifier);
    registerClassForCellWithReuseIdentifier<ActivitySignFaceResultMsgCell>(ActivitySignFaceResultMsgCell::kReuseIdentifier);
}

IMMessageBaseCell* ActNotificationConversationController::cellForCustomMessageAtIndexPath(const NSIndexPath& indexPath)
{
    const IMMessageModel* model = modelAt(indexPath);
    if (model && model->objectName == kActivitySignResultObjectName) {
        return noticeCell(ActivitySignFaceResultMsgCell::kReuseIdentifier, indexPath);
    }
    return noticeCell(ActivityCommonMsgCell::kReuseIdentifier, indexPath);
}

QSize ActNotificationConversationController::sizeForCustomMessageAtIndexPath(const NSIndexPath&, double width)
{
    return QSize(int(width), kCardHeight);
}

void ActNotificationConversationController::didTapMessageCell(const IMMessageModel& model)
{
    NoticeConversationController::didTapMessageCell(model);
    if (const std::optional<qint64> activityId = activityOf(model)) {
        pushFromNotice(ScreenRouter::current().makeActivityDetail(*activityId));
    }
}

#include "moc_ActNotificationConversationController.cpp"
