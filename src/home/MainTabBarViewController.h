#pragma once
// The frame of a logged-in session: four tabs (主页, 消息, 通讯录, 我), each with a navigation
// stack of its own, and the unread badge of the messages tab.
#include "platform/ui/UITabBarController.h"

class MainTabBarViewController : public UITabBarController {
    Q_OBJECT
public:
    static const QString kUpdateUnreadCountNotification;   // "update_unread_count"

    explicit MainTabBarViewController(QObject* parent = nullptr);
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The messages tab's badge read again (MessagesBadge: private, group and system
    // conversations).
    void updateUnreadCount();
    // The messages tab's badge text ("" when there is none).
    QString messagesBadge() const;
};
