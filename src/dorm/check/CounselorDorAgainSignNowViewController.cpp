/*
 * Supplies the dormitory-specific parts of a shared re-sign list: which request service to call,
 * how a row fills its cell, and which screens to open. The base list is set up once with a Look
 * and then works through the overrides here, passing in page numbers, rows and callbacks. Rows
 * come from the dormitory service as optional-field records, so an absent text becomes an empty
 * one before it reaches a cell. The current user's id is read from the session service at the
 * moment of each call and is not stored here.
 */
#include "dorm/check/CounselorDorAgainSignNowViewController.h"

#include "sign/resign/AddSignDormitoryReServiceTool.h"
#include "dorm/check/CounselorAgainSignCells.h"
#include "dorm/check/CounselorDorAgainSignDetailPageViewController.h"
#include "dorm/check/CounselorDorAgainSignThenViewController.h"
#include "foundation/net/AFNHttpTool.h"
#include "platform/ui/UILabel.h"
#include "session/service/WholeUserInfoService.h"

namespace {
AgainSignListViewController::Look dorNowLook()
{
    AgainSignListViewController::Look look;
    look.title = QStringLiteral("寝室补签");
    // The height comes from the cell class registered in registerRowCells, so the two must change
    // together if another cell is used.
    look.rowHeight = CounselorNowAgainSignTableViewCell::kRowHeight;
    look.historyItem = true;
    look.firstPageOverlay = false;
    look.firstPageFailure = AgainSignListViewController::FirstPageFailure::Silent;
    look.loadMoreOverlayText = QStringLiteral("数据加载中...");
    look.loadMoreFailureToast = false;
    return look;
}
} // namespace

CounselorDorAgainSignNowViewController::CounselorDorAgainSignNowViewController(QObject* parent)
    : AgainSignList<CounselorSignDorReqDTO>(dorNowLook(), parent)
{
}

void CounselorDorAgainSignNowViewController::registerRowCells(UITableView* tableView)
{
    tableView->registerClass<CounselorNowAgainSignTableViewCell>(CounselorNowAgainSignTableViewCell::kReuseIdentifier);
}

// A reply that has no rows member is passed on as an empty page through ok, so the list sees a
// success with nothing in it; failed is left for the service call to report. The ok callback is
// copied into the lambda, which may run after this method has returned.
void CounselorDorAgainSignNowViewController::fetchRows(qint64 pageNo, bool earliest, RowsSuccess ok, Failure failed)
{
    const qint64 userId = WholeUserInfoService::getInstance().curUserId();
    AddSignDormitoryReServiceTool::dormitorySignDormitoryListQueryPara(
        AddSignDormitoryReServiceTool::queryParaUserId(userId, earliest), pageNo, pageSize(),
        [ok](const CounselorSignDorReqList& page) { ok(page.rows.value_or(Rows())); }, std::move(failed));
}

void CounselorDorAgainSignNowViewController::agreeRow(const CounselorSignDorReqDTO& row, qint64 reqId, JsonSuccess ok,
                                                      Failure failed)
{
    // The decision is about the request's own sign entry: without it there is nothing to send.
    if (!row.signDorId) {
        failed(-1, HttpTexts::kFormatError);
        return;
    }
    // Dereferencing signDorId relies on the check above, and the early return there also means
    // failed is called before it could be moved from here.
    AddSignDormitoryReServiceTool::updateStdSignDormitoryUserId(WholeUserInfoService::getInstance().curUserId(), reqId,
                                                               2, *row.signDorId, std::move(ok), std::move(failed));
}

UITableViewCell* CounselorDorAgainSignNowViewController::cellForRow(UITableView* tableView,
                                                                    const NSIndexPath& indexPath,
                                                                    const CounselorSignDorReqDTO& row)
{
    auto* cell = tableView->dequeueReusableCell<CounselorNowAgainSignTableViewCell>(
        CounselorNowAgainSignTableViewCell::kReuseIdentifier, indexPath);
    // A dequeued cell may have shown another row before, so the delegate and the texts are set
    // again for each row; a missing name is written as an empty text, otherwise the former row's
    // name would remain.
    cell->setDelegate(this);
    cell->personNameL()->setText(row.stdName.value_or(QString()));
    cell->classNameL()->setText(row.className.value_or(QString()));
    cell->getTheTimeOnCellWithBeginTime(row.beginTime, row.endTime);
    cell->stateSignTextL()->setText(row.signNameBefore.value_or(QString()));
    return cell;
}

UIViewController* CounselorDorAgainSignNowViewController::detailFor(qint64 reqId)
{
    auto* detail = new CounselorDorAgainSignDetailPageViewController;
    // The page state, the user and the request id are set before the screen is handed back, so
    // they are in place by the time the caller can show it.
    detail->setPageState(AgainSignDetailPageViewController::kPageStateNow);
    detail->setUserId(WholeUserInfoService::getInstance().curUserId());
    detail->setReqId(reqId);
    return detail;
}

UIViewController* CounselorDorAgainSignNowViewController::makeHistoryScreen()
{
    return new CounselorDorAgainSignThenViewController;
}

#include "moc_CounselorDorAgainSignNowViewController.cpp"
