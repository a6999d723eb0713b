/*
 * Lists the lessons of one course, with their times, classes and ratings. The caller sets the
 * course id, term and title first; viewDidLoad then builds the table, sends one request and sets
 * the title. The reply replaces the list and reloads the table, and the shared row helper fills
 * each row from it. Later changes to the ids or the title have no effect on a view that is already
 * loaded.
 */
#include "evaluation/TeacherEvaluateTeachCourseDetailViewController.h"
#include "evaluation/EvaluationScreens.h"
#include "evaluation/EvluateTeachServiceTool.h"
#include "evaluation/TeacherEvaluateCells.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/ScreenTable.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"

TeacherEvaluateTeachCourseDetailViewController::TeacherEvaluateTeachCourseDetailViewController(QObject* parent)
    : UIViewController(parent)
{
}

void TeacherEvaluateTeachCourseDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    // This object is both data source and delegate of the table. The table must exist before the
    // request below, whose reply reloads it.
    m_myTableView = ScreenTable::fill(this, UITableViewStyle::Plain, this, this);
    m_myTableView->setRowHeight(kRowHeight);
    m_myTableView->registerClass<TeacherEvaluateTeachCourseDetailTableViewCell>(
        TeacherEvaluateTeachCourseDetailTableViewCell::kIdentifier);
    getDataFromService();
    EvaluationScreens::setTheTitleView(this, m_titleName);
}

void TeacherEvaluateTeachCourseDetailViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    if (m_myTableView) m_myTableView->setGeometry(view()->rect());
}

void TeacherEvaluateTeachCourseDetailViewController::getDataFromService()
{
    const ScreenLoad load(*this, "课程评价");
    // The overload with term and course selects the lessons of one course; today's screen calls
    // the shorter one with the staff id alone. Both replies have the same type, so both screens
    // can share the row helper.
    EvluateTeachServiceTool::tchGetCourseEvaluateSumForTchWithStaffId(
        EvaluationScreens::sessionStaffId(), m_termId, m_courseId,
        load.done([this](const TchEvaluateTodayList& reply) {
            // An absent list becomes an empty one, and the table then simply has no rows.
            m_arrayData = reply.courseEvaluateSum.value_or(QList<TchCourseEvaluateSum>());
            m_myTableView->reloadData();
        }),
        load.alertThenLeave());
}

int TeacherEvaluateTeachCourseDetailViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_arrayData.size());
}

UITableViewCell* TeacherEvaluateTeachCourseDetailViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                                      const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TeacherEvaluateTeachCourseDetailTableViewCell>(
        TeacherEvaluateTeachCourseDetailTableViewCell::kIdentifier, indexPath);
    // The row count comes from the same list, so the index is valid as long as each change of the
    // list is followed by a reload.
    TeacherEvaluateRows::show(cell, m_arrayData.at(indexPath.row));
    return cell;
}

#include "moc_TeacherEvaluateTeachCourseDetailViewController.cpp"
