#pragma once
// Stands in for the contacts tab's root until the contacts feature is built: an empty list
// titled "通讯录".
#include "foundation/ui/BaseTableViewController.h"

class FriendTableViewController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit FriendTableViewController(QObject* parent = nullptr) : BaseTableViewController(parent) {}
    void viewDidLoad() override
    {
        BaseTableViewController::viewDidLoad();
        setTitle(QStringLiteral("通讯录"));
    }
};
