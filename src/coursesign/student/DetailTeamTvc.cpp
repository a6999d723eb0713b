/*
 * Lists a student's courses for one term and leads on to the lessons of the course tapped. The
 * opener sets termId and userId before the view loads, since viewDidLoad starts the one request.
 * The reply fills m_arrayDataCur, which the table callbacks and the tap handler index by row. The
 * tap copies the course's values and the term into a new ClassTableViewController.
 */
#include "coursesign/student/DetailTeamTvc.h"

#include "coursesign/student/ClassTableViewController.h"
#include "coursesign/student/StdTermSignCells.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

DetailTeamTvc::DetailTeamTvc(QObject* parent) : UIViewController(parent) {}

void DetailTeamTvc::viewDidLoad()
{
    UIViewController::viewDidLoad();
    m_tableView = new UITableView(UITableViewStyle::Plain, view());
    m_tableView->registerClass<DetailTableViewCell>(DetailTableViewCell::kReuseIdentifier);
    // Data source and delegate are both this controller, so the table may ask for rows before the
    // reply is in; m_arrayDataCur is empty then and the count is 0.
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setGeometry(view()->rect());
    m_tableView->show();
    setTitleViewAlone();
    // Must follow the creation of the table, whose separators it changes before sending the
    // request.
    thePageMBProgressHUDData();
}

void DetailTeamTvc::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    if (m_tableView) m_tableView->setGeometry(view()->rect());
}

void DetailTeamTvc::setTitleViewAlone()
{
    navigationItem()->setLeftBarButtonItem(
        ViewUtil::getBackItemWithTitle(QStringLiteral("返回"), this, [this] { backButtonAboutSelfBar(); }));
    const auto& term = WholeUserInfoService::getInstance().curTerm();
    // Empty when the session has no current term. The request below uses the termId input instead,
    // so title and rows have separate sources.
    setTitle(term ? term->termName : QString());
}

void DetailTeamTvc::thePageMBProgressHUDData()
{
    const ScreenLoad load(*this, "学期课程");
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    const auto& student = WholeUserInfoService::getInstance().studentInfo();
    // Falls back to 0 when there is no student record or it has no id; the request goes out either
    // way.
    const qint64 stdId = student ? student->stdId.value_or(0) : 0;
    SignInSearchByStudnetHttpTool::studentHisClassSignGetStdCourseSumWithStdId(
        stdId, termId,
        load.done([this](const StdTeamCourseList& list) {
            // Replaces the whole list, with a missing one read as empty, and has to precede
            // reloadData, which makes the table ask for the new count and cells.
            m_arrayDataCur = list.stdCourseSumList.value_or(QList<StdTeamStdCourseDetailDTO>());
            m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::SingleLine);
            m_tableView->reloadData();
        }),
        load.alertThenLeave());
}

void DetailTeamTvc::backButtonAboutSelfBar()
{
    popIfOnTop();
}

int DetailTeamTvc::numberOfRowsInSection(UITableView*, int) { return int(m_arrayDataCur.size()); }

UITableViewCell* DetailTeamTvc::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<DetailTableViewCell>(DetailTableViewCell::kReuseIdentifier, indexPath);
    // The bounds test keeps a row index that no longer fits the data from reading past the list.
    if (indexPath.row >= 0 && indexPath.row < m_arrayDataCur.size()) cell->setMyModel(m_arrayDataCur.at(indexPath.row));
    return cell;
}

double DetailTeamTvc::heightForRowAtIndexPath(UITableView*, const NSIndexPath&) { return DetailTableViewCell::kRowHeight; }

void DetailTeamTvc::didSelectRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    // Checked before anything is created, so a stale row or a screen outside a navigation stack
    // makes the tap do nothing.
    if (indexPath.row < 0 || indexPath.row >= m_arrayDataCur.size() || !navigationController()) return;
    const StdTeamStdCourseDetailDTO& course = m_arrayDataCur.at(indexPath.row);
    auto* lessons = new ClassTableViewController;
    // All inputs are set before the screen is shown, because it reads them in its viewDidLoad. A
    // course without an id is passed as 0, and one without a name gives an empty title.
    lessons->courseId = course.courseId.value_or(0);
    lessons->courseName = course.courseName.value_or(QString());
    lessons->userId = userId;
    // The lesson screen's teamId is the term, so the term requested here is also the one its
    // lessons are loaded for.
    lessons->teamId = termId;
    lessons->setHidesBottomBarWhenPushed(true);
    showViewController(lessons, true);
}

#include "moc_DetailTeamTvc.cpp"
