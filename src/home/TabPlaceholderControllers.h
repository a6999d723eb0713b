#pragma once
// What the messages and contacts tabs show until the chat and contacts features bring their own
// screens: the messaging kit's conversation list, and an empty contact list.
#include "foundation/ui/BaseTableViewController.h"
#include "platform/im/ui/IMConversationListViewController.h"

// The kit's own conversation list with the app's conversation types; a tap opens the kit's
// conversation screen.
class ConversationListPlaceholderController : public IMConversationListViewController {
    Q_OBJECT
public:
    explicit ConversationListPlaceholderController(QObject* parent = nullptr);
    void viewDidLoad() override;
    void onSelectedTableRow(int conversationModelType, const IMConversationModel& model,
                            const NSIndexPath& indexPath) override;
};

class ContactsPlaceholderController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit ContactsPlaceholderController(QObject* parent = nullptr);
    void viewDidLoad() override;
};
