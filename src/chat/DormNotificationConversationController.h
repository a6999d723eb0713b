#pragma once
// Stands in for the feature's screen until the feature is built: its name and the fields the
// router sets.
#include "chat/ConversationViewController.h"

class DormNotificationConversationController : public ConversationViewController {
    Q_OBJECT
public:
    explicit DormNotificationConversationController(QObject* parent = nullptr) : ConversationViewController(parent) {}
};
