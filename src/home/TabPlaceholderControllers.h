#pragma once
// What the messages and contacts tabs show until the chat and contacts features bring their own
// screens: the messaging kit's conversations as a plain list, and an empty contact list.
#include "foundation/ui/BaseTableViewController.h"
#include "platform/im/IMMessage.h"

class ConversationListPlaceholderController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit ConversationListPlaceholderController(QObject* parent = nullptr);
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override { return 64; }
    const QList<IMConversation>& conversations() const { return m_conversations; }

private:
    void reload();
    QList<IMConversation> m_conversations;
};

class ContactsPlaceholderController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit ContactsPlaceholderController(QObject* parent = nullptr);
    void viewDidLoad() override;
};
