#pragma once
// Stands in for the feature's notice screen until it is built: the messaging kit's plain
// conversation screen under the screen's name, with the fields the router sets.
#include "platform/im/ui/IMConversationViewController.h"

class CourseNotificationConversationController : public IMConversationViewController {
    Q_OBJECT
public:
    explicit CourseNotificationConversationController(QObject* parent = nullptr) : IMConversationViewController(IMConversationTypePrivate, QString(), parent) {}
};
