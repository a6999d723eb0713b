/*
 * Shows one term's courses for the session teacher and leads from a course to its lessons. The
 * view's first load builds the table and starts the single request; the reply replaces the list
 * and reloads the table, whose rows are read straight from that list. The term has to be set
 * before the view loads, because it goes into the request and is not asked for again. It is also
 * passed on to the lessons screen.
 */
#include "evaluation/TeacherEvaluateHisTeachViewController.h"
#include "evaluation/EvaluationRules.h"
#include "evaluation/EvaluationScreens.h"
#include "evaluation/EvluateTeachServiceTool.h"
#include "evaluation/TeacherEvaluateCells.h"
#include "evaluation/TeacherEvaluateTeachCourseDetailViewController.h"
#include "foundation/ui/ScreenTable.h"
#include "foundation/ui/ScreenLoad.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

TeacherEvaluateHisTeachViewController::TeacherEvaluateHisTeachViewController(QObject* parent) : UIViewController(parent) {}

void TeacherEvaluateHisTeachViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    m_myTableView = ScreenTable::fill(this, UITableViewStyle::Plain, this, this);
    m_myTableView->setRowHeight(kRowHeight);
    m_myTableView->registerClass<TeacherEvaluateTeachCourseListTableViewCell>(
        TeacherEvaluateTeachCourseListTableViewCell::kIdentifier);
    EvaluationScreens::setTheTitleView(this, QStringLiteral("评教历史"));
    // Comes after the table is created, because the reply handler uses the table pointer without a
    // check.
    getTheDataOnView();
}

void TeacherEvaluateHisTeachViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    // The layout pass can come before viewDidLoad has made the table, hence the check.
    if (m_myTableView) m_myTableView->setGeometry(view()->rect());
}

void TeacherEvaluateHisTeachViewController::getTheDataOnView()
{
    const ScreenLoad load(*this, "历史评价");
    EvluateTeachServiceTool::tchGetHisEvaluateListForTchWithStaffId(
        EvaluationScreens::sessionStaffId(), m_termId,
        load.done([this](const TchEvaluateHistoryList& reply) {
            // A reply without a list is treated like an empty one, so the table shows no rows.
            m_arrayData = reply.evaluateSumList.value_or(QList<TchEvaluateSum>());
            m_myTableView->reloadData();
        }),
        load.toast());
}

int TeacherEvaluateHisTeachViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_arrayData.size());
}

UITableViewCell* TeacherEvaluateHisTeachViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                             const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TeacherEvaluateTeachCourseListTableViewCell>(
        TeacherEvaluateTeachCourseListTableViewCell::kIdentifier, indexPath);
    // The row is filled here and not through TeacherEvaluateRows::show, which takes a lesson
    // summary and writes to the class label that a course row lacks. Each text is written even
    // when its value is absent, so a reused row keeps nothing of another course.
    const TchEvaluateSum& course = m_arrayData.at(indexPath.row);
    cell->curNameTextL()->setText(course.courseName.value_or(QString()));
    cell->scoreNumTextL()->setText(EvaluationRules::scoreText(course.evaluateLevel));
    cell->perNumTextL()->setText(EvaluationRules::countText(course.evaluateNum));
    cell->setNumEvaluate(course.evaluateLevel);
    return cell;
}

void TeacherEvaluateHisTeachViewController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Without a navigation controller there is nowhere to push, so the method stops before it
    // creates the lessons screen.
    if (indexPath.row < 0 || indexPath.row >= m_arrayData.size() || !navigationController()) return;
    const TchEvaluateSum& course = m_arrayData.at(indexPath.row);
    auto* lessons = new TeacherEvaluateTeachCourseDetailViewController;
    // The id, title and term must be set before the screen is shown, since it reads all three in
    // its viewDidLoad. A course without an id is opened with 0.
    lessons->setCourseId(course.courseId.value_or(0));
    lessons->setTitleName(course.courseName.value_or(QString()));
    lessons->setTermId(m_termId);
    setHidesBottomBarWhenPushed(true);
    showViewController(lessons, true);
}

#include "moc_TeacherEvaluateHisTeachViewController.cpp"
