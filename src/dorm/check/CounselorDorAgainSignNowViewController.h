#pragma once
// "寝室补签" (menu code 50): the dormitory re-sign requests addressed to the logged-in counselor
// that wait for a decision, in the order chosen ("时间最早" sends queryPara {userId, timeSortType 1},
// "时间最晚" {userId} alone). Page 1 loads without the overlay and a failure shows nothing; a
// load-more shows "数据加载中..." and a failure only hides it. A row's "同意" agrees at once (with the
// row's signDorId); a row opens "补签详情" in its pending form; "历史记录" opens the handled list.
// The paging, sorting, empty state and quick agree are the shared list's
// (sign/resign/AgainSignListViewController.h).
#include "sign/resign/DormitoryReSignRecords.h"
#include "sign/resign/AgainSignListViewController.h"

class CounselorDorAgainSignNowViewController : public AgainSignList<CounselorSignDorReqDTO> {
    Q_OBJECT
public:
    explicit CounselorDorAgainSignNowViewController(QObject* parent = nullptr);

protected:
    void fetchRows(qint64 pageNo, bool earliest, RowsSuccess ok, Failure failed) override;
    void agreeRow(const CounselorSignDorReqDTO& row, qint64 reqId, JsonSuccess ok, Failure failed) override;
    UITableViewCell* cellForRow(UITableView* tableView, const NSIndexPath& indexPath,
                                const CounselorSignDorReqDTO& row) override;
    UIViewController* detailFor(qint64 reqId) override;
    void registerRowCells(UITableView* tableView) override;
    UIViewController* makeHistoryScreen() override;
};
