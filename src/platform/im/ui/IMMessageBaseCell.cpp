/*
 * Builds the shared frame of message rows: tap handling, the time plate, and for chat messages the
 * portrait, name, bubble and sending mark. setDataModel stores the model, fills the views and lays
 * them out; taps then travel from the tap views through the cell to its delegate. Cells are
 * reused, so sender details that arrive late are matched against a generation counter before they
 * are shown. Row height and bubble placement rest on the same margins, which must change together.
 */
#include "platform/im/ui/IMMessageBaseCell.h"

#include "platform/dispatch/Dispatch.h"
#include "platform/im/IMKit.h"
#include "platform/im/ui/IMKitResources.h"
#include "platform/im/ui/IMTimeFormatter.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kOutgoingBubble(0x00, 0xbb, 0x9c);
const QColor kIncomingBubble(Qt::white);
const QColor kIncomingBorder(0xe1, 0xe3, 0xe6);

// The bubble of a chat message: a rounded rectangle with a small tail towards the portrait.
class BubbleView : public IMTapView {
public:
    using IMTapView::IMTapView;
    bool outgoing = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The body gives up 6 px on the tail's side, and the half-pixel inset keeps the 1 px
        // border inside the widget. At width 100 an outgoing body spans 0.5 to 93.5, an incoming
        // one 6.5 to 99.5.
        const QRectF body = QRectF(rect()).adjusted(outgoing ? 0.5 : 6.5, 0.5, outgoing ? -6.5 : -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(body, 6, 6);
        QPainterPath tail;
        const double y = 14;
        if (outgoing) {
            // The tail's base starts 1 px inside the body so the two shapes overlap and merge.
            // With y at 14 it covers heights 8 to 20.
            tail.moveTo(body.right() - 1, y - 6);
            tail.lineTo(width() - 0.5, y);
            tail.lineTo(body.right() - 1, y + 6);
        } else {
            tail.moveTo(body.left() + 1, y - 6);
            tail.lineTo(0.5, y);
            tail.lineTo(body.left() + 1, y + 6);
        }
        tail.closeSubpath();
        // Uniting the shapes gives one outline; drawn separately, the incoming border would run
        // across the tail's base.
        path = path.united(tail);
        p.setPen(outgoing ? Qt::NoPen : QPen(kIncomingBorder, 1));
        p.setBrush(outgoing ? kOutgoingBubble : kIncomingBubble);
        p.drawPath(path);
    }
};

} // namespace

IMTapView::IMTapView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover, false);
}

void IMTapView::mousePressEvent(QMouseEvent* e)
{
    // Ignoring the event lets Qt offer it to the parent widget. A view with just a long-press
    // action still takes the press.
    if (e->button() != Qt::LeftButton || (!m_tap && !m_longPress)) {
        e->ignore();
        return;
    }
    m_pressed = true;
    e->accept();
}

void IMTapView::mouseReleaseEvent(QMouseEvent* e)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    // cancelTouch() clears the flag when a press becomes something else, so the release that
    // follows ends here without a tap.
    if (!wasPressed) {
        e->ignore();
        return;
    }
    e->accept();
    // Stored before the action runs, because the action may read it through lastTapPosition(), as
    // the text cell does to find a link.
    m_lastTap = e->position().toPoint();
    if (rect().contains(m_lastTap) && m_tap) {
        // The action may delete this view (a reload of the list): keep nothing after it.
        auto tap = m_tap;
        tap();
    }
}

void IMTapView::contextMenuEvent(QContextMenuEvent* e)
{
    if (!m_longPress) {
        e->ignore();
        return;
    }
    e->accept();
    // Run from a copy, as with the tap: the action may delete this view, and the member with it.
    // Qt sends this event for a right click as well.
    auto action = m_longPress;
    action();
}

// ----------------------------------------------------------------------------------------

IMMessageBaseCell::IMMessageBaseCell(const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier, parent)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    m_timeBackground = new QWidget(contentView());
    m_timeBackground->setAttribute(Qt::WA_StyledBackground, true);
    m_timeBackground->setStyleSheet(QStringLiteral("background-color: #cecece; border-radius: 4px;"));
    m_timeLabel = new UILabel(m_timeBackground);
    m_timeLabel->setFont(UIFont::systemFontOfSize(12));
    m_timeLabel->setTextColor(Qt::white);
    m_timeLabel->setTextAlignment(Qt::AlignCenter);
    m_timeBackground->hide();
    m_baseContentView = new QWidget(contentView());
}

void IMMessageBaseCell::setDataModel(const IMMessageModel& model)
{
    m_model = model;
    m_hasModel = true;
    const bool showTime = model.isDisplayMessageTime;
    // A message without a send time (zero or less) shows its receive time instead.
    m_timeLabel->setText(showTime ? IMTimeFormatter::messageTime(model.sentTime > 0 ? model.sentTime : model.receivedTime)
                                   : QString());
    m_timeBackground->setVisible(showTime);
    // This virtual call reaches the subclass's layoutSubviews before the subclass has filled its
    // own views. Overrides must cope with that, and subclasses lay out again once their content is
    // set.
    layoutSubviews();
}

void IMMessageBaseCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    const bool showTime = m_hasModel && m_model.isDisplayMessageTime;
    if (showTime) {
        // The 12 px are 6 on each side of the text. Text 60 wide in a 320 wide row gives a plate
        // 72 wide at x = 124.
        const int textWidth = m_timeLabel->sizeThatFits(w).width() + 12;
        m_timeBackground->setGeometry((w - textWidth) / 2, 10, textWidth, 20);
        m_timeLabel->setGeometry(0, 0, textWidth, 20);
    }
    const int top = showTime ? kTimeLabelHeight : 0;
    // A 100 px row with its time shown leaves an area of 64 px from y = 36. The clamp keeps the
    // height from going negative while the row is still smaller than the time label.
    m_baseContentView->setGeometry(0, top, w, qMax(0, h - top));
}

void IMMessageBaseCell::prepareForReuse()
{
    UITableViewCell::prepareForReuse();
    // m_model keeps its old values; this flag is what stops layout and taps from using them until
    // the next setDataModel.
    m_hasModel = false;
    m_timeBackground->hide();
}

// ----------------------------------------------------------------------------------------

IMMessageCell::IMMessageCell(const QString& reuseIdentifier, QWidget* parent) : IMMessageBaseCell(reuseIdentifier, parent)
{
    m_portraitTap = new IMTapView(baseContentView());
    m_portrait = new UIImageView(m_portraitTap);
    m_portrait->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_portraitTap->setTapAction([this] {
        if (IMMessageCellDelegate* d = delegate(); d && hasModel()) {
            d->didTapCellPortrait(model().senderUserId);
        }
    });
    m_nameLabel = new UILabel(baseContentView());
    m_nameLabel->setFont(UIFont::systemFontOfSize(12));
    m_nameLabel->setTextColor(QColor(0x9b, 0x9b, 0x9b));
    m_nameLabel->hide();
    auto* bubble = new BubbleView(baseContentView());
    m_bubble = bubble;
    // Goes through the virtual bubbleTapped() so that a subclass can treat a tap differently, as
    // the text cell does for links.
    m_bubble->setTapAction([this] { bubbleTapped(); });
    m_bubble->setLongPressAction([this] {
        if (IMMessageCellDelegate* d = delegate(); d && hasModel()) {
            d->didLongTouchMessageCell(model(), m_bubble);
        }
    });
    m_statusTap = new IMTapView(baseContentView());
    m_statusTap->setTapAction([this] {
        // The same view also shows the sending mark, so the status is checked again here: a tap
        // during sending does nothing.
        if (IMMessageCellDelegate* d = delegate(); d && hasModel() && model().sentStatus == IMSentStatusFailed) {
            d->didTapMessageFailedStatus(model());
        }
    });
    m_status = new UILabel(m_statusTap);
    m_status->setTextAlignment(Qt::AlignCenter);
    // Presses pass through the label to m_statusTap beneath it, which holds the action.
    m_status->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_statusTap->hide();
}

bool IMMessageCell::isOutgoing() const
{
    return hasModel() && model().messageDirection == IMMessageDirectionSend;
}

void IMMessageCell::setDataModel(const IMMessageModel& model)
{
    IMMessageBaseCell::setDataModel(model);
    // The cast holds because the constructor creates m_bubble as a BubbleView and nothing
    // reassigns it. The update() below is needed since a reused cell can change sides while the
    // bubble keeps its size, which alone would not repaint it.
    static_cast<BubbleView*>(m_bubble)->outgoing = isOutgoing();
    m_bubble->update();
    updateSenderInfo();
    updateStatus();
    layoutSubviews();
}

void IMMessageCell::updateSenderInfo()
{
    const IMMessageModel& m = model();
    // Each call makes older requests stale. If the cell showed sender A under generation 1 and is
    // reused for B under 2, A's late answer finds 2 and is dropped.
    const quint64 generation = ++m_infoGeneration;
    const double radius = IMKit::getInstance().portraitImageViewCornerRadius();
    m_portrait->setCornerRadius(radius);
    // Reset first, so the previous sender's face and name do not linger while the answer is
    // pending or if none comes.
    m_portrait->setImage(IMKitResources::defaultUserPortrait());
    m_nameLabel->setText(QString());
    QPointer<IMMessageCell> guard(this);
    auto apply = [guard, generation](const std::optional<IMUserInfo>& info) {
        auto show = [guard, generation, info] {
            // Checked inside the task that runs on the GUI thread, not when the answer arrives,
            // since the cell may be deleted or reused in between.
            if (!guard || guard->m_infoGeneration != generation || !info) {
                return;
            }
            guard->m_nameLabel->setText(info->name);
            if (!info->portraitUri.isEmpty()) {
                guard->m_portrait->setImageWithURL(QUrl(info->portraitUri), IMKitResources::defaultUserPortrait());
            }
        };
        // A cached answer comes at once on the GUI thread; a source may answer anywhere.
        Dispatch::onMain(show);
    };
    const QString sender = m.senderUserId;
    // Leaving after the counter and the views were reset keeps the defaults and still drops
    // earlier answers.
    if (sender.isEmpty()) {
        return;
    }
    // Group messages ask with the group's id as well; every other conversation type, discussions
    // included, asks by user id alone.
    if (m.conversationType == IMConversationTypeGroup) {
        IMKit::getInstance().groupUserInfo(sender, m.targetId, apply);
    } else {
        IMKit::getInstance().userInfo(sender, apply);
    }
}

void IMMessageCell::updateStatus()
{
    const bool outgoing = isOutgoing();
    const int status = model().sentStatus;
    if (outgoing && status == IMSentStatusFailed) {
        m_status->setText(QStringLiteral("!"));
        m_status->setTextColor(Qt::white);
        m_status->setFont(UIFont::boldSystemFontOfSize(13));
        m_status->setStyleSheet(QStringLiteral("background-color: #eb4f38; border-radius: 9px;"));
        m_status->setToolTip(QStringLiteral("发送失败"));
        m_statusTap->show();
    } else if (outgoing && status == IMSentStatusSending) {
        m_status->setText(QStringLiteral("···"));
        m_status->setTextColor(QColor(0x9b, 0x9b, 0x9b));
        m_status->setFont(UIFont::boldSystemFontOfSize(13));
        m_status->setStyleSheet(QString());
        m_status->setToolTip(QStringLiteral("发送中"));
        m_statusTap->show();
    } else {
        m_statusTap->hide();
    }
}

void IMMessageCell::bubbleTapped()
{
    if (IMMessageCellDelegate* d = delegate(); d && hasModel()) {
        d->didTapMessageCell(model());
    }
}

int IMMessageCell::maxBubbleWidth(double width)
{
    const QSize portrait = IMKit::getInstance().globalMessagePortraitSize();
    // Keeps room for a portrait column on both sides plus 10 px. With a portrait 40 wide, a 320 px
    // list leaves 320 - 2 * 60 - 10 = 190; very narrow lists still get 60.
    return qMax(60, int(width) - 2 * (kMargin + portrait.width() + kMargin) - 10);
}

int IMMessageCell::contentHeightForBubble(const QSize& bubble, const IMMessageModel& model)
{
    // Must stay the same condition as showName in layoutSubviews, or the row height and the placed
    // views disagree. With a 40 px portrait, a 40 px bubble and a name, the height is max(40, 58)
    // + 20 = 78.
    const bool withName = model.isDisplayNickname && model.messageDirection != IMMessageDirectionSend;
    const QSize portrait = IMKit::getInstance().globalMessagePortraitSize();
    return qMax(portrait.height(), bubble.height() + (withName ? kNameHeight : 0)) + 2 * kMargin;
}

void IMMessageCell::layoutSubviews()
{
    IMMessageBaseCell::layoutSubviews();
    // bubbleSize() reads the model, so nothing is placed until there is one.
    if (!hasModel()) {
        return;
    }
    const int w = baseContentView()->width();
    const QSize portrait = IMKit::getInstance().globalMessagePortraitSize();
    const bool outgoing = isOutgoing();
    const bool showName = model().isDisplayNickname && !outgoing;
    // In a 320 px row with a portrait 40 wide, an own message has its portrait at x = 270 and a
    // bubble 100 wide at x = 160; for others they start at 10 and 60.
    const int portraitX = outgoing ? w - kMargin - portrait.width() : kMargin;
    m_portraitTap->setGeometry(portraitX, kMargin, portrait.width(), portrait.height());
    m_portrait->setGeometry(0, 0, portrait.width(), portrait.height());
    const QSize bubble = bubbleSize(contentView()->width());
    int top = kMargin;
    const int bubbleX = outgoing ? portraitX - kMargin - bubble.width() : portraitX + portrait.width() + kMargin;
    m_nameLabel->setVisible(showName);
    if (showName) {
        m_nameLabel->setGeometry(bubbleX + 6, top - 2, maxBubbleWidth(w), kNameHeight - 2);
        top += kNameHeight;
    }
    m_bubble->setGeometry(bubbleX, top, bubble.width(), bubble.height());
    // Sits 4 px left of the bubble and is centred on its height: a 40 px bubble puts it 9 px below
    // the bubble's top.
    m_statusTap->setGeometry(bubbleX - 26, top + (bubble.height() - 22) / 2, 22, 22);
    m_status->setGeometry(2, 2, 18, 18);
}

#include "moc_IMMessageBaseCell.cpp"
