/*
 * Lists the lessons a student can rate or has rated and leads on to the rating form, the
 * evaluations or the history. Each appearance requests the whole list again, and the reply
 * replaces the rows and reloads the table. While a cell is being filled, the lesson's isEvaluate
 * picks the button's look and its action together. The tap handlers get a row index back from the
 * button and look the lesson up in the current list.
 */
#include "evaluation/StdEvaluateTeachTableViewController.h"
#include "evaluation/EvaluationScreens.h"
#include "evaluation/EvluateTeachServiceTool.h"
#include "evaluation/StdCouresEvaluateViewController.h"
#include "evaluation/StdEuvlueTeachTableViewCell.h"
#include "evaluation/StdEvaluateDetailViewController.h"
#include "evaluation/StdEvaluateTeachHistoryTableViewController.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

StdEvaluateTeachTableViewController::StdEvaluateTeachTableViewController(QObject* parent)
    : BaseTableViewController(parent)
{
}

void StdEvaluateTeachTableViewController::viewDidLoad()
{
    // The base class goes first; the table configured below is the one it provides through
    // tableView().
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("评教中心"));
    setHidesBottomBarWhenPushed(true);
    ViewUtil::setBackgroundColor(view(), Palette::background());
    auto* history = new UIBarButtonItem(QStringLiteral("历史"), [this] { openHistory(); });
    history->setTintColor(Qt::white);
    navigationItem()->setRightBarButtonItem(history);
    UITableView* tv = tableView();
    tv->setBackgroundColor(Palette::background());
    tv->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    tv->setEstimatedRowHeight(80);
    tv->setRowHeight(UITableViewAutomaticDimension);
    tv->registerClass<StdEuvlueTeachTableViewCell>(EvaluationScreens::kLessonCell);
}

void StdEvaluateTeachTableViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // Loading here and not in viewDidLoad() also covers coming back from the form, so a lesson
    // just rated can change its button from "评价" to "查看评价".
    loadLessons();
}

void StdEvaluateTeachTableViewController::loadLessons()
{
    // Appearing again before the reply came sends a newer request: only the newest one counts.
    ScreenLoad load(*this, "评价课程");
    // Set before done() and alert() make the callbacks for this request.
    load.newestRunOnly();
    EvluateTeachServiceTool::stdGetEvaluateListForStdWithStdId(
        EvaluationScreens::sessionStdId(),
        load.done([this](const EvaluateList& list) {
            // The list is replaced, not appended to, and the table reloads at once so that its row
            // count matches the new list. A reply without a list counts as empty: the old rows go
            // and the alert shows.
            m_evaluateListArray = list.evaluateList.value_or(QList<EvaluateDTO>());
            tableView()->reloadData();
            if (m_evaluateListArray.isEmpty()) AlertUtil::alert(QStringLiteral("您今天暂无可评价课程"), this);
        }),
        // The previous rows stay; the next appearance asks again.
        load.alert());
}

int StdEvaluateTeachTableViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_evaluateListArray.size());
}

UITableViewCell* StdEvaluateTeachTableViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                           const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<StdEuvlueTeachTableViewCell>(EvaluationScreens::kLessonCell, indexPath);
    const EvaluateDTO& lesson = m_evaluateListArray.at(indexPath.row);
    EvaluationScreens::showLesson(cell, lesson);
    ButtonWithObj* button = cell->evaluateBtn();
    // A reused cell keeps none of its earlier row's actions.
    button->removeAllTargets();
    // The tap handlers subtract the same 100: in section 0, row 0 is stored as 100 and row 12 as
    // 112, which comes back as 12.
    button->setExtra(100 * indexPath.section + indexPath.row + 100);
    // Only a value of 1 counts as rated. With 0, another number or no value at all the row offers
    // the form, and the presence test must come first because the field is optional.
    if (lesson.isEvaluate && *lesson.isEvaluate == 1) {
        cell->styleButton(QStringLiteral("查看评价"), Palette::textLight(), 1);
        button->addTarget(this, [this](UIButton* b) { openDetail(static_cast<ButtonWithObj*>(b)->extra().toInt() - 100); });
    } else {
        cell->styleButton(QStringLiteral("评价"), Palette::theme(), 1);
        button->addTarget(this, [this](UIButton* b) { openForm(static_cast<ButtonWithObj*>(b)->extra().toInt() - 100); });
    }
    return cell;
}

void StdEvaluateTeachTableViewController::openHistory()
{
    // Checked before the new screen is created, so none is made without a controller to show it.
    if (!navigationController()) return;
    showViewController(new StdEvaluateTeachHistoryTableViewController, true);
}

void StdEvaluateTeachTableViewController::openForm(int index)
{
    // A reload may have shortened the list since the button was set up. A button without a stored
    // number would give 0 - 100 = -100, which is refused here too.
    if (index < 0 || index >= m_evaluateListArray.size() || !navigationController()) return;
    // A reference into the list, good only while the list is not replaced; the form is given its
    // values from it before it is shown.
    const EvaluateDTO& lesson = m_evaluateListArray.at(index);
    auto* form = new StdCouresEvaluateViewController;
    // The form works with stdPlanId, whereas openDetail() passes tchPlanId; the two are separate
    // fields of the lesson and must not be swapped. A missing id becomes 0.
    form->setStdPlanId(lesson.stdPlanId.value_or(0));
    form->setCourseName(lesson.courseName.value_or(QString()));
    showViewController(form, true);
}

void StdEvaluateTeachTableViewController::openDetail(int index)
{
    if (index < 0 || index >= m_evaluateListArray.size() || !navigationController()) return;
    auto* detail = new StdEvaluateDetailViewController;
    detail->setTchPlanId(m_evaluateListArray.at(index).tchPlanId.value_or(0));
    showViewController(detail, true);
}

#include "moc_StdEvaluateTeachTableViewController.cpp"
