#pragma once
// The messages tab "消息": the messaging kit's conversation list with the app's conversation
// types (1, 2, 7, 8, 3, 6 in that order, none folded), the "NoMessagePrompt" picture while
// there is no conversation, the connection state in the bar while the tab shows, and the
// tab's badge: unread messages of private, group and system conversations only.
//
// A tapped row opens, by the exact class of the conversation's latest message, the notice
// screen of its feature (group and friend notices, activities, dormitory checks, courses,
// leave, trial signs, school notices), and otherwise the chat screen. Only a private
// conversation of a system account (target id 1 to 9999) opens a notice screen: notices that
// act come from system accounts only, so a peer cannot steer the tab into a notice screen
// with a forged message. The pushed screen hides the tab bar; it comes back on return.
#include "platform/im/ui/IMConversationListViewController.h"

class ConversationListViewController : public IMConversationListViewController {
    Q_OBJECT
public:
    explicit ConversationListViewController(QObject* parent = nullptr);

    // The screen a row opens, made and given the row's values (not pushed); nullptr for a row
    // that is not an ordinary conversation.
    UIViewController* screenForRow(int conversationModelType, const IMConversationModel& model) const;
    // The badge's count (MessagesBadge: unread messages of conversation types 1, 3 and 6).
    int badgeCount() const;

    void onSelectedTableRow(int conversationModelType, const IMConversationModel& model,
                            const NSIndexPath& indexPath) override;
    void notifyUpdateUnreadMessageCount() override;
    void didReceiveMessageNotification(const Notification& notification) override;
    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyle::LightContent; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    void layoutEmptyView();
    QWidget* m_emptyView = nullptr;
    QWidget* m_promptImage = nullptr;
};
