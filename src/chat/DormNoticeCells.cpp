/*
 * Turns the dormitory notices into three cards: check notices, re-sign results and sign results.
 * The four check messages carry the same payload type, which checkOf extracts, so that
 * DormCommonMsgCell fills them in one way and varies only the title, the last line and the tag.
 * That tag compares the check's hours with the clock when the card is filled, so it is only as
 * fresh as the last fill. A message without its payload writes no texts.
 */
#include "chat/DormNoticeCells.h"

#include "chat/NoticeTimeText.h"
#include "chat/message/CustomMessages.h"
#include "foundation/time/AppClock.h"
#include "foundation/time/ServerTime.h"
#include "foundation/ui/Palette.h"

namespace {

constexpr int kDormTitleMaxWidth = 240;
constexpr int kDormTagWidth = 40;
constexpr int kDormTagHeight = 14;

// The payload of the four check notices, whatever their class.
const DormDetail* checkOf(const IMMessageModel& model)
{
    // The result points into the message held by the model, so it must not be kept beyond the
    // model's life. It is null for any other message class and when either the notification or its
    // detail is missing.
    const DormitorySignNotification* notice = nullptr;
    if (const auto* m = model.contentAs<DormAddMessage>()) {
        notice = m->dormSignNtf ? &*m->dormSignNtf : nullptr;
    } else if (const auto* m = model.contentAs<DormUpdateMessage>()) {
        notice = m->dormSignNtf ? &*m->dormSignNtf : nullptr;
    } else if (const auto* m = model.contentAs<DormCancelMessage>()) {
        notice = m->dormSignNtf ? &*m->dormSignNtf : nullptr;
    } else if (const auto* m = model.contentAs<DormStatusUpdateMessage>()) {
        notice = m->dormSignNtf ? &*m->dormSignNtf : nullptr;
    }
    return notice && notice->dormDetail ? &*notice->dormDetail : nullptr;
}

} // namespace

// ---- check notices ------------------------------------------------------------------------

DormCommonMsgCell::DormCommonMsgCell(const QString& reuseIdentifier, QWidget* parent)
    : NoticeLinesCardCell(reuseIdentifier, parent)
{
    m_tagLabel = addTag(10);
    setCardTappable(true);
}

QString DormCommonMsgCell::getSignPeriodDesc(const std::optional<QString>& begin, const std::optional<QString>& end)
{
    return NoticeTimeText::signPeriod(begin, end, NoticeTimeText::kDormLongFormat);
}

void DormCommonMsgCell::fillTexts(const IMMessageModel& model)
{
    // Read once, so that both comparisons at the end judge the same moment.
    const QDateTime now = AppClock::now();
    const bool added = model.contentIs<DormAddMessage>();
    const bool updated = model.contentIs<DormUpdateMessage>();
    const bool cancelled = model.contentIs<DormCancelMessage>();
    const bool stateChanged = model.contentIs<DormStatusUpdateMessage>();
    if (!added && !updated && !cancelled && !stateChanged) {
        return;
    }
    const DormDetail* found = checkOf(model);
    if (!found) {
        return;   // no payload: an empty card
    }
    const DormDetail& check = *found;
    m_titleLabel->setText(added ? QStringLiteral("[新]查寝签到") : QStringLiteral("查寝签到"));
    m_secLineLabel->setText(QStringLiteral("签到时间%1").arg(getSignPeriodDesc(check.beginTime, check.endTime)));
    // Used for new and cancelled checks only; the other two show a hint to open the details
    // instead.
    const QString operatorLine = QStringLiteral("操作人:%1").arg(check.staffName.value_or(QString()));
    if (updated) {
        m_thirdLineLabel->setText(QStringLiteral("签到时间、范围发生变更，点击查看详情"));
    } else if (stateChanged) {
        m_thirdLineLabel->setText(QStringLiteral("您的签到状态发生变化，点击查看详情"));
    } else {
        m_thirdLineLabel->setText(operatorLine);
    }
    // These two return before the hours are looked at, so their tag does not depend on the time.
    if (cancelled || stateChanged) {
        showTag(m_tagLabel, QStringLiteral("已取消"), Palette::stateEnded());
        return;
    }
    const QDateTime begin = ServerTime::read(check.beginTime);
    const QDateTime end = ServerTime::read(check.endTime);
    if (!begin.isValid() || !end.isValid()) {
        return;   // no time, no tag
    }
    // Both limits lie outside the running period. For a check from 22:00 to 23:00, exactly 22:00
    // is still not started, 22:30 is in progress and exactly 23:00 is already ended.
    if (now <= begin) {
        showTag(m_tagLabel, QStringLiteral("未开始"), Palette::theme());
    } else if (now >= end) {
        showTag(m_tagLabel, QStringLiteral("已结束"), Palette::stateEnded());
    } else {
        showTag(m_tagLabel, QStringLiteral("进行中"), Palette::alarm());
    }
}

void DormCommonMsgCell::layoutCard(const QSize& card)
{
    // The title gets at most 240, or less if the card cannot also hold both margins, the gap of 5
    // and the tag of 40. With a margin of 10, a card 300 wide leaves 300 - 20 - 5 - 40 = 235.
    const int titleWidth = textWidth(m_titleLabel, qMin(kDormTitleMaxWidth, card.width() - 2 * kTextLeft - 5 - kDormTagWidth));
    placeLines(5, titleWidth, card.width() - 2 * kTextLeft);
    // Needs the title already placed by placeLines. QRect's bottom() is one less than the real
    // edge, hence the + 1: a title at y 5 and 21 high ends at 26, its middle is 15, and the tag of
    // 14 starts at 8.
    const int titleMid = (m_titleLabel->y() + m_titleLabel->geometry().bottom() + 1) / 2;
    m_tagLabel->setGeometry(kTextLeft + titleWidth + 5, titleMid - kDormTagHeight / 2, kDormTagWidth, kDormTagHeight);
}

// ---- re-sign results ----------------------------------------------------------------------

CounselorReqAgainSignMessageCell::CounselorReqAgainSignMessageCell(const QString& reuseIdentifier, QWidget* parent)
    : NoticeReSignCardCell(reuseIdentifier, parent)
{
}

void CounselorReqAgainSignMessageCell::fillTexts(const IMMessageModel& model)
{
    const auto* message = model.contentAs<CounselorDorReqSignMessage>();
    // The detail lies two optionals deep, and both are tested before the reference below is taken.
    if (!message || !message->dormSignNtf || !message->dormSignNtf->dormDetail) {
        return;
    }
    const CounselorSignDorReqDetail& detail = *message->dormSignNtf->dormDetail;
    fillReSign(QStringLiteral("[新]寝室补签通知"), detail.dealStatusName, detail.dealUserName, detail.beginTime, detail.endTime);
}

// ---- sign results -------------------------------------------------------------------------

DormSignFaceResultMsgCell::DormSignFaceResultMsgCell(const QString& reuseIdentifier, QWidget* parent)
    : NoticeSignResultCardCell(reuseIdentifier, parent)
{
    // A plain right-aligned label rather than a coloured tag: it names who started the check.
    m_tagLabel = addLabel(10, Palette::textLight(), Qt::AlignRight | Qt::AlignVCenter);
}

QString DormSignFaceResultMsgCell::getSignPeriodDesc(const std::optional<QString>& begin, const std::optional<QString>& end)
{
    return NoticeTimeText::signPeriod(begin, end, NoticeTimeText::kShortLongFormat);
}

void DormSignFaceResultMsgCell::fillTexts(const IMMessageModel& model)
{
    const auto* message = model.contentAs<DormSignFaceResultMessage>();
    if (!message || !message->dormSignNtf) {
        return;
    }
    const DormitorySignFaceReqResult& result = *message->dormSignNtf;
    const DormitorySignFaceDorDetail detail = result.signDorDetail.value_or(DormitorySignFaceDorDetail());
    m_titleLabel->setText(QStringLiteral("查寝签到通知"));
    m_secLineLabel->setText(QStringLiteral("发起签到时间:%1").arg(getSignPeriodDesc(detail.beginTime, detail.endTime)));
    m_tagLabel->setText(QStringLiteral("%1发起").arg(detail.staffName.value_or(QString())));
    // Only an explicit 0 is a failure; a missing flag takes the success branch. The course card
    // treats a missing result the other way round.
    if (result.isSuccess && *result.isSuccess == 0) {
        m_stateLabel->setText(QStringLiteral("签到失败"));
        const QString reason = result.dealMsg.value_or(QString());
        // A missing reason and an empty one both read as unknown, so the line does not end after
        // the colon.
        m_thirdLineLabel->setText(QStringLiteral("失败原因:%1").arg(reason.isEmpty() ? QStringLiteral("未知") : reason));
    } else {
        m_stateLabel->setText(QStringLiteral("签到成功"));
        // The sign time is shown just as the message carries it, unlike the period above, which is
        // formatted.
        m_thirdLineLabel->setText(QStringLiteral("签到时间:%1").arg(detail.signDorTime.value_or(QString())));
    }
}

void DormSignFaceResultMsgCell::layoutCard(const QSize& card)
{
    // Comes first because its result is the right limit for all the text that follows.
    const int textRight = placeState(card);
    const int tagWidth = textWidth(m_tagLabel, 120);
    // The tag is measured first, up to 120, and the title takes what remains: with 200 between the
    // margin and the text's right limit and a tag of 70, the title may use 125. qMax keeps the
    // limit from going negative on a narrow card.
    const int titleWidth = textWidth(m_titleLabel, qMax(0, textRight - kTextLeft - 5 - tagWidth));
    placeLines(5, titleWidth, textRight - kTextLeft);
    const int titleBottom = m_titleLabel->geometry().bottom() + 1;
    const int tagHeight = lineHeight(m_tagLabel);
    // Centres the tag on the title, which placeLines has to have placed before: a title from 10 to
    // 30 and a tag 12 high give (10 + 30 - 12) / 2 = 14, so both have their middle at 20.
    m_tagLabel->setGeometry(kTextLeft + titleWidth + 5, (m_titleLabel->y() + titleBottom - tagHeight) / 2, tagWidth, tagHeight);
}

#include "moc_DormNoticeCells.cpp"
