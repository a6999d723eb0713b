#pragma once
// The input bar of the conversation screen: a text field, the "+" button that opens the plugin
// board (album, camera, location and any items a screen adds) and the send button.
#include <QWidget>
#include <functional>

class UIButton;
class UILabel;
class UITextField;

// Tags of the kit's plugin board items.
enum IMPluginBoardItemTag : int {
    IMPluginBoardItemAlbumTag = 1001,
    IMPluginBoardItemCameraTag = 1002,
    IMPluginBoardItemLocationTag = 1003,
};

class IMPluginBoardView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 112;
    explicit IMPluginBoardView(QWidget* parent = nullptr);

    // Adds an item at the end (or at `index`); an item with the same tag is replaced.
    void insertItemWithImage(const QPixmap& image, const QString& title, int tag);
    void insertItemWithImage(const QPixmap& image, const QString& title, int index, int tag);
    void removeItemWithTag(int tag);
    void removeAllItems();
    QList<int> itemTags() const;
    // The item's view (picture and title); a tap anywhere on it selects the item.
    QWidget* itemWithTag(int tag) const;

    void setItemTapped(std::function<void(int tag)> handler) { m_tapped = std::move(handler); }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    struct Item {
        int tag;
        QWidget* view;
    };
    void relayout();
    QList<Item> m_items;
    std::function<void(int)> m_tapped;
};

class IMChatSessionInputBarControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 50;
    explicit IMChatSessionInputBarControl(QWidget* parent = nullptr);

    UITextField* inputTextView() const { return m_field; }
    UIButton* sendButton() const { return m_send; }
    UIButton* additionalButton() const { return m_add; }
    IMPluginBoardView* pluginBoardView() const { return m_board; }

    bool isPluginBoardVisible() const { return m_boardVisible; }
    void setPluginBoardVisible(bool visible);
    // The height the bar wants: the bar, plus the board when it is open.
    int preferredHeight() const { return kBarHeight + (m_boardVisible ? IMPluginBoardView::kHeight : 0); }

    // The user asked to send the text (trimmed, not empty); the field is cleared after.
    void setSendText(std::function<void(const QString& text)> handler) { m_sendText = std::move(handler); }
    // The preferred height changed (the board opened or closed).
    void setHeightChanged(std::function<void()> handler) { m_heightChanged = std::move(handler); }

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void send();
    UITextField* m_field = nullptr;
    UIButton* m_add = nullptr;
    UIButton* m_send = nullptr;
    IMPluginBoardView* m_board = nullptr;
    bool m_boardVisible = false;
    std::function<void(const QString&)> m_sendText;
    std::function<void()> m_heightChanged;
};
