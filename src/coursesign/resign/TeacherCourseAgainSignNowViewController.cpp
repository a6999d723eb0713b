/*
 * Fills in the teacher-specific parts of a shared paged list: where rows come from, how a row is
 * drawn, what agreeing to one sends and which screens it leads to. The appearance is handed to the
 * base class once, at construction, and the overrides supply the rest. Every fetch reads the staff
 * id and term from the session again, so the list keeps no copy that could go stale. Agreeing and
 * the detail page both work from the request id alone.
 */
#include "coursesign/resign/TeacherCourseAgainSignNowViewController.h"

#include "sign/resign/AddSignCourseReServiceTool.h"
#include "coursesign/resign/TeacherAgainSignCells.h"
#include "coursesign/resign/TeacherCourseAgainSignDetailPageViewController.h"
#include "coursesign/resign/TeacherCourseAgainSignThenViewController.h"
#include "coursesign/resign/TeacherCourseReSignSession.h"
#include "platform/ui/UILabel.h"
#include "session/service/WholeUserInfoService.h"

namespace {
AgainSignListViewController::Look tchNowLook()
{
    AgainSignListViewController::Look look;
    look.title = QStringLiteral("上课补签");
    // Taken from the cell class that registerRowCells registers, so the two have to be changed
    // together.
    look.rowHeight = TeacherNowAgainSignTableViewCell::kRowHeight;
    // Goes with makeHistoryScreen below, which supplies the screen for this item.
    look.historyItem = true;
    return look;
}
} // namespace

TeacherCourseAgainSignNowViewController::TeacherCourseAgainSignNowViewController(QObject* parent)
    : AgainSignList<TchGetCourseSignReDetail>(tchNowLook(), parent)
{
}

void TeacherCourseAgainSignNowViewController::registerRowCells(UITableView* tableView)
{
    tableView->registerClass<TeacherNowAgainSignTableViewCell>(TeacherNowAgainSignTableViewCell::kReuseIdentifier);
}

void TeacherCourseAgainSignNowViewController::fetchRows(qint64 pageNo, bool earliest, RowsSuccess ok, Failure failed)
{
    const auto who = TeacherCourseReSignSession::current();
    // The empty answer is given before fetchRows returns, and `failed` is not called, so a session
    // without a staff record or term shows up as an empty list and not as an error.
    if (!who) {
        // Without a staff record or a current term there is nothing to ask for.
        ok({});
        return;
    }
    // A reply without a row list counts as an empty page. `ok` is copied into the callback, while
    // `failed` is moved because this is its last use.
    AddSignCourseReServiceTool::teacheGetCourseSignReqTchListStaffId(
        who->staffId, who->termId, pageNo, pageSize(), earliest ? 1 : 2,
        [ok](const TchCourseSignReList& page) { ok(page.rows.value_or(Rows())); }, std::move(failed));
}

void TeacherCourseAgainSignNowViewController::agreeRow(const TchGetCourseSignReDetail&, qint64 reqId, JsonSuccess ok,
                                                       Failure failed)
{
    AddSignCourseReServiceTool::teacherDealCourseSignReqReqId(reqId, WholeUserInfoService::getInstance().curUserId(), 2,
                                                              std::move(ok), std::move(failed));
}

UITableViewCell* TeacherCourseAgainSignNowViewController::cellForRow(UITableView* tableView,
                                                                     const NSIndexPath& indexPath,
                                                                     const TchGetCourseSignReDetail& row)
{
    // A dequeued cell may have shown another request before, so every text is set, with an empty
    // string for a missing value; skipping one would leave the earlier row's text visible.
    auto* cell = tableView->dequeueReusableCell<TeacherNowAgainSignTableViewCell>(
        TeacherNowAgainSignTableViewCell::kReuseIdentifier, indexPath);
    cell->setDelegate(this);
    cell->personNameL()->setText(row.stdName.value_or(QString()));
    cell->classNameL()->setText(row.className.value_or(QString()));
    cell->courseTextL()->setText(row.courseName.value_or(QString()));
    cell->getTheTimeOnCellWithBeginTime(row.beginTime, row.endTime);
    cell->stateSignTextL()->setText(row.signStatusBeforeName.value_or(QString()));
    return cell;
}

UIViewController* TeacherCourseAgainSignNowViewController::detailFor(qint64 reqId)
{
    // The history list opens this same class with kPageStateThen, so the page state is what tells
    // a pending request from a handled one.
    auto* detail = new TeacherCourseAgainSignDetailPageViewController;
    detail->setPageState(AgainSignDetailPageViewController::kPageStateNow);
    detail->setReqId(reqId);
    return detail;
}

UIViewController* TeacherCourseAgainSignNowViewController::makeHistoryScreen()
{
    return new TeacherCourseAgainSignThenViewController;
}

#include "moc_TeacherCourseAgainSignNowViewController.cpp"
