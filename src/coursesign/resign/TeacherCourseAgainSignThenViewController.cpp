/*
 * Adapts the same shared paged list to requests that are already handled. It differs from the
 * pending list in its record type, its server call and its failure policy, and it has neither a
 * quick agree nor a further history screen. Staff id and term are read from the session at each
 * fetch, and a row leads to the detail page by its request id.
 */
#include "coursesign/resign/TeacherCourseAgainSignThenViewController.h"

#include "sign/resign/AddSignCourseReServiceTool.h"
#include "coursesign/resign/TeacherAgainSignCells.h"
#include "coursesign/resign/TeacherCourseAgainSignDetailPageViewController.h"
#include "coursesign/resign/TeacherCourseReSignSession.h"
#include "platform/ui/UILabel.h"

namespace {
AgainSignListViewController::Look tchThenLook()
{
    AgainSignListViewController::Look look;
    look.title = QStringLiteral("历史记录");
    look.rowHeight = TeacherThenAgainSignTableViewCell::kRowHeight;
    // Applies to the first page only; a session without staff or term does not trigger it, because
    // fetchRows then reports an empty success.
    look.firstPageFailure = AgainSignListViewController::FirstPageFailure::AlertThenPop;
    return look;
}
} // namespace

TeacherCourseAgainSignThenViewController::TeacherCourseAgainSignThenViewController(QObject* parent)
    : AgainSignList<TchCourseSignReHisDetail>(tchThenLook(), parent)
{
}

void TeacherCourseAgainSignThenViewController::registerRowCells(UITableView* tableView)
{
    // The class and identifier must match those that cellForRow dequeues with.
    tableView->registerClass<TeacherThenAgainSignTableViewCell>(TeacherThenAgainSignTableViewCell::kReuseIdentifier);
}

void TeacherCourseAgainSignThenViewController::fetchRows(qint64 pageNo, bool earliest, RowsSuccess ok, Failure failed)
{
    const auto who = TeacherCourseReSignSession::current();
    // Ends the fetch through `ok`, so the alert that closes the screen is not raised for a user
    // who simply has no staff record or term.
    if (!who) {
        ok({});
        return;
    }
    // Paging and order are passed as in the pending list: page number, page size, then 1 for
    // earliest first or 2 for latest first. A missing row list becomes an empty page.
    AddSignCourseReServiceTool::teacherHisGetCourseSignReqTchHisListStaffId(
        who->staffId, who->termId, pageNo, pageSize(), earliest ? 1 : 2,
        [ok](const TchCourseSignReHisList& page) { ok(page.rows.value_or(Rows())); }, std::move(failed));
}

UITableViewCell* TeacherCourseAgainSignThenViewController::cellForRow(UITableView* tableView,
                                                                      const NSIndexPath& indexPath,
                                                                      const TchCourseSignReHisDetail& row)
{
    auto* cell = tableView->dequeueReusableCell<TeacherThenAgainSignTableViewCell>(
        TeacherThenAgainSignTableViewCell::kReuseIdentifier, indexPath);
    cell->personNameL()->setText(row.stdName.value_or(QString()));
    cell->classNameL()->setText(row.className.value_or(QString()));
    cell->courseTextL()->setText(row.courseName.value_or(QString()));
    cell->getTheTimeOnCellWithBeginTime(row.beginTime, row.endTime);
    cell->stateSignTextL()->setText(row.signStatusBeforeName.value_or(QString()));
    // Set for every row, since a reused cell would otherwise keep the state of the request it
    // showed before. The cell receives the status id and not a name from the server.
    cell->setTheChulistate(row.dealStatusId);
    return cell;
}

UIViewController* TeacherCourseAgainSignThenViewController::detailFor(qint64 reqId)
{
    auto* detail = new TeacherCourseAgainSignDetailPageViewController;
    detail->setPageState(AgainSignDetailPageViewController::kPageStateThen);
    detail->setReqId(reqId);
    return detail;
}

#include "moc_TeacherCourseAgainSignThenViewController.cpp"
