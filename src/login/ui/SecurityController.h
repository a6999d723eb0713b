#pragma once
// The settings screen "设置" of the me tab: the password change, whether the account has a bound
// device, the bound e-mail address, and the logout. DeviceInfoController lists this phone's own
// identity ("绑定设备信息").
#include "foundation/ui/BaseTableViewController.h"

class SecurityController : public BaseTableViewController {
    Q_OBJECT
public:
    static const QString kLogoutQuestion;   // "确定退出当前账户"

    explicit SecurityController(QObject* parent = nullptr);
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The texts of the device and e-mail rows for the session as it is now.
    static QString deviceRowText();     // "已绑定" for students, "教工，无需绑定" for staff
    static QString emailRowText();      // the bound address, or "未绑定"

    int numberOfSectionsInTableView(UITableView* tableView) override { return 3; }
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override { return 44; }
    double heightForHeaderInSection(UITableView* tableView, int section) override { return section == 0 ? 17 : 22; }
    double heightForFooterInSection(UITableView* tableView, int section) override { return 0.00001; }
    bool shouldHighlightRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    static bool isStudent();
};

class DeviceInfoController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit DeviceInfoController(QObject* parent = nullptr);
    void viewDidLoad() override;

    int numberOfSectionsInTableView(UITableView* tableView) override { return 1; }
    int numberOfRowsInSection(UITableView* tableView, int section) override { return 4; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override { return 44; }
    double heightForHeaderInSection(UITableView* tableView, int section) override { return 22; }
    double heightForFooterInSection(UITableView* tableView, int section) override { return 0.00001; }
    bool shouldHighlightRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override { return false; }
};
