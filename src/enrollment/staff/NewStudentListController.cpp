/*
 * Shows the students of one class with their state in one step, filters them and opens the one
 * that is tapped. What differs between the kinds of list comes in through Member: the step, the
 * reuse identifier and the function that makes the target. m_arrayAll keeps the reply and
 * m_arrayData is what the table shows; a filter choice replaces m_arrayData with a list derived
 * from m_arrayAll. The opener must set majorId, classId and titleText before the view loads,
 * because viewDidLoad() reads them once.
 */
#include "enrollment/staff/NewStudentListController.h"

#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "enrollment/staff/LeaderNewsStuDetailInfoCell.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

namespace {
const QString kNoData = QStringLiteral("没有数据可以查看");
} // namespace

void openNewStudent(UIViewController* from, const RegStdInfo& student, const NewStudentStep& step,
                    const std::function<UIViewController*(const RegStdInfo&)>& makeTarget)
{
    // Tested before the id, so a student who has not done the step gets the alert even when the
    // record has no id.
    if (!step.isDone(student)) {
        AlertUtil::alert(step.notDoneAlert, from);
        return;
    }
    // Nothing can be shown of a student without an id, and no request goes out for one.
    if (!student.stdId || !makeTarget) return;
    // Asked before makeTarget() runs, so that no target is built which could not be pushed.
    if (!from->canShowViewController()) return;
    UIViewController* target = makeTarget(student);
    // A maker may return null, as makeBerth() can; the tap then has no effect.
    if (!target) return;
    from->setHidesBottomBarWhenPushed(true);
    target->setHidesBottomBarWhenPushed(true);
    from->showViewController(target, true);
}

NewStudentListController::NewStudentListController(Member member, QObject* parent)
    : BaseViewController(parent), m_member(std::move(member))
{
    setHidesBottomBarWhenPushed(true);
}

void NewStudentListController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    auto* table = new UITableView(UITableViewStyle::Grouped, view());
    table->setDataSource(this);
    table->setDelegate(this);
    // Must be the identifier that cellForRowAtIndexPath() dequeues with; both take it from
    // m_member.
    table->registerClass<LeaderNewsStuDetailInfoCell>(m_member.reuseIdentifier);
    table->show();
    m_tableView = table;

    QPointer<NewStudentListController> self(this);
    navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(this));
    setTitle(titleText);
    // The action holds a QPointer and not this, so a call after the controller is gone does
    // nothing.
    auto* filter = new UIBarButtonItem(QStringLiteral("筛选"), [self] {
        if (self) self->showFilter();
    });
    filter->setTintColor(Qt::white);
    navigationItem()->setRightBarButtonItem(filter);
    // Called by hand to give the new table its frame at once; m_tableView has to be set before
    // this.
    viewWillLayoutSubviews();
    // Stays last: without a major or class id, applyStudents() runs within this call and needs the
    // table in place.
    loadStudents();
}

void NewStudentListController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (m_tableView) m_tableView->setGeometry(view()->rect());
}

void NewStudentListController::loadStudents()
{
    if (!majorId || !classId) {
        // An opener that named no class: nothing to ask for, an empty class.
        applyStudents({});
        return;
    }
    const ScreenLoad load(*this, "新生名单");
    WelcomeNewsHttpTool::getRegStdList(
        *majorId, *classId,
        load.done([this](const GetRegStdListResult& result) {
            // An absent list is treated as an empty class: the alert for no data appears and
            // studentsLoaded reports true.
            applyStudents(result.regStdList.value_or(QList<RegStdInfo>()));
        }),
        load.alertThenLeave([this] { emit studentsLoaded(false); }));
}

void NewStudentListController::applyStudents(const QList<RegStdInfo>& students)
{
    m_arrayData = students;
    // QList shares its data until one side changes, so keeping the reply twice copies no records
    // here.
    m_arrayAll = m_arrayData;
    if (m_arrayData.isEmpty()) AlertUtil::alert(kNoData, this);
    if (m_tableView) m_tableView->reloadData();
    emit studentsLoaded(true);
}

void NewStudentListController::showFilter()
{
    QPointer<NewStudentListController> self(this);
    // Each choice shows a fresh list of the class as it arrived: the reply's list never changes.
    auto show = [self](QList<RegStdInfo> (NewStudentListController::*source)() const) {
        return [self, source](UIAlertAction*) {
            if (!self) return;
            // The sources read m_arrayAll and not the list on screen, so choices do not add up.
            // With 30 students of whom 12 are done, "done" shows 12 rows and "not done" after it
            // shows 18, not 0.
            self->m_arrayData = ((*self).*source)();
            if (self->m_tableView) self->m_tableView->reloadData();
        };
    };
    auto* sheet = UIAlertController::alertControllerWithTitle(QString(), QString(), UIAlertControllerStyle::ActionSheet);
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("全部"), UIAlertActionStyle::Default,
                                                    show(&NewStudentListController::arrayAllCopy)));
    sheet->addAction(UIAlertAction::actionWithTitle(m_member.step.doneFilter, UIAlertActionStyle::Default,
                                                    show(&NewStudentListController::arrayHave)));
    sheet->addAction(UIAlertAction::actionWithTitle(m_member.step.notDoneFilter, UIAlertActionStyle::Destructive,
                                                    show(&NewStudentListController::arrayUnHave)));
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("取消"), UIAlertActionStyle::Cancel));
    presentViewController(sheet, true);
}

UITableViewCell* NewStudentListController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<LeaderNewsStuDetailInfoCell>(m_member.reuseIdentifier, indexPath);
    // An index outside the list returns the cell without filling it, since at() asserts on a bad
    // index.
    if (indexPath.row >= 0 && indexPath.row < m_arrayData.size()) cell->setStudent(m_arrayData.at(indexPath.row), m_member.step);
    return cell;
}

double NewStudentListController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return LeaderNewsStuDetailInfoCell::kRowHeight;
}

void NewStudentListController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The index counts in m_arrayData, the filtered list, so the student opened is the one in the
    // tapped row.
    if (indexPath.row < 0 || indexPath.row >= m_arrayData.size()) return;
    openNewStudent(this, m_arrayData.at(indexPath.row), m_member.step, m_member.makeTarget);
}

#include "moc_NewStudentListController.cpp"
