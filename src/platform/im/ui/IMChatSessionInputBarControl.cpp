/*
 * A chat input bar with a text field, two buttons and a board of tappable items that unfolds below
 * it. Return and the send button both end in `send`, which hands the trimmed text to a callback.
 * The add button toggles the board through `setPluginBoardVisible`, which tells the owner that the
 * height has changed. The board keeps its items in an ordered list, one per tag, and recomputes
 * their positions whenever the list or its own size changes.
 */
#include "platform/im/ui/IMChatSessionInputBarControl.h"

#include "platform/im/ui/IMKitResources.h"
#include "platform/im/ui/IMMessageBaseCell.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

#include <QPainter>

namespace {
constexpr int kItemSize = 60;
constexpr int kColumns = 4;
} // namespace

IMPluginBoardView::IMPluginBoardView(QWidget* parent) : QWidget(parent)
{
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("IMPluginBoardView { background-color: #f4f5f6; }"));
}

void IMPluginBoardView::insertItemWithImage(const QPixmap& image, const QString& title, int tag)
{
    // The index is taken before a same-tag item is removed. With three items, re-adding a present
    // tag passes 3, the removal leaves two, and the clamp in the other overload turns it into 2,
    // the end.
    insertItemWithImage(image, title, int(m_items.size()), tag);
}

void IMPluginBoardView::insertItemWithImage(const QPixmap& image, const QString& title, int index, int tag)
{
    // Keeps tags unique: an item with the same tag is replaced, and `index` then counts positions
    // in the list without it.
    removeItemWithTag(tag);
    auto* view = new IMTapView(this);
    view->setAccessibleName(title);
    view->setTapAction([this, tag] {
        if (m_tapped) {
            m_tapped(tag);
        }
    });
    auto* picture = new UIImageView(image, view);
    picture->setContentMode(UIViewContentMode::ScaleAspectFit);
    picture->setGeometry(0, 0, kItemSize, kItemSize);
    // Lets presses on the picture reach the tap view beneath it; the label needs the same.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* label = new UILabel(title, view);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setBackgroundColor(Qt::transparent);
    label->setFont(UIFont::systemFontOfSize(12));
    label->setTextColor(QColor(0x73, 0x73, 0x73));
    label->setTextAlignment(Qt::AlignCenter);
    label->setGeometry(0, kItemSize + 4, kItemSize, 16);
    view->resize(kItemSize, kItemSize + 20);
    // A child added to a parent that is already visible stays hidden until shown.
    view->show();
    m_items.insert(qBound(0, index, int(m_items.size())), Item{tag, view});
    relayout();
}

void IMPluginBoardView::removeItemWithTag(int tag)
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].tag == tag) {
            // The view and its entry must go together, since `relayout` dereferences every listed
            // view. The return right after also matters, as the removal shifts the indexes the
            // loop relies on.
            delete m_items[i].view;
            m_items.removeAt(i);
            relayout();
            return;
        }
    }
}

void IMPluginBoardView::removeAllItems()
{
    for (const Item& item : m_items) {
        delete item.view;
    }
    m_items.clear();
}

QList<int> IMPluginBoardView::itemTags() const
{
    QList<int> tags;
    for (const Item& item : m_items) {
        tags << item.tag;
    }
    return tags;
}

QWidget* IMPluginBoardView::itemWithTag(int tag) const
{
    for (const Item& item : m_items) {
        if (item.tag == tag) {
            return item.view;
        }
    }
    return nullptr;
}

void IMPluginBoardView::resizeEvent(QResizeEvent*)
{
    relayout();
}

void IMPluginBoardView::relayout()
{
    // The leftover width is split into five equal gaps, one on each side of every column. At width
    // 375 the gap is (375 - 240) / 5 = 27, so the item at index 5 falls in row 1, column 1, at x =
    // 27 + 87 = 114 and y = 12 + 88 = 100.
    const int gap = (width() - kColumns * kItemSize) / (kColumns + 1);
    for (int i = 0; i < m_items.size(); ++i) {
        const int row = i / kColumns;
        const int col = i % kColumns;
        m_items[i].view->move(gap + col * (kItemSize + gap), 12 + row * (kItemSize + 28));
    }
}

// ----------------------------------------------------------------------------------------

IMChatSessionInputBarControl::IMChatSessionInputBarControl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, false);
    m_field = new UITextField(this);
    m_field->setBorderStyle(UITextBorderStyle::RoundedRect);
    m_field->setFont(UIFont::systemFontOfSize(16));
    m_field->setShouldReturn([this] {
        send();
        return false;
    });
    m_add = new UIButton(this);
    m_add->setImage(IMKitResources::image(QStringLiteral("IMKitInputAdd")));
    m_add->setImageSize(QSize(30, 30));
    m_add->setAccessibleName(QStringLiteral("更多"));
    m_add->addTarget(this, [this] { setPluginBoardVisible(!m_boardVisible); });
    m_send = new UIButton(QStringLiteral("发送"), this);
    m_send->setTitleColor(Qt::white);
    m_send->setBackgroundColor(QColor(0x00, 0xbb, 0x9c));
    m_send->setCornerRadius(4);
    m_send->setTitleFont(UIFont::systemFontOfSize(15));
    m_send->addTarget(this, [this] { send(); });
    m_board = new IMPluginBoardView(this);
    m_board->hide();
}

void IMChatSessionInputBarControl::send()
{
    // Text of nothing but spaces counts as empty and stays in the field; "  hi " goes out as "hi".
    const QString text = m_field->text().trimmed();
    if (text.isEmpty()) {
        return;
    }
    // Emptied before the callback runs, so anything the callback puts in the field is kept.
    m_field->clear();
    if (m_sendText) {
        m_sendText(text);
    }
}

void IMChatSessionInputBarControl::setPluginBoardVisible(bool visible)
{
    // Without this check a repeated call would report a height change that did not happen.
    if (m_boardVisible == visible) {
        return;
    }
    m_boardVisible = visible;
    m_board->setVisible(visible);
    if (visible) {
        m_field->clearFocus();
    }
    // Called last, so a listener that asks for the board's state or the bar's size sees the new
    // one.
    if (m_heightChanged) {
        m_heightChanged();
    }
}

void IMChatSessionInputBarControl::resizeEvent(QResizeEvent*)
{
    // Laid out from the right edge. At width 375 the send button spans 311 to 367, the add button
    // starts at 271, and the field runs from 10 to 265, leaving 6 between them. The board is
    // placed even while hidden, so it is already in position when shown.
    const int w = width();
    m_add->setGeometry(w - 64 - 40, (kBarHeight - 32) / 2, 32, 32);
    m_send->setGeometry(w - 64, (kBarHeight - 34) / 2, 56, 34);
    m_field->setGeometry(10, (kBarHeight - 36) / 2, w - 64 - 40 - 10 - 6, 36);
    m_board->setGeometry(0, kBarHeight, w, IMPluginBoardView::kHeight);
}

void IMChatSessionInputBarControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xf4, 0xf5, 0xf6));
    p.setPen(QColor(0xdc, 0xdd, 0xdf));
    p.drawLine(0, 0, width(), 0);
    // The second line separates the bar from the board, so it is drawn only while the board is
    // out.
    if (m_boardVisible) {
        p.drawLine(0, kBarHeight - 1, width(), kBarHeight - 1);
    }
}

#include "moc_IMChatSessionInputBarControl.cpp"
