/*
 * Lists the evaluated courses of one teacher and opens the evaluations of the course whose button
 * is pressed. The caller sets the staff id, term and academy first; viewDidLoad then builds the
 * table and sends the request. The reply replaces m_arrayData, which the row count, the cells and
 * the button handler all read by row index. Each cell gets this screen as its delegate, so a press
 * returns to choseTheButton, which looks up the course and shows the detail screen.
 */
#include "evaluation/LeaderEvaluateSeacherCourseListViewController.h"
#include "evaluation/EvaluationRules.h"
#include "evaluation/EvaluationScreens.h"
#include "evaluation/EvluateTeachServiceTool.h"
#include "evaluation/LeaderEvaluateTeachInfoDetailViewController.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/ScreenTable.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

LeaderEvaluateSeacherCourseListViewController::LeaderEvaluateSeacherCourseListViewController(QObject* parent)
    : UIViewController(parent)
{
}

void LeaderEvaluateSeacherCourseListViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    m_myTableView = ScreenTable::fill(this, UITableViewStyle::Plain, this, this);
    m_myTableView->setRowHeight(kRowHeight);
    m_myTableView->registerClass<LeaderEvaluateSeacherCourseListTableViewCell>(
        LeaderEvaluateSeacherCourseListTableViewCell::kIdentifier);
    EvaluationScreens::setTheTitleView(this, QStringLiteral("评教中心"));
    // Sends m_staffId straight away, so the id has to be set before the view loads; a later
    // setStaffId does not reload the list.
    loadCourses();
}

void LeaderEvaluateSeacherCourseListViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    // A layout pass can come before viewDidLoad has made the table, hence the check.
    if (m_myTableView) m_myTableView->setGeometry(view()->rect());
}

void LeaderEvaluateSeacherCourseListViewController::loadCourses()
{
    const ScreenLoad load(*this, "课程评价");
    // The session's term is asked for; the handed-in one only travels on to the evaluations.
    EvluateTeachServiceTool::getEvaluateListForSchFromServiceWithStaffId(
        m_staffId, EvaluationScreens::sessionTermId(),
        load.done([this](const LeaderEvaluateCourseList& reply) {
            // A reply without a list counts as an empty one. The list is swapped before the
            // reload, so the table asks for its row count and cells from the new data.
            m_arrayData = reply.evaluateCourseSumList.value_or(QList<LeaderEvaluateCourseDetail>());
            m_myTableView->reloadData();
        }),
        load.alertThenLeave());
}

int LeaderEvaluateSeacherCourseListViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_arrayData.size());
}

UITableViewCell* LeaderEvaluateSeacherCourseListViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                                     const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<LeaderEvaluateSeacherCourseListTableViewCell>(
        LeaderEvaluateSeacherCourseListTableViewCell::kIdentifier, indexPath);
    // at() needs a valid index; this holds as long as the table is reloaded whenever m_arrayData
    // changes.
    const LeaderEvaluateCourseDetail& row = m_arrayData.at(indexPath.row);
    cell->currentNameL()->setText(row.courseName.value_or(QString()));
    // The score text and the stars come from the same optional level, so they have to be set
    // together or a reused cell could show two different ratings.
    cell->scoreNumTextL()->setText(EvaluationRules::scoreText(row.evaluateLevel));
    cell->setNumEvaluate(row.evaluateLevel);
    cell->personNameTextL()->setText(row.staffName.value_or(QString()));
    cell->keChengNumTextL()->setText(row.courseCd.value_or(QString()));
    // The academy is that of the screen, not of the record, so every row shows the same one.
    cell->keChengAddTextL()->setText(m_academyName);
    cell->setCellDelegate(this);
    return cell;
}

void LeaderEvaluateSeacherCourseListViewController::choseTheButton(UIButton* button)
{
    const std::optional<int> row = EvaluationScreens::rowOfButton(m_myTableView, button);
    // The order matters: the optional is tested before it is read. With three courses, rows 0 to 2
    // pass and row 3 is dropped; without a navigation controller the press does nothing.
    if (!row || *row >= m_arrayData.size() || !navigationController()) return;
    const LeaderEvaluateCourseDetail& course = m_arrayData.at(*row);
    auto* detail = new LeaderEvaluateTeachInfoDetailViewController;
    // A missing id is sent on as 0, so the detail screen opens even for an incomplete record.
    detail->setCourseId(course.courseId.value_or(0));
    detail->setStaffId(course.staffId.value_or(0));
    detail->setTermId(m_termId);
    setHidesBottomBarWhenPushed(true);
    showViewController(detail, true);
}

#include "moc_LeaderEvaluateSeacherCourseListViewController.cpp"
