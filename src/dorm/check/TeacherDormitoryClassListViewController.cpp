/*
 * Shows a two-level list in which academy rows open to class rows. The table reads all it shows
 * from three members filled here: the academy sums, a list of class sums per academy position, and
 * the set of open positions. A tap on an academy first changes that set and then requests its
 * classes; the reply fills the list at the same position and refreshes the table. Rows are matched
 * by position throughout, so the class lists must be at least as many as the academies before a
 * refresh. rptSignDorId must be set before the screen appears, since every request and every
 * screen opened from here carries it.
 */
#include "dorm/check/TeacherDormitoryClassListViewController.h"

#include "dorm/check/DormitoryServiceTool.h"
#include "dorm/check/TeacherDormitoryCheckDetailViewController.h"
#include "dorm/check/TeacherDormitoryResultCells.h"
#include "dorm/check/TeacherDormitorySearcheResultListShowViewController.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

TeacherDormitoryClassListViewController::TeacherDormitoryClassListViewController(QObject* parent)
    : BaseViewController(parent)
{
}

void TeacherDormitoryClassListViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("签到历史"));
    // The button's closure holds a guarded pointer, which turns null when the controller is
    // destroyed, so a late tap does nothing.
    QPointer<TeacherDormitoryClassListViewController> self(this);
    navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(this));
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("搜索"), [self] {
        if (self) self->openSearch();
    }, this));
    m_tableView = new UIExpandableTableView(UITableViewStyle::Plain, view());
    m_tableView->setBackgroundColor(Palette::panelSeparator());
    // Both cell classes are registered before the delegate is set, because the delegate's cell
    // methods dequeue by these identifiers.
    m_tableView->registerClass<TeacherDormitoryHisAcademyListCell>(TeacherDormitoryHisAcademyListCell::kIdentifier);
    m_tableView->registerClass<TeacherDormitoryCheckHistoryClassSecondTableViewCell>(
        TeacherDormitoryCheckHistoryClassSecondTableViewCell::kIdentifier);
    m_tableView->setExpandableDelegate(this);
    m_tableView->setGeometry(view()->rect());
}

void TeacherDormitoryClassListViewController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    // Layout can be asked for while no table exists; the QPointer is null before viewDidLoad and
    // again once the table is destroyed.
    if (m_tableView) m_tableView->setGeometry(view()->rect());
}

void TeacherDormitoryClassListViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Asking again on each appearance brings in sign states changed on the student screen once the
    // user comes back.
    loadAcademies();
}

void TeacherDormitoryClassListViewController::loadAcademies()
{
    const ScreenLoad load(*this, "学院");
    DormitoryServiceTool::shareSeverManager().leaderGetSignDormitoryAcademySumWithUserId(
        WholeUserInfoService::getInstance().curUserId(), rptSignDorId,
        load.done([this](const TeacherSignDorAcademyList& list) {
            // A reply without a list counts as empty. The class lists grow but are not cut: going
            // from 2 academies to 3 appends one empty list, while going from 3 to 2 leaves the
            // third list in place, undisplayed because the row count comes from m_fatherArrayData.
            m_fatherArrayData = list.signDorAcademySum.value_or(QList<TeacherSignDorAcademySumDetail>());
            // Positions that hold class rows keep them; new positions start empty.
            while (m_arraySecondArray.size() < m_fatherArrayData.size()) m_arraySecondArray.append(QList<TeacherSignDorClassDetail>());
            if (m_tableView) m_tableView->refreshData();
        }),
        load.alertThenLeave());
}

void TeacherDormitoryClassListViewController::loadClasses(int row)
{
    if (row < 0 || row >= m_fatherArrayData.size()) return;
    // Each academy's classes are a load of their own: opening another academy keeps what this
    // one's load held back.
    const qint64 orgId = m_fatherArrayData.at(row).orgId.value_or(0);
    const ScreenLoad load(*this, LoadName("学院%1的班级", orgId));
    DormitoryServiceTool::shareSeverManager().leaderGetSignDormitoryClassSumWithUserId(
        WholeUserInfoService::getInstance().curUserId(), rptSignDorId, orgId,
        load.done([this, row](const TeacherSignDorClassList& list) {
            // The reply arrives later than the tap, so the position is checked again before it is
            // written to.
            if (row >= m_arraySecondArray.size()) return;
            // The new list replaces the old one whole; a reply without a list leaves the academy
            // open with no class rows.
            m_arraySecondArray[row] = list.signDorClassSum.value_or(QList<TeacherSignDorClassDetail>());
            if (m_tableView) m_tableView->refreshData();
        }),
        load.toast());
}

void TeacherDormitoryClassListViewController::openSearch()
{
    // Checked before the new screen is created, so nothing is allocated that could not be shown.
    if (!navigationController()) return;
    auto* search = new TeacherDormitorySearcheResultListShowViewController;
    search->rptSignDorId = rptSignDorId;
    search->setHidesBottomBarWhenPushed(true);
    showViewController(search, true);
}

int TeacherDormitoryClassListViewController::numberOfSubRowsAtIndexPath(UIExpandableTableView*, const NSIndexPath& indexPath)
{
    // A position without a class list has 0 sub-rows: with 3 lists, row 3 gives 0 instead of
    // reading past the end.
    return indexPath.row >= 0 && indexPath.row < m_arraySecondArray.size() ? int(m_arraySecondArray.at(indexPath.row).size()) : 0;
}

UITableViewCell* TeacherDormitoryClassListViewController::cellForRowAtIndexPath(UIExpandableTableView* tableView,
                                                                               const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TeacherDormitoryHisAcademyListCell>(
        TeacherDormitoryHisAcademyListCell::kIdentifier, indexPath);
    cell->setAcademy(m_fatherArrayData.value(indexPath.row));
    cell->setExpandable(true);
    return cell;
}

UITableViewCell* TeacherDormitoryClassListViewController::cellForSubRowAtIndexPath(UIExpandableTableView* tableView,
                                                                                  const NSIndexPath& indexPath, int subRow)
{
    auto* cell = tableView->dequeueReusableCell<TeacherDormitoryCheckHistoryClassSecondTableViewCell>(
        TeacherDormitoryCheckHistoryClassSecondTableViewCell::kIdentifier, indexPath);
    // Both value() calls fall back to an empty record, so an outdated index yields a blank cell,
    // not an out-of-range read.
    cell->setClass(m_arraySecondArray.value(indexPath.row).value(subRow));
    return cell;
}

double TeacherDormitoryClassListViewController::heightForRowAtIndexPath(UIExpandableTableView*, const NSIndexPath&)
{
    return TeacherDormitoryHisAcademyListCell::kRowHeight;
}

double TeacherDormitoryClassListViewController::heightForSubRowAtIndexPath(UIExpandableTableView*, const NSIndexPath&, int)
{
    return TeacherDormitoryCheckHistoryClassSecondTableViewCell::kRowHeight;
}

void TeacherDormitoryClassListViewController::didSelectRowAtIndexPath(UIExpandableTableView*, const NSIndexPath& indexPath)
{
    const int row = indexPath.row;
    // An open academy is closed here without a request, and its class rows stay in memory. Opening
    // it again can therefore show the earlier rows until the new reply replaces them.
    if (m_arrayRows.contains(row)) {
        m_arrayRows.remove(row);
        return;
    }
    m_arrayRows.insert(row);
    loadClasses(row);
}

void TeacherDormitoryClassListViewController::didSelectSubRowAtIndexPath(UIExpandableTableView*, const NSIndexPath& indexPath,
                                                                         int subRow)
{
    const TeacherSignDorClassDetail cls = m_arraySecondArray.value(indexPath.row).value(subRow);
    // Tests whether an id is present, not its value: a class without one cannot be opened, while
    // an id of 0 would pass.
    if (!cls.classId || !navigationController()) return;
    auto* students = new TeacherDormitoryCheckDetailViewController;
    // Both ids are set before the screen is shown, because it requests its students as it loads.
    students->classId = *cls.classId;
    students->rptSignDorId = rptSignDorId;
    students->setHidesBottomBarWhenPushed(true);
    showViewController(students, true);
}

#include "moc_TeacherDormitoryClassListViewController.cpp"
