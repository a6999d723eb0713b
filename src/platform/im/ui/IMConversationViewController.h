#pragma once
// The kit's conversation screen: the messages of one conversation with time labels, own and
// others' bubbles with portraits, the input bar (text, and the plugin board with album, camera
// and location), sending through the kit's client, cells registered per content type, tap
// hooks, unread markers cleared while the conversation is shown, and older messages by paging
// (pull the list down).
//
//   auto* chat = new ConversationViewController;          // a subclass
//   chat->setConversationType(IMConversationTypePrivate);
//   chat->setTargetId("10002");
//   chat->setTitle("李四");
//   chat->setUnReadMessage(conversation.unreadMessageCount);
//   chat->setEnableUnreadMessageIcon(true);
//   chat->setEnableNewComingMessageIcon(true);
//   navigationController()->pushViewController(chat, true);
//
// Cells. The kit draws text, picture and location messages itself. Other contents get a cell:
//  - registered for their object name (a registry: object name -> cell factory and size):
//      registerClassForMessage<NoticeCell>("QV:NoticeMsg");   // NoticeCell::sizeForMessageModel
//  - else by the hooks cellForCustomMessageAtIndexPath / sizeForCustomMessageAtIndexPath, which
//    a subclass overrides using cells registered under reuse identifiers:
//      registerClassForCellWithReuseIdentifier<NoticeCell>("notice_cell");
//      auto* cell = dequeueReusableMessageCell("notice_cell", indexPath);
//      cell->setDataModel(conversationDataRepository().at(indexPath.row));
//  - a message the kit cannot decode: cellForUnknownMessageAtIndexPath / sizeForUnknownMessage...
//    (default: IMUnknownMessageCell under IMUnknownMessageCellIdentifier).
// Sizes are the content area's; the screen adds IMMessageBaseCell::kTimeLabelHeight for rows that
// show their time. The default for an unregistered custom content is the unknown-message cell.
//
// Threads: every hook runs on the GUI thread; the screen moves the kit's reports (received
// messages, unread changes, send outcomes) there first. Store reads run on the global queue.
#include "platform/im/IMBuiltinMessages.h"
#include "platform/im/IMClient.h"
#include "platform/im/ui/IMChatSessionInputBarControl.h"
#include "platform/im/ui/IMMessageBaseCell.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

#include <QHash>

class UIButton;

class IMConversationViewController : public UIViewController,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate,
                                     public IMMessageCellDelegate {
    Q_OBJECT
public:
    using CellFactory = std::function<IMMessageBaseCell*(const QString& reuseIdentifier)>;
    using CellSize = std::function<QSize(const IMMessageModel& model, double width)>;

    static constexpr int kMessagePageSize = 20;
    static constexpr int kMaxAlbumPhotos = 9;

    explicit IMConversationViewController(int conversationType = IMConversationTypePrivate,
                                          const QString& targetId = QString(), QObject* parent = nullptr);
    ~IMConversationViewController() override;

    // What the opener sets before the push.
    int conversationType() const { return m_conversationType; }
    void setConversationType(int type) { m_conversationType = type; }
    QString targetId() const { return m_targetId; }
    void setTargetId(const QString& targetId) { m_targetId = targetId; }
    // Unread messages of the conversation when it was opened (read from the store when not set).
    int unReadMessage() const { return m_unReadMessage; }
    void setUnReadMessage(int count) { m_unReadMessage = count; }
    // "N条新消息" at the top while more messages are unread than the first page shows.
    bool enableUnreadMessageIcon() const { return m_enableUnreadIcon; }
    void setEnableUnreadMessageIcon(bool enable) { m_enableUnreadIcon = enable; }
    // "N条新消息" at the bottom when messages arrive while the list is scrolled up.
    bool enableNewComingMessageIcon() const { return m_enableNewComingIcon; }
    void setEnableNewComingMessageIcon(bool enable) { m_enableNewComingIcon = enable; }
    // Others' names above their bubbles (default: on).
    bool displayUserNameInCell() const { return m_displayUserName; }
    void setDisplayUserNameInCell(bool display);
    // Photos taken with the camera go to the photo album once sent (default: off).
    bool enableSaveNewPhotoToLocalSystem() const { return m_savePhotos; }
    void setEnableSaveNewPhotoToLocalSystem(bool enable) { m_savePhotos = enable; }

    // The kit's client (IMKit's).
    IMClient& client() const;

    // Views (created with the screen's view).
    UITableView* conversationMessageCollectionView();
    IMChatSessionInputBarControl* chatSessionInputBarControl();
    // The rows, oldest first.
    QList<IMMessageModel>& conversationDataRepository() { return m_models; }
    const QList<IMMessageModel>& conversationDataRepository() const { return m_models; }

    // The cell registry by object name (a later registration replaces an earlier one; the
    // kit's text, picture and location cells are registered this way too).
    void registerCellFactory(const QString& objectName, CellFactory factory, CellSize size);
    template <class Cell>
    void registerClassForMessage(const QString& objectName)
    {
        registerCellFactory(objectName, [](const QString& id) { return new Cell(UITableViewCellStyle::Default, id); },
                            [](const IMMessageModel& m, double w) { return Cell::sizeForMessageModel(m, w); });
    }
    bool isCellRegisteredForMessage(const QString& objectName) const { return m_registry.contains(objectName); }
    // Cells under reuse identifiers, for the custom-message hooks.
    template <class Cell>
    void registerClassForCellWithReuseIdentifier(const QString& identifier)
    {
        conversationMessageCollectionView()->registerClass<Cell>(identifier);
    }
    IMMessageBaseCell* dequeueReusableMessageCell(const QString& identifier, const NSIndexPath& indexPath);

    // Sending: the message shows at once (sending), then sent or failed.
    void sendMessage(IMMessageContentPtr content, const QString& pushContent);
    void sendMediaMessage(IMMessageContentPtr content, const QString& pushContent);

    // The list.
    void scrollToBottomAnimated(bool animated);
    bool isAtBottom() const;
    // Loads the page of messages before the oldest row.
    void loadMoreHistoryMessage();
    bool hasMoreHistoryMessages() const { return m_hasMore; }
    bool isLoading() const { return m_loading; }
    UIButton* unreadMessageButton() const { return m_unreadButton; }
    UIButton* newComingMessageButton() const { return m_newComingButton; }

    // ---- hooks -----------------------------------------------------------------------------
    virtual IMMessageBaseCell* cellForCustomMessageAtIndexPath(const NSIndexPath& indexPath);
    virtual QSize sizeForCustomMessageAtIndexPath(const NSIndexPath& indexPath, double width);
    virtual IMMessageBaseCell* cellForUnknownMessageAtIndexPath(const NSIndexPath& indexPath);
    virtual QSize sizeForUnknownMessageAtIndexPath(const NSIndexPath& indexPath, double width);
    virtual void willDisplayMessageCell(IMMessageBaseCell* cell, const NSIndexPath& indexPath) {}
    // Taps (IMMessageCellDelegate). The default for a message: pictures open the preview,
    // locations presentLocationViewController; others nothing.
    void didTapMessageCell(const IMMessageModel& model) override;
    void didTapCellPortrait(const QString& userId) override {}
    // Default: web addresses (http, https) open in the system browser.
    void didTapUrlInMessageCell(const QString& url, const IMMessageModel& model) override;
    void didLongTouchMessageCell(const IMMessageModel& model, QWidget* view) override {}
    // Default: sends the failed message again.
    void didTapMessageFailedStatus(const IMMessageModel& model) override;
    virtual void presentImagePreviewController(const IMMessageModel& model);
    virtual void presentLocationViewController(const IMLocationMessage& location) {}
    // Plugin board: album (pick up to 9, one picture message each, in order), camera (one
    // picture message), location (nothing: a screen with a map overrides it).
    virtual void pluginBoardViewDidClickItemWithTag(int tag);
    // A camera photo was sent; the default writes it to the photo album when the switch is on.
    virtual void saveNewPhotoToLocalSystemAfterSendingSuccess(const QImage& image);
    // The unread counts may have changed.
    virtual void notifyUpdateUnreadMessageCount() {}
    // Before a message is sent: the content to send (none: do not send).
    virtual IMMessageContentPtr willSendMessage(IMMessageContentPtr content) { return content; }
    virtual void didSendMessage(int status, const IMMessageModel& model) {}
    // A received message of this conversation is about to be shown.
    virtual void didReceiveMessage(const IMMessageModel& model) {}
    // Actions a screen's own back item may call.
    virtual void leftBarButtonItemPressed();
    // Leaving a customer-service conversation: the kit ends the service session (what it
    // holds is read; it asks for no rating). The screen goes back itself afterwards.
    void customerServiceLeftCurrentViewController();
    bool hasLeftCustomerService() const { return m_customerServiceLeft; }

    // UITableView data source and delegate.
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void willDisplayCell(UITableView* tableView, UITableViewCell* cell, const NSIndexPath& indexPath) override;
    bool shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&) override { return false; }
    void scrollViewDidScroll(UIScrollView* scrollView) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Registration {
        CellFactory factory;
        CellSize size;
    };
    enum class Kind { Registered, Unknown, Custom };
    Kind kindOf(const IMMessageModel& model) const;
    void layoutViews();
    void loadPage(qint64 olderThanMessageId);
    void applyHistoryPage(const QList<IMMessage>& newestFirst, bool first);
    void updateDisplayFlags();
    void reloadKeepingBottom(bool scrollToEnd);
    void handleReceived(const IMMessage& message);
    void send(IMMessageContentPtr content, const QString& pushContent, bool media, const QImage& cameraPhoto = QImage());
    int indexOfSent(qint64 messageId, qint64 sentTime) const;
    void updateUnreadButton();
    void showNewComingButton();
    void jumpToFirstUnread();
    void clearUnread();

    int m_conversationType;
    QString m_targetId;
    int m_unReadMessage = -1;
    bool m_enableUnreadIcon = false;
    bool m_enableNewComingIcon = false;
    bool m_displayUserName = true;
    bool m_savePhotos = false;
    bool m_customerServiceLeft = false;

    UITableView* m_table = nullptr;
    IMChatSessionInputBarControl* m_inputBar = nullptr;
    UIButton* m_unreadButton = nullptr;
    UIButton* m_newComingButton = nullptr;
    QList<IMMessageModel> m_models;
    QHash<QString, Registration> m_registry;
    bool m_hasMore = true;
    bool m_loading = false;
    bool m_loadedOnce = false;
    bool m_flagsSyncPending = false;
    int m_newComingCount = 0;
    quint64 m_generation = 0;
};
