#include "platform/im/ui/IMConversationCell.h"

#include "platform/dispatch/Dispatch.h"
#include "platform/im/IMKit.h"
#include "platform/im/ui/IMKitResources.h"
#include "platform/im/ui/IMTimeFormatter.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <QPainter>
#include <QPointer>

namespace {

// The unread badge: a red pill under the count. Painted here rather than by a style sheet,
// which would route each paint of the badge through the style sheet engine.
class BadgeLabel : public UILabel {
public:
    using UILabel::UILabel;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xeb, 0x4f, 0x38));
            const qreal radius = qMin(9.0, height() / 2.0);
            p.drawRoundedRect(QRectF(rect()), radius, radius);
        }
        UILabel::paintEvent(e);
    }
};

} // namespace

IMConversationCell::IMConversationCell(const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier, parent)
{
    m_portrait = new UIImageView(contentView());
    m_portrait->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_title = new UILabel(contentView());
    m_title->setFont(UIFont::systemFontOfSize(16));
    m_title->setTextColor(QColor(0x35, 0x35, 0x35));
    m_digest = new UILabel(contentView());
    m_digest->setFont(UIFont::systemFontOfSize(13));
    m_digest->setTextColor(QColor(0x9b, 0x9b, 0x9b));
    m_time = new UILabel(contentView());
    m_time->setFont(UIFont::systemFontOfSize(12));
    m_time->setTextColor(QColor(0x9b, 0x9b, 0x9b));
    m_time->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_badge = new BadgeLabel(contentView());
    m_badge->setFont(UIFont::boldSystemFontOfSize(11));
    m_badge->setTextColor(Qt::white);
    m_badge->setTextAlignment(Qt::AlignCenter);
    m_badge->hide();
}

QString IMConversationCell::badgeText(int unreadCount)
{
    if (unreadCount <= 0) {
        return {};
    }
    return unreadCount > 99 ? QStringLiteral("99+") : QString::number(unreadCount);
}

void IMConversationCell::setDataModel(const IMConversationModel& model)
{
    m_model = model;
    const quint64 generation = ++m_generation;
    const QPixmap placeholder = IMKitResources::defaultPortraitFor(model.conversationType);
    m_portrait->setCornerRadius(IMKit::getInstance().portraitImageViewCornerRadius());
    m_portrait->setImage(placeholder);
    m_title->setText(model.conversationTitle.isEmpty() ? model.targetId : model.conversationTitle);
    m_digest->setText(model.digest());
    m_time->setText(IMTimeFormatter::conversationTime(model.sentTime));
    const QString badge = badgeText(model.unreadMessageCount);
    m_badge->setText(badge);
    m_badge->setVisible(!badge.isEmpty());
    // A message that did not go never reads as sent: the row keeps the bubble's red mark.
    const bool failed = model.lastestMessageDirection == IMMessageDirectionSend && model.sentStatus == IMSentStatusFailed;
    if (failed && !m_failedMark) {
        m_failedMark = new BadgeLabel(contentView());
        m_failedMark->setFont(UIFont::boldSystemFontOfSize(13));
        m_failedMark->setTextColor(Qt::white);
        m_failedMark->setTextAlignment(Qt::AlignCenter);
        m_failedMark->setText(QStringLiteral("!"));
        m_failedMark->setToolTip(QStringLiteral("发送失败"));
    }
    if (m_failedMark) {
        m_failedMark->setVisible(failed);
    }

    QPointer<IMConversationCell> guard(this);
    const bool keepTitle = !model.conversationTitle.isEmpty();
    auto apply = [guard, generation, placeholder, keepTitle](const QString& name, const QString& portrait) {
        auto show = [guard, generation, placeholder, keepTitle, name, portrait] {
            if (!guard || guard->m_generation != generation) {
                return;
            }
            if (!keepTitle && !name.isEmpty()) {
                guard->m_title->setText(name);
            }
            if (!portrait.isEmpty()) {
                guard->m_portrait->setImageWithURL(QUrl(portrait), placeholder);
            }
        };
        // A cached answer comes at once on the GUI thread; a source may answer anywhere.
        Dispatch::onMain(show);
    };
    if (model.conversationType == IMConversationTypeGroup || model.conversationType == IMConversationTypeDiscussion) {
        IMKit::getInstance().groupInfo(model.targetId, [apply](const std::optional<IMGroupInfo>& g) {
            if (g) {
                apply(g->groupName, g->portraitUri);
            }
        });
    } else {
        IMKit::getInstance().userInfo(model.targetId, [apply](const std::optional<IMUserInfo>& u) {
            if (u) {
                apply(u->name, u->portraitUri);
            }
        });
    }
    layoutSubviews();
}

void IMConversationCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    const QSize portrait = IMKit::getInstance().globalConversationPortraitSize();
    const int left = 12;
    m_portrait->setGeometry(left, (h - portrait.height()) / 2, portrait.width(), portrait.height());
    const int textLeft = left + portrait.width() + 10;
    m_time->setGeometry(w - 12 - 90, 12, 90, 18);
    m_title->setGeometry(textLeft, 12, w - textLeft - 12 - 90 - 6, 22);
    const int badgeWidth = qMax(18, m_badge->sizeThatFits(60).width() + 10);
    m_badge->setGeometry(w - 12 - badgeWidth, 38, badgeWidth, 18);
    int digestLeft = textLeft;
    if (m_failedMark && !m_failedMark->isHidden()) {
        m_failedMark->setGeometry(textLeft, 38, 18, 18);
        digestLeft += 18 + 4;
    }
    m_digest->setGeometry(digestLeft, 38, w - digestLeft - 12 - (!m_badge->isHidden() ? badgeWidth + 8 : 0), 18);
}

#include "moc_IMConversationCell.cpp"
