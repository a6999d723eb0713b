#pragma once
// One leave request as its student sees it, titled "请假条详情": the request with its
// pictures and the approval timeline. It loads once, when its view loads; a failed load
// closes the screen through an alert. A tapped picture opens the picture view.
#include "foundation/model/LeaveModels.h"
#include "leave/StuCheckAskLeavePageDetailCells.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

#include <QJsonArray>

class StuAskDetailThenTimeViewController : public UIViewController,
                                           public UITableViewDataSource,
                                           public UITableViewDelegate,
                                           public CellShowImgvDelegate {
    Q_OBJECT
public:
    explicit StuAskDetailThenTimeViewController(QObject* parent = nullptr);

    qint64 leaveId() const { return m_leaveId; }
    void setLeaveId(qint64 value) { m_leaveId = value; }
    const std::optional<StudentAskLeaveApplicationDetail>& modelTrans() const { return m_modelTrans; }
    const QJsonArray& arrayXiaoTab() const { return m_arrayXiaoTab; }
    UITableView* myTableView() const { return m_myTableView; }
    // Row 0 shows the pictures when the request has any.
    bool hasPictures() const;

    void viewDidLoad() override;

    int numberOfRowsInSection(UITableView* tableView, int section) override { return 2; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override { return 0; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void choseShowImgvWithImg(const QString& path) override;

private:
    void loadDetail();
    int screenWidth() const;

    qint64 m_leaveId = 0;
    std::optional<StudentAskLeaveApplicationDetail> m_modelTrans;
    QJsonArray m_arrayXiaoTab;
    UITableView* m_myTableView = nullptr;
    double m_heighForRowOne = 0;
    double m_heighForRowTwo = 0;
    double m_heighXia = 0;
};
