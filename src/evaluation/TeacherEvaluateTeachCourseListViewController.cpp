/*
 * Shows the session teacher's lessons of today and gives access to the term's history. viewDidLoad
 * sets up the table, the title and the history button, then sends the only request; the reply
 * fills the list that the row methods read. The term plays no part in today's request: it is only
 * kept to be handed to the history screen. It can therefore be set at any time before the button
 * is tapped.
 */
#include "evaluation/TeacherEvaluateTeachCourseListViewController.h"
#include "evaluation/EvaluationScreens.h"
#include "evaluation/EvluateTeachServiceTool.h"
#include "evaluation/TeacherEvaluateCells.h"
#include "evaluation/TeacherEvaluateHisTeachViewController.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/ScreenTable.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

TeacherEvaluateTeachCourseListViewController::TeacherEvaluateTeachCourseListViewController(QObject* parent)
    : UIViewController(parent)
{
}

void TeacherEvaluateTeachCourseListViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    // The screen can also be loaded outside a navigation controller; the bar is then left alone.
    if (UINavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
    m_myTableView = ScreenTable::fill(this, UITableViewStyle::Plain, this, this);
    m_myTableView->setRowHeight(kRowHeight);
    m_myTableView->registerClass<TeacherEvaluateTeachTodayTableViewCell>(TeacherEvaluateTeachTodayTableViewCell::kIdentifier);
    EvaluationScreens::setTheTitleView(this, QStringLiteral("我的课程"));
    // The button's handler holds a guarded pointer, which becomes null when this screen is
    // destroyed. A tap handled after that does nothing instead of calling into a deleted object.
    QPointer<TeacherEvaluateTeachCourseListViewController> self(this);
    auto* history = new UIBarButtonItem(QStringLiteral("历史"), [self] {
        if (self) self->clickRightButSearchSetBegin();
    });
    history->setTintColor(Qt::white);
    navigationItem()->setRightBarButtonItem(history);
    // Last, because the reply handler reloads the table without checking the pointer.
    getTheDataThePage();
}

void TeacherEvaluateTeachCourseListViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    if (m_myTableView) m_myTableView->setGeometry(view()->rect());
}

void TeacherEvaluateTeachCourseListViewController::getTheDataThePage()
{
    const ScreenLoad load(*this, "今天评价");
    // This overload takes neither term nor course.
    EvluateTeachServiceTool::tchGetCourseEvaluateSumForTchWithStaffId(
        EvaluationScreens::sessionStaffId(),
        load.done([this](const TchEvaluateTodayList& reply) {
            m_arrayData = reply.courseEvaluateSum.value_or(QList<TchCourseEvaluateSum>());
            m_myTableView->reloadData();
            // An absent list and an empty one both end here. The table is reloaded first, so it
            // already matches the list when the alert appears. A failed request takes the other
            // handler and does not raise this alert.
            if (m_arrayData.isEmpty()) AlertUtil::alert(QStringLiteral("没有获取到今天评价信息"), this);
        }),
        load.toast());
}

void TeacherEvaluateTeachCourseListViewController::clickRightButSearchSetBegin()
{
    // Checked first so that no history screen is created when it cannot be pushed.
    if (!navigationController()) return;
    auto* history = new TeacherEvaluateHisTeachViewController;
    // Must come before the screen is shown: the history screen sends its request with this term as
    // soon as its view loads.
    history->setTermId(m_termId);
    setHidesBottomBarWhenPushed(true);
    showViewController(history, true);
}

int TeacherEvaluateTeachCourseListViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_arrayData.size());
}

UITableViewCell* TeacherEvaluateTeachCourseListViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                                    const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TeacherEvaluateTeachTodayTableViewCell>(
        TeacherEvaluateTeachTodayTableViewCell::kIdentifier, indexPath);
    // Besides the times, classes and rating, the helper also writes the course name here, because
    // it recognises today's row by its type.
    TeacherEvaluateRows::show(cell, m_arrayData.at(indexPath.row));
    return cell;
}

#include "moc_TeacherEvaluateTeachCourseListViewController.cpp"
