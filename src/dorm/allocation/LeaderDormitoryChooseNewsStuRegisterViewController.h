#pragma once
// "选择宿舍楼" for leaders: every building with its berth counts ("总铺位:%@", "已选:%@",
// "未选:%@"), loaded once when the view loads with the session's user id as "userId", under the
// header "您可以查看以下宿舍楼". A failed load shows an alert whose "确定" goes back. A tap opens
// the building's floors and rooms with the leaders' counts.
#include "dorm/allocation/BedAllocationRecords.h"
#include "foundation/ui/BaseViewController.h"
#include "platform/ui/UITableView.h"

class LeaderDormitoryChooseNewsStuRegisterViewController : public BaseViewController,
                                                            public UITableViewDataSource,
                                                            public UITableViewDelegate {
    Q_OBJECT
public:
    explicit LeaderDormitoryChooseNewsStuRegisterViewController(QObject* parent = nullptr);

    UITableView* myTableView() const { return m_myTableView; }
    const QList<DormitoryStatistic>& arrayData() const { return m_arrayData; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override;
    double heightForHeaderInSection(UITableView*, int) override { return 0.0001; }
    double heightForFooterInSection(UITableView*, int) override { return 1; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    void getDataFromSever();

    QPointer<UITableView> m_myTableView;
    QList<DormitoryStatistic> m_arrayData;
};
