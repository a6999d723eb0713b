#pragma once
// "迎新板块", the enrollment staff menu (menu code 44). For now it holds only the row "床位信息"
// ("床位分配信息查询"), which opens the bed-allocation chooser "查询铺位" of the dormitory
// feature through the router; the statistics rows come with the staff statistics.
#include "foundation/ui/BaseTableViewController.h"

class StaffWelcomNewsMainController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit StaffWelcomNewsMainController(QObject* parent = nullptr);

    void viewDidLoad() override;
    int numberOfRowsInSection(UITableView*, int) override { return 1; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return 64; }
    double heightForHeaderInSection(UITableView*, int) override { return 10; }
    double heightForFooterInSection(UITableView*, int) override { return 0.0001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
};
