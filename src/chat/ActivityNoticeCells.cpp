#include "chat/ActivityNoticeCells.h"

#include "chat/NoticeTimeText.h"
#include "chat/message/CustomMessages.h"
#include "foundation/ui/Palette.h"

namespace {

constexpr int kActivityTagWidth = 54;
constexpr int kActivityTagHeight = 14;

QString activityNumber(const std::optional<qint64>& value)
{
    return value ? QString::number(*value) : QString();
}

} // namespace

// ---- change notices -----------------------------------------------------------------------

ActivityCommonMsgCell::ActivityCommonMsgCell(const QString& reuseIdentifier, QWidget* parent)
    : NoticeLinesCardCell(reuseIdentifier, parent)
{
    m_tagLabel = addTag(10);
    setCardTappable(true);
}

void ActivityCommonMsgCell::fillTexts(const IMMessageModel& model)
{
    const ActivityModifiedInfo* info = activityChangeOf(model);
    if (!info) {
        return;
    }
    const ActivityDetialBO detail = info->activityDetail.value_or(ActivityDetialBO());
    const QString name = detail.activityName.value_or(QString());
    const QString msg = info->msg.value_or(QString());
    m_titleLabel->setText(model.contentIs<ActivityAddMessage>() ? QStringLiteral("[新]%1").arg(name) : name);
    if (model.contentIs<ActivityCommonMessage>()) {
        m_secLineLabel->setText(msg);
    } else if (model.contentIs<ActivityAddMessage>()) {
        m_secLineLabel->setText(detail.activityDesc.value_or(QString()));
    } else if (model.contentIs<ActivityAddStdMessage>()) {
        m_secLineLabel->setText(QStringLiteral("您已被添加到此活动当中"));
    } else if (model.contentIs<ActivityCancelMessage>()) {
        m_secLineLabel->setText(msg.isEmpty() ? QStringLiteral("此活动已被取消") : msg);
    } else if (model.contentIs<ActivityKickStdMessage>()) {
        m_secLineLabel->setText(QStringLiteral("您参与此活动资格被取消"));
    } else {
        m_secLineLabel->setText(QStringLiteral("活动信息已发生变更，请注意查看"));
    }
    m_thirdLineLabel->setText(QStringLiteral("操作人:%1").arg(detail.crtUserName.value_or(QString())));
    if (model.contentIs<ActivityCancelMessage>()) {
        showTag(m_tagLabel, QStringLiteral("已取消"), Palette::stateEnded());
    } else if (detail.isPoints.value_or(0) != 0) {
        showTag(m_tagLabel, QStringLiteral("%1 %2").arg(detail.pointsTypeName.value_or(QString()), activityNumber(detail.pointsNum)),
                Palette::theme());
    }
}

void ActivityCommonMsgCell::layoutCard(const QSize& card)
{
    const int tagLeft = card.width() - 10 - kActivityTagWidth;
    m_tagLabel->setGeometry(tagLeft, 7, kActivityTagWidth, kActivityTagHeight);
    const int titleHeight = lineHeight(m_titleLabel);
    const int titleTop = qMax(2, 7 + kActivityTagHeight / 2 - titleHeight / 2);
    placeLines(titleTop, tagLeft - 5 - kTextLeft, card.width() - 2 * kTextLeft);
}

// ---- sign results -------------------------------------------------------------------------

ActivitySignFaceResultMsgCell::ActivitySignFaceResultMsgCell(const QString& reuseIdentifier, QWidget* parent)
    : NoticeSignResultCardCell(reuseIdentifier, parent)
{
    m_tagLabel = addTag(10);
    m_tagLabel->setTextColor(Palette::textLight());
}

QString ActivitySignFaceResultMsgCell::getSignPeriodDesc(const std::optional<QString>& begin, const std::optional<QString>& end)
{
    return NoticeTimeText::signPeriod(begin, end, NoticeTimeText::kShortLongFormat);
}

void ActivitySignFaceResultMsgCell::fillTexts(const IMMessageModel& model)
{
    const auto* message = model.contentAs<ActivitySignFaceResultMessage>();
    if (!message || !message->activityModifidInfo) {
        return;
    }
    const ActivitySignFaceActReqResult& result = *message->activityModifidInfo;
    const ActivitySignFaceActDetail detail = result.stdSignDetail.value_or(ActivitySignFaceActDetail());
    m_titleLabel->setText(QStringLiteral("活动签到通知"));
    m_secLineLabel->setText(QStringLiteral("发起签到时间:%1").arg(getSignPeriodDesc(detail.actBeginTime, detail.actEndTime)));
    const bool start = result.signType == 1;
    const QString reason = result.dealMsg.value_or(QString());
    if (result.isSuccess && *result.isSuccess == 0) {
        m_stateLabel->setText(QStringLiteral("签到失败"));
        m_thirdLineLabel->setText(QStringLiteral("%1:%2").arg(start ? QStringLiteral("活动开始签到失败") : QStringLiteral("活动结束签到失败"),
                                                            reason.isEmpty() ? QStringLiteral("未知") : reason));
    } else {
        m_stateLabel->setText(QStringLiteral("签到成功"));
        m_thirdLineLabel->setText(start ? QStringLiteral("活动开始签到成功") : QStringLiteral("活动结束签到成功"));
    }
}

void ActivitySignFaceResultMsgCell::layoutCard(const QSize& card)
{
    const int textRight = placeState(card);
    placeLines(5, textWidth(m_titleLabel, textRight - kTextLeft), textRight - kTextLeft);
    m_tagLabel->setGeometry(m_titleLabel->geometry().right() + 1 + 5, m_titleLabel->y(), 40, lineHeight(m_tagLabel));
}

#include "moc_ActivityNoticeCells.cpp"
