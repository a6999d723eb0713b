#pragma once
// "查询铺位", opened from the enrollment staff menu's "床位信息": "宿舍统计" opens the leaders'
// building list, "学校统计" the bed statistics by school and academy ("铺位统计", a screen of the
// enrollment feature, made by the router). Each opens a new screen without the tab bar.
#include "dorm/allocation/DormQueryMenuController.h"

class LeaderDormitoryRegisterNewsMainViewController : public DormQueryMenuController {
    Q_OBJECT
public:
    explicit LeaderDormitoryRegisterNewsMainViewController(QObject* parent = nullptr);
    void viewDidLoad() override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
};
