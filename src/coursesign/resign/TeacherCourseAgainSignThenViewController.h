#pragma once
// "历史记录": the course re-sign requests of the current term that the logged-in teacher no longer
// has to decide, with their handling state in words and colour ("处理中", "已同意", "已拒绝",
// else "已过期", whatever name the server gives). Pages and sorts like the pending list; a failed
// first page shows an alert whose "确定" closes the screen, a failed load-more the toast. A row
// opens the read-only "补签详情".
#include "sign/resign/CourseReSignRecords.h"
#include "sign/resign/AgainSignListViewController.h"

class TeacherCourseAgainSignThenViewController : public AgainSignList<TchCourseSignReHisDetail> {
    Q_OBJECT
public:
    explicit TeacherCourseAgainSignThenViewController(QObject* parent = nullptr);

protected:
    void fetchRows(qint64 pageNo, bool earliest, RowsSuccess ok, Failure failed) override;
    UITableViewCell* cellForRow(UITableView* tableView, const NSIndexPath& indexPath,
                                const TchCourseSignReHisDetail& row) override;
    UIViewController* detailFor(qint64 reqId) override;
    void registerRowCells(UITableView* tableView) override;
};
