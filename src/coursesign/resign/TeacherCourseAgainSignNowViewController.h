#pragma once
// "上课补签" (menu code 49): the course re-sign requests addressed to the logged-in teacher in the
// current term that wait for a decision, sorted by the server in the order chosen ("时间最早"
// sends orderType 1, "时间最晚" 2). A row's "同意" agrees at once (dealUserId: the user id, not the
// staff id); a row opens "补签详情" in its pending form; "历史记录" opens the handled requests.
// A failed first page or load-more shows the toast. The paging, sorting, empty state and quick
// agree are the shared list's (sign/resign/AgainSignListViewController.h).
#include "sign/resign/CourseReSignRecords.h"
#include "sign/resign/AgainSignListViewController.h"

class TeacherCourseAgainSignNowViewController : public AgainSignList<TchGetCourseSignReDetail> {
    Q_OBJECT
public:
    explicit TeacherCourseAgainSignNowViewController(QObject* parent = nullptr);

protected:
    void fetchRows(qint64 pageNo, bool earliest, RowsSuccess ok, Failure failed) override;
    void agreeRow(const TchGetCourseSignReDetail& row, qint64 reqId, JsonSuccess ok, Failure failed) override;
    UITableViewCell* cellForRow(UITableView* tableView, const NSIndexPath& indexPath,
                                const TchGetCourseSignReDetail& row) override;
    UIViewController* detailFor(qint64 reqId) override;
    void registerRowCells(UITableView* tableView) override;
    UIViewController* makeHistoryScreen() override;
};
