/*
 * Shows one course's lessons for the session's student in a plain table. The opener sets the
 * public inputs first, because viewDidLoad builds the table, takes the title from them and starts
 * the single request straight away. The reply is sorted by lesson id into m_arrayDetailData, from
 * which the table callbacks then read.
 */
#include "coursesign/student/ClassTableViewController.h"

#include "coursesign/student/StdTermSignCells.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

#include <utility>

ClassTableViewController::ClassTableViewController(QObject* parent) : UIViewController(parent) {}

QList<StdTeamCourseTimesDetailDTO>& ClassTableViewController::getTheAscendingWithAnArray(
    QList<StdTeamCourseTimesDetailDTO>& array)
{
    // An exchange sort: each pass leaves the smallest remaining id at position i. Ids 30, 10, 20
    // become 10, 30, 20 after the first pass and 10, 20, 30 after the second. Lessons with equal
    // ids may change their relative order, and the time taken grows with the square of the list's
    // length.
    for (qsizetype i = 0; i < array.size(); ++i) {
        for (qsizetype j = i + 1; j < array.size(); ++j) {
            if (array.at(i).stdCourseNumId.value_or(0) > array.at(j).stdCourseNumId.value_or(0)) array.swapItemsAt(i, j);
        }
    }
    return array;
}

void ClassTableViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const auto& student = WholeUserInfoService::getInstance().studentInfo();
    // A missing student or id becomes 0, and the request is still sent with it.
    m_stdId = student ? student->stdId.value_or(0) : 0;
    m_tableView = new UITableView(UITableViewStyle::Plain, view());
    m_tableView->registerClass<ClassTableViewCell>(ClassTableViewCell::kReuseIdentifier);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setGeometry(view()->rect());
    m_tableView->show();
    setTitleViewAlone();
    // Comes last because the load changes the table's separators at once and so needs m_tableView
    // to exist.
    thePageMBProgressHUDData();
}

void ClassTableViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    // The null test covers a layout pass that comes before viewDidLoad has created the table.
    if (m_tableView) m_tableView->setGeometry(view()->rect());
}

void ClassTableViewController::setTitleViewAlone()
{
    navigationItem()->setLeftBarButtonItem(
        ViewUtil::getBackItemWithTitle(QStringLiteral("返回"), this, [this] { backButtonAboutSelfBar(); }));
    setTitle(courseName);
}

void ClassTableViewController::thePageMBProgressHUDData()
{
    const ScreenLoad load(*this, "课程签到详情");
    // Keeps an empty table from showing ruled lines while loading; they come back only when a
    // reply arrives.
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    SignInSearchByStudnetHttpTool::studentHisClassSignGetStdCourseDetailWithStdId(
        m_stdId, teamId, courseId,
        load.done([this](const StdTeamCourseAllTimesList& list) {
            // A local copy is needed since the reply is const and the sort works in place. The
            // sort returns a reference to this same list, so the move below takes over its
            // contents.
            QList<StdTeamCourseTimesDetailDTO> lessons =
                list.stdCourseDetailList.value_or(QList<StdTeamCourseTimesDetailDTO>());
            m_arrayDetailData = std::move(getTheAscendingWithAnArray(lessons));
            m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::SingleLine);
            m_tableView->reloadData();
        }),
        load.alertThenLeave());
}

void ClassTableViewController::backButtonAboutSelfBar()
{
    popIfOnTop();
}

int ClassTableViewController::numberOfRowsInSection(UITableView*, int) { return int(m_arrayDetailData.size()); }

UITableViewCell* ClassTableViewController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<ClassTableViewCell>(ClassTableViewCell::kReuseIdentifier, indexPath);
    // A row outside the data leaves the cell without a new model instead of reading past the list.
    if (indexPath.row >= 0 && indexPath.row < m_arrayDetailData.size()) cell->setMyModel(m_arrayDetailData.at(indexPath.row));
    // A lesson takes no touches.
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    // With this attribute Qt passes mouse events on to the widget beneath the cell.
    cell->setAttribute(Qt::WA_TransparentForMouseEvents);
    return cell;
}

double ClassTableViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return ClassTableViewCell::kRowHeight;
}

#include "moc_ClassTableViewController.cpp"
