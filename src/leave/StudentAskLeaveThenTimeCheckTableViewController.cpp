/*
 * Loads the student's leave requests whenever the screen is about to appear and shows one row for
 * each. viewDidLoad builds the table, then viewWillAppear starts loadList, whose success callback
 * replaces m_arrayDataList and reloads the table. The data source methods read that same list, so
 * the list and the table have to change together. A tapped row hands only its leave id to the
 * detail screen, while the form receives the user, school and term ids.
 */
#include "leave/StudentAskLeaveThenTimeCheckTableViewController.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenLeave.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/ScreenTable.h"
#include "foundation/ui/ViewUtil.h"
#include "leave/LeaveDisplay.h"
#include "leave/SchoolAskLeaveServiceTool.h"
#include "leave/StuAskDetailThenTimeViewController.h"
#include "leave/StuPressentAsKPageViewController.h"
#include "leave/StudentThenAskPageCheckTableViewCell.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

namespace {
const QString kListCell = QStringLiteral("StudentThenAskPageCheckTableViewCell");
}

StudentAskLeaveThenTimeCheckTableViewController::StudentAskLeaveThenTimeCheckTableViewController(QObject* parent)
    : UIViewController(parent)
{
}

void StudentAskLeaveThenTimeCheckTableViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(this));
    setTitle(QStringLiteral("请假条"));
    m_tableView = ScreenTable::fill(this, UITableViewStyle::Plain, this, this);
    m_tableView->registerClass<StudentThenAskPageCheckTableViewCell>(kListCell);
    m_tableView->setRowHeight(StudentThenAskPageCheckTableViewCell::kRowHeight);
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("申请"), [this] { openForm(); }));
}

void StudentAskLeaveThenTimeCheckTableViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    loadList();
}

void StudentAskLeaveThenTimeCheckTableViewController::loadList()
{
    // The list belongs to the logged-in student's record, whatever user the opener named.
    const auto& student = WholeUserInfoService::getInstance().studentInfo();
    // The record or its id may be absent; the request then still goes out, with id 0. The term, by
    // contrast, is the one set by the opener.
    const qint64 stdId = student && student->stdId ? *student->stdId : 0;
    // Appearing again before a reply came sends a newer request: only the newest reply counts.
    ScreenLoad load(*this, "请假条");
    load.newestRunOnly();
    SchoolAskLeaveServiceTool::shareSeverManager().getStuAskLeavePageWithStdId(
        stdId, m_termId,
        load.done([this](const StudentAskLeaveCheckListDTO& list) {
            // A reply without a list counts as an empty one, so it clears the rows instead of
            // keeping the old ones.
            m_arrayDataList = list.stdLeaveApplicationList.value_or(QList<StudentAskLeaveCheckDetail>());
            if (m_arrayDataList.isEmpty()) {
                AlertUtil::alert(QStringLiteral("您还没有请假记录"), this);
            }
            // This runs for an empty list too, so that the rows of an earlier reply go away.
            // Without it the table could ask for a row that the new, shorter list no longer has.
            m_tableView->reloadData();
        }),
        load.toast());
}

// The form gets no callback to this screen: a new request shows up because viewWillAppear loads
// the list again on return.
void StudentAskLeaveThenTimeCheckTableViewController::openForm()
{
    auto* form = new StuPressentAsKPageViewController;
    form->setUserId(m_userId);
    form->setSchoolId(m_schoolId);
    form->setTermId(m_termId);
    showViewController(form, true);
}

int StudentAskLeaveThenTimeCheckTableViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_arrayDataList.size());
}

UITableViewCell* StudentAskLeaveThenTimeCheckTableViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                                       const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<StudentThenAskPageCheckTableViewCell>(kListCell, indexPath);
    // QList::at needs a valid index; the row is in range because numberOfRowsInSection reports the
    // size of this same list.
    const StudentAskLeaveCheckDetail& row = m_arrayDataList.at(indexPath.row);
    // Missing values are written as empty strings and not skipped, since a reused cell still holds
    // the strings of the row it showed before.
    cell->kindStr = row.leaveTypeName.value_or(QString());
    cell->beginTiemStr = LeaveDisplay::spanEndText(row.beginTime, LeaveDisplay::kChineseDate, LeaveDisplay::SpanEnd::Begin);
    cell->endTiemStr = LeaveDisplay::spanEndText(row.endTime, LeaveDisplay::kChineseDate, LeaveDisplay::SpanEnd::End);
    // The status travels as the text of its number, so 2 becomes "2". A missing status becomes an
    // empty string and stays distinct from a status of 0.
    cell->stateStr = row.leaveStatusId ? QString::number(*row.leaveStatusId) : QString();
    // Called last, so that it works with this row's four strings.
    cell->getValueOutOfStudentThenAskPageCheckTableViewCell();
    return cell;
}

double StudentAskLeaveThenTimeCheckTableViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return StudentThenAskPageCheckTableViewCell::kRowHeight;
}

void StudentAskLeaveThenTimeCheckTableViewController::didSelectRowAtIndexPath(UITableView* tableView,
                                                                             const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Guards the at() below: with 3 requests, rows 0 to 2 pass and row 3 returns without opening
    // anything.
    if (indexPath.row < 0 || indexPath.row >= m_arrayDataList.size()) return;
    auto* detail = new StuAskDetailThenTimeViewController;
    // A request without an id opens the detail with id 0.
    detail->setLeaveId(m_arrayDataList.at(indexPath.row).leaveId.value_or(0));
    showViewController(detail, true);
}

#include "moc_StudentAskLeaveThenTimeCheckTableViewController.cpp"
