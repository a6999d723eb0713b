#pragma once
// "寝室补签", the handled list: the dormitory re-sign requests the logged-in counselor no longer has
// to decide, with their handling state ("处理中", "已同意", "已拒绝", else "已过期"). Pages and sorts
// like the pending list, under the overlay; a failed first page or load-more shows the toast. A
// row opens the read-only "补签详情".
#include "sign/resign/DormitoryReSignRecords.h"
#include "sign/resign/AgainSignListViewController.h"

class CounselorDorAgainSignThenViewController : public AgainSignList<CounselorHisSignDorReqDetail> {
    Q_OBJECT
public:
    explicit CounselorDorAgainSignThenViewController(QObject* parent = nullptr);

protected:
    void fetchRows(qint64 pageNo, bool earliest, RowsSuccess ok, Failure failed) override;
    UITableViewCell* cellForRow(UITableView* tableView, const NSIndexPath& indexPath,
                                const CounselorHisSignDorReqDetail& row) override;
    UIViewController* detailFor(qint64 reqId) override;
    void registerRowCells(UITableView* tableView) override;
};
