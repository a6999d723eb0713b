#pragma once
// The message cells of the conversation screen.
//
// IMMessageBaseCell is the base of every message row: the time label at the top (when the
// model shows its time), the content area below it (baseContentView()), the row's model and
// the delegate (the conversation screen). Cells of notices and cards derive from it directly:
//
//   class NoticeCell : public IMMessageBaseCell {
//   public:
//       explicit NoticeCell(const QString& reuseId) : IMMessageBaseCell(reuseId) {
//           card = new IMTapView(baseContentView());
//           card->setTapAction([this] { tapTextMessage(); });
//       }
//       void setDataModel(const IMMessageModel& model) override {
//           IMMessageBaseCell::setDataModel(model);            // the base takes the model first
//           if (auto* notice = model.contentAs<NoticeMessage>()) title->setText(notice->title);
//       }
//       void layoutSubviews() override {
//           IMMessageBaseCell::layoutSubviews();               // places the time and content area
//           card->setGeometry(baseContentView()->rect().adjusted(10, 5, -10, -5));
//       }
//       void tapTextMessage() { if (auto* d = delegate()) d->didTapMessageCell(model()); }
//   };
//
// IMMessageCell adds what a chat message has: the sender's portrait, name (optional), the
// bubble (messageContentView()) on the right for own messages and on the left for others', and
// the sending state. The kit's text, picture and location cells derive from it.
//
// Row heights: a size hook or a registered cell gives the height of the content area; the
// conversation screen adds kTimeLabelHeight above it when the row shows its time.
#include "platform/im/ui/IMMessageModel.h"
#include "platform/ui/ScrollGesture.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UITableViewCell.h"

#include <QPointer>
#include <functional>

class UILabel;
class UIImageView;

// What a message cell reports to its conversation screen. Called on the GUI thread.
class IMMessageCellDelegate {
public:
    virtual ~IMMessageCellDelegate() = default;
    virtual void didTapMessageCell(const IMMessageModel& model) {}
    virtual void didLongTouchMessageCell(const IMMessageModel& model, QWidget* view) {}
    virtual void didTapCellPortrait(const QString& userId) {}
    virtual void didTapUrlInMessageCell(const QString& url, const IMMessageModel& model) {}
    // The failed-state mark of an own message was tapped.
    virtual void didTapMessageFailedStatus(const IMMessageModel& model) {}
};

// A view that reports a tap (press and release inside, no drag in between).
class IMTapView : public QWidget, public UITouchCancellable {
    Q_OBJECT
public:
    explicit IMTapView(QWidget* parent = nullptr);
    void setTapAction(std::function<void()> action) { m_tap = std::move(action); }
    void setLongPressAction(std::function<void()> action) { m_longPress = std::move(action); }
    void cancelTouch() override { m_pressed = false; }
    // Where the last tap ended, in this view's coordinates (valid while the tap action runs).
    QPoint lastTapPosition() const { return m_lastTap; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    std::function<void()> m_tap, m_longPress;
    bool m_pressed = false;
    QPoint m_lastTap;
};

class IMMessageBaseCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr int kTimeLabelHeight = 36;

    explicit IMMessageBaseCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    // UITableView::registerClass makes cells with (style, identifier).
    IMMessageBaseCell(UITableViewCellStyle, const QString& reuseIdentifier) : IMMessageBaseCell(reuseIdentifier) {}

    // The kit's setter: subclasses call it first, then fill their views.
    virtual void setDataModel(const IMMessageModel& model);
    const IMMessageModel& model() const { return m_model; }
    bool hasModel() const { return m_hasModel; }

    // The area below the time label.
    QWidget* baseContentView() const { return m_baseContentView; }
    UILabel* messageTimeLabel() const { return m_timeLabel; }

    IMMessageCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(IMMessageCellDelegate* delegate) { m_delegate.set(delegate); }

    void layoutSubviews() override;
    void prepareForReuse() override;

private:
    IMMessageModel m_model;
    bool m_hasModel = false;
    QWidget* m_baseContentView = nullptr;
    QWidget* m_timeBackground = nullptr;
    UILabel* m_timeLabel = nullptr;
    WeakInterface<IMMessageCellDelegate> m_delegate;
};

class IMMessageCell : public IMMessageBaseCell {
    Q_OBJECT
public:
    static constexpr int kMargin = 10;         // around the portrait and between it and the bubble
    static constexpr int kNameHeight = 18;

    explicit IMMessageCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    IMMessageCell(UITableViewCellStyle, const QString& reuseIdentifier) : IMMessageCell(reuseIdentifier) {}

    void setDataModel(const IMMessageModel& model) override;
    void layoutSubviews() override;

    IMTapView* portraitView() const { return m_portraitTap; }
    UIImageView* portraitImageView() const { return m_portrait; }
    UILabel* nicknameLabel() const { return m_nameLabel; }
    // The bubble; subclasses put their content in it.
    IMTapView* messageContentView() const { return m_bubble; }
    QWidget* statusView() const { return m_statusTap; }
    bool isOutgoing() const;

    // Width left for a bubble in a list of `width`, and the content height of a message cell
    // whose bubble is `bubble` (portrait, name and margins added).
    static int maxBubbleWidth(double width);
    static int contentHeightForBubble(const QSize& bubble, const IMMessageModel& model);

protected:
    // The bubble's size for the current model at the list's width (subclasses).
    virtual QSize bubbleSize(double width) const { return {80, 40}; }
    // Called when the bubble is tapped; the default hands the model to the delegate.
    virtual void bubbleTapped();
    void updateSenderInfo();

private:
    void updateStatus();
    IMTapView* m_portraitTap = nullptr;
    UIImageView* m_portrait = nullptr;
    UILabel* m_nameLabel = nullptr;
    IMTapView* m_bubble = nullptr;
    IMTapView* m_statusTap = nullptr;
    UILabel* m_status = nullptr;
    quint64 m_infoGeneration = 0;
};
