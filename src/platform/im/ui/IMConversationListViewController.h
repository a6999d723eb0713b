#pragma once
// The kit's conversation-list screen: the conversations of the chosen types, top ones first
// and then newest first, one row each (IMConversationCell). It refreshes itself when messages
// arrive and when the kit reports unread or user/group information changes; a swipe deletes a
// conversation (it leaves the kit's list; its messages stay stored).
//
//   class ChatListScreen : public IMConversationListViewController {
//       void viewDidLoad() override {
//           IMConversationListViewController::viewDidLoad();
//           setDisplayConversationTypes({IMConversationTypePrivate, IMConversationTypeGroup});
//       }
//       void onSelectedTableRow(int modelType, const IMConversationModel& model, const NSIndexPath&) override {
//           auto* chat = new ChatScreen;  chat->setConversationType(model.conversationType); ...
//           navigationController()->pushViewController(chat, true);
//       }
//       void notifyUpdateUnreadMessageCount() override {
//           const int n = client().getUnreadCount({1, 3, 6});
//           navigationController()->tabBarItem()->setBadgeValue(n > 0 ? QString::number(n) : QString());
//       }
//   };
//
// Threads: every hook runs on the GUI thread (the screen moves the kit's reports there first);
// the list is read from the store on the global queue.
#include "platform/im/IMClient.h"
#include "platform/im/ui/IMConversationCell.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

#include <QElapsedTimer>

class QTimer;

class IMConversationListViewController : public UIViewController,
                                         public UITableViewDataSource,
                                         public UITableViewDelegate {
    Q_OBJECT
public:
    explicit IMConversationListViewController(const QList<int>& displayConversationTypes = {},
                                              QObject* parent = nullptr);
    ~IMConversationListViewController() override;

    IMClient& client() const;

    // Conversation types shown (empty: all).
    void setDisplayConversationTypes(const QList<int>& types);
    QList<int> displayConversationTypeArray() const { return m_types; }

    UITableView* conversationListTableView();
    QList<IMConversationModel>& conversationListDataSource() { return m_models; }
    const QList<IMConversationModel>& conversationListDataSource() const { return m_models; }
    // Shown instead of the list while there is no conversation. The screen owns it; a view
    // with a size keeps its frame, one without fills the screen.
    void setEmptyConversationView(QWidget* view);
    QWidget* emptyConversationView();
    // While on screen, the navigation title says "连接中..." or "未连接" when the kit is not
    // connected.
    void setShowConnectingStatusOnNavigatorBar(bool show);
    bool showConnectingStatusOnNavigatorBar() const { return m_showConnecting; }

    // Reads the list from the store again (coalesced with a read under way).
    void refreshConversationTableViewIfNeeded();
    // The same for a change the kit reports: while they keep coming, at most once per
    // kRefreshIntervalMs.
    void refreshSoon();
    // A read is under way or due.
    bool isRefreshing() const;
    static constexpr int kRefreshIntervalMs = 100;

    // ---- hooks -----------------------------------------------------------------------------
    virtual void onSelectedTableRow(int conversationModelType, const IMConversationModel& model,
                                    const NSIndexPath& indexPath) {}
    virtual void notifyUpdateUnreadMessageCount() {}
    // A message was received (object: the IMMessage). The default refreshes the list.
    virtual void didReceiveMessageNotification(const Notification& notification);
    virtual void willDisplayConversationTableCell(IMConversationCell* cell, const NSIndexPath& indexPath) {}
    virtual void didDeleteConversationCell(const IMConversationModel& model) {}

    // UITableView data source and delegate.
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return IMConversationCell::kHeight; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void willDisplayCell(UITableView* tableView, UITableViewCell* cell, const NSIndexPath& indexPath) override;
    bool canEditRowAtIndexPath(UITableView*, const NSIndexPath&) override { return true; }
    void commitEditingStyle(UITableView* tableView, UITableViewCellEditingStyle style,
                            const NSIndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    void layoutViews();
    void refresh(bool throttled);
    void applyList(const QList<IMConversation>& conversations);
    void updateEmptyView();
    void updateConnectionTitle();

    QList<int> m_types;
    QList<IMConversationModel> m_models;
    UITableView* m_table = nullptr;
    QPointer<QWidget> m_emptyView;
    bool m_emptyViewFills = true;
    bool m_showConnecting = false;
    QTimer* m_statusTimer = nullptr;
    bool m_loading = false;
    bool m_loadAgain = false;
    bool m_loadAgainNow = false;   // ... and the read again is one the screen asked for
    bool m_redrawAll = false;           // names or portraits changed since the last read
    QTimer* m_refreshTimer = nullptr;   // a read that waits for the interval to pass
    QElapsedTimer m_lastRead;
    bool m_loadedOnce = false;
};
