#pragma once
// "迎新板块", the enrollment staff menu (menu code 44): four fixed rows, each with its icon, title
// and one-line description, that open the staff views without the tab bar:
//   "新生档案"  the information-form statistics (NewStdInfoTableController);
//   "预约统计"  the booking statistics' choice of range (EnrollStatisticSelectAcademyController);
//   "床位信息"  the bed-allocation chooser "查询铺位" of the dormitory feature, made by the router;
//   "报到统计"  the registration statistics (LeaderRegisterNewsStuInfoViewController).
// Nothing loads and nothing reloads on return.
#include "foundation/ui/BaseTableViewController.h"

class StaffWelcomNewsMainController : public BaseTableViewController {
    Q_OBJECT
public:
    struct Row {
        QString icon;
        QString title;
        QString subtitle;
    };
    static const QList<Row>& rows();

    explicit StaffWelcomNewsMainController(QObject* parent = nullptr);

    void viewDidLoad() override;
    int numberOfRowsInSection(UITableView*, int) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView*, int) override { return 0.0001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.0001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
};
