#pragma once
// Stands in for the messages tab's root until the tab itself is built: the messaging kit's
// own conversation list with the app's conversation types; a tap opens the chat screen.
#include "platform/im/ui/IMConversationListViewController.h"

class ConversationListViewController : public IMConversationListViewController {
    Q_OBJECT
public:
    explicit ConversationListViewController(QObject* parent = nullptr);
    void viewDidLoad() override;
    void onSelectedTableRow(int conversationModelType, const IMConversationModel& model,
                            const NSIndexPath& indexPath) override;
};
