#pragma once
// The look of the leaders' bed-allocation choosers: the caption "您可以选择按以下方式查询铺位分配情况"
// over two rows, "宿舍统计" (by building) and "学校统计" (by school, academy and major), each with
// its subtitle and the disclosure indicator. Rows are made afresh whenever they are shown. What a
// row opens is the member's.
#include "foundation/ui/BaseTableViewController.h"

class DormQueryMenuController : public BaseTableViewController {
    Q_OBJECT
public:
    static const QString kByBuilding;           // "宿舍统计"
    static const QString kByBuildingSubtitle;
    static const QString kBySchool;             // "学校统计"
    static const QString kBySchoolSubtitle;

    explicit DormQueryMenuController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    int numberOfRowsInSection(UITableView*, int) override { return 2; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return UITableViewAutomaticDimension; }
    double heightForHeaderInSection(UITableView*, int) override { return 0.00001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.00001; }

private:
    int m_headerWidth = 0;
};
