/*
 * Fills and lays out the two cards of the course notices. fillTexts reads the message out of the
 * model and writes the title, the lesson's period and the outcome into the labels of the base
 * card; layoutCard then fits those lines beside the status. A message without its payload writes
 * no texts, while single missing fields become empty texts or defaults, so a partly filled message
 * still gives a card.
 */
#include "chat/CourseNoticeCells.h"

#include "chat/NoticeTimeText.h"
#include "chat/message/CustomMessages.h"
#include "sign/SignTexts.h"
#include "foundation/ui/Palette.h"

namespace {
constexpr int kStatusWidth = 100;
constexpr int kStatusOverhang = 10;   // the status reaches 10 points beyond the card's right edge
} // namespace

CourseSignResultNotificationCell::CourseSignResultNotificationCell(const QString& reuseIdentifier, QWidget* parent)
    : NoticeLinesCardCell(reuseIdentifier, parent)
{
    m_statusLabel = addLabel(15, Palette::theme(), Qt::AlignCenter);
    setCardTappable(true);
}

QString CourseSignResultNotificationCell::getPeriodString(const std::optional<QString>& begin, const std::optional<QString>& end)
{
    return SignTexts::shortPeriod(begin, end);
}

void CourseSignResultNotificationCell::fillTexts(const IMMessageModel& model)
{
    // Cells are reused, so a status shown for an earlier message has to go first. State changes
    // and unknown sign types do not show it again.
    m_statusLabel->hide();
    if (const auto* message = model.contentAs<CourseSignResultMessage>()) {
        if (!message->courseSignResult) {
            return;
        }
        const CourseSignResult& result = *message->courseSignResult;
        const StdSignDetail detail = result.stdSignDetail.value_or(StdSignDetail());
        // A missing result counts as a failure.
        const bool success = result.isSuccess.value_or(false);
        m_titleLabel->setText(detail.courseName.value_or(QString()));
        m_secLineLabel->setText(QStringLiteral("上课时间:%1").arg(getPeriodString(detail.beginTime, detail.endTime)));
        m_statusLabel->setTextColor(success ? Palette::theme() : Palette::alarm());
        const QString reason = result.dealMsg.value_or(QString());
        // A missing type becomes 0 and matches neither branch below: the title and time are
        // written, but no outcome and no status.
        const qint64 signType = result.signType.value_or(0);
        if (signType == 2) {
            m_statusLabel->show();
            // For an end-of-class sign, firstSignTime decides between the two successes: with it
            // the line invites to the evaluation, without it the status says late. The controller
            // tests the same fields when the card is tapped, so the invitation and the tap have to
            // change together.
            if (success && detail.firstSignTime) {
                m_thirdLineLabel->setText(QStringLiteral("下课签到成功 点击进入评教>>"));
                m_statusLabel->setText(QStringLiteral("签到成功"));
            } else if (success) {
                m_thirdLineLabel->setText(QStringLiteral("下课签到成功"));
                m_statusLabel->setText(QStringLiteral("迟到"));
            } else {
                m_thirdLineLabel->setText(QStringLiteral("下课签到失败 :%1").arg(reason));
                m_statusLabel->setText(QStringLiteral("签到失败"));
            }
        } else if (signType == 1) {
            m_statusLabel->show();   // with an empty text
            m_thirdLineLabel->setText(success ? QStringLiteral("上课签到成功") : QStringLiteral("上课签到失败 :%1").arg(reason));
        }
        return;
    }
    if (const auto* message = model.contentAs<CourseSignStatusUpdateMessage>()) {
        if (!message->statusUpdate) {
            return;
        }
        const CourseSignStatusUpdate& update = *message->statusUpdate;
        const UpdBefore before = update.updBefore.value_or(UpdBefore());
        m_titleLabel->setText(before.courseName.value_or(QString()));
        m_secLineLabel->setText(QStringLiteral("上课时间:%1").arg(getPeriodString(before.beginTime, before.endTime)));
        // Both values go into a single arg call, which replaces them in one pass; a percent sign
        // with a digit inside the old state's name is not taken for a placeholder.
        m_thirdLineLabel->setText(QStringLiteral("签到状态由 %1 变更为 %2")
                                      .arg(before.signStatusName.value_or(QString()), update.updAfterStatus.value_or(QString())));
    }
}

void CourseSignResultNotificationCell::layoutCard(const QSize& card)
{
    const int statusHeight = lineHeight(m_statusLabel);
    // On a card 300 wide the status starts at 300 + 10 - 100 = 210 and ends at 310, so its centred
    // text sits around 260.
    const int statusLeft = card.width() + kStatusOverhang - kStatusWidth;
    m_statusLabel->setGeometry(statusLeft, (card.height() - statusHeight) / 2, kStatusWidth, statusHeight);
    // The lines end one point before the status, so long texts cannot run under it. The width is
    // the same when the status is hidden.
    const int width = statusLeft - 1 - kTextLeft;
    placeLines(5, width, width);
}

TchReqAgainSignMessageCell::TchReqAgainSignMessageCell(const QString& reuseIdentifier, QWidget* parent)
    : NoticeReSignCardCell(reuseIdentifier, parent)
{
}

void TchReqAgainSignMessageCell::fillTexts(const IMMessageModel& model)
{
    // Another message class or a missing payload leaves the card's texts unwritten.
    const auto* message = model.contentAs<TeacherCourseReqSignMessage>();
    if (!message || !message->result_t) {
        return;
    }
    const TchCourseSignReqDetailDTO& detail = *message->result_t;
    fillReSign(QStringLiteral("[新]上课补签通知"), detail.dealStatusName, detail.dealUserName, detail.beginTime, detail.endTime);
}

#include "moc_CourseNoticeCells.cpp"
