#pragma once
// The friend notice list: the friend requests the user received (with "同意" while the stored
// request is below 2, or when none is stored; "已同意" / "已拒绝" in grey and inactive once
// answered) and the answers to the user's own requests ("同意了您的好友申请" for 2, otherwise
// "拒绝了您的好友申请"). The first load takes 20 notices, older pages 10 each, none filtered;
// a notice of this conversation received while the list is open goes to the top and the list
// scrolls to it. Taps: a pending request opens the friend request screen (through the router),
// an answered one or an answer the person's screen. A row of another kind, or of a notice
// without its payload, is empty and does nothing.
#include "chat/NotificationTableController.h"

class FriendNotificationConversationController : public NotificationTableController {
    Q_OBJECT
public:
    static constexpr int kFirstPageSize = 20;

    explicit FriendNotificationConversationController(QObject* parent = nullptr);

    void viewDidLoad() override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    // The row's button: agrees to the friend request of that row through the session service.
    void agreeFriendReq(int row);

protected:
    int firstPageSize() const override { return kFirstPageSize; }
    void receivedNotice(const IMMessage& message) override;
};
