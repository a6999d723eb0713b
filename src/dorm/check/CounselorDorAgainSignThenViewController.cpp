/*
 * Gives the shared re-sign list its handled-requests variant, which reads from the history query
 * and shows a state in place of a decision. It overrides fetching, cell filling and the detail
 * screen, and leaves agreeRow and makeHistoryScreen to the base list. The flow matches the pending
 * list: a page is fetched for the current user, its rows fill reusable cells, and a request id
 * opens the detail page.
 */
#include "dorm/check/CounselorDorAgainSignThenViewController.h"

#include "sign/resign/AddSignDormitoryReServiceTool.h"
#include "dorm/check/CounselorAgainSignCells.h"
#include "dorm/check/CounselorDorAgainSignDetailPageViewController.h"
#include "platform/ui/UILabel.h"
#include "session/service/WholeUserInfoService.h"

namespace {
AgainSignListViewController::Look dorThenLook()
{
    // Title and row height are the two settings made here; the overlay, failure and history
    // settings keep the defaults of Look, which the pending list overrides.
    AgainSignListViewController::Look look;
    look.title = QStringLiteral("寝室补签");
    look.rowHeight = CounseloThenAgainSignTableViewCell::kRowHeight;
    return look;
}
} // namespace

CounselorDorAgainSignThenViewController::CounselorDorAgainSignThenViewController(QObject* parent)
    : AgainSignList<CounselorHisSignDorReqDetail>(dorThenLook(), parent)
{
}

void CounselorDorAgainSignThenViewController::registerRowCells(UITableView* tableView)
{
    tableView->registerClass<CounseloThenAgainSignTableViewCell>(CounseloThenAgainSignTableViewCell::kReuseIdentifier);
}

void CounselorDorAgainSignThenViewController::fetchRows(qint64 pageNo, bool earliest, RowsSuccess ok, Failure failed)
{
    const qint64 userId = WholeUserInfoService::getInstance().curUserId();
    // The history query takes the same user and sort parameters as the pending one but returns
    // another record type; its missing rows also become an empty page.
    AddSignDormitoryReServiceTool::getSignDormitoryHisListQueryPara(
        AddSignDormitoryReServiceTool::queryParaUserId(userId, earliest), pageNo, pageSize(),
        [ok](const CounselorHisSignDorReqDTO& page) { ok(page.rows.value_or(Rows())); }, std::move(failed));
}

UITableViewCell* CounselorDorAgainSignThenViewController::cellForRow(UITableView* tableView,
                                                                     const NSIndexPath& indexPath,
                                                                     const CounselorHisSignDorReqDetail& row)
{
    auto* cell = tableView->dequeueReusableCell<CounseloThenAgainSignTableViewCell>(
        CounseloThenAgainSignTableViewCell::kReuseIdentifier, indexPath);
    cell->personNameL()->setText(row.stdName.value_or(QString()));
    cell->classNameL()->setText(row.className.value_or(QString()));
    cell->getTheTimeOnCellWithBeginTime(row.beginTime, row.endTime);
    cell->stateSignTextL()->setText(row.signNameBefore.value_or(QString()));
    // The status is passed on still optional, so the cell itself decides what a missing one shows.
    cell->setTheChuLiState(row.dealStatus);
    return cell;
}

UIViewController* CounselorDorAgainSignThenViewController::detailFor(qint64 reqId)
{
    auto* detail = new CounselorDorAgainSignDetailPageViewController;
    // This state is what sets the screen apart from the one the pending list opens, since both use
    // the same detail class.
    detail->setPageState(AgainSignDetailPageViewController::kPageStateThen);
    detail->setUserId(WholeUserInfoService::getInstance().curUserId());
    detail->setReqId(reqId);
    return detail;
}

#include "moc_CounselorDorAgainSignThenViewController.cpp"
