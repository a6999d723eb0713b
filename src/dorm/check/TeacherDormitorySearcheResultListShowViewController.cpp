#include "dorm/check/TeacherDormitorySearcheResultListShowViewController.h"

#include "dorm/check/LeaderChooseClassCells.h"
#include "dorm/check/TeacherDormitoryCheckDetailViewController.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

TeacherDormitorySearcheResultListShowViewController::TeacherDormitorySearcheResultListShowViewController(QObject* parent)
    : BaseViewController(parent)
{
}

void TeacherDormitorySearcheResultListShowViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("搜索结果"));
    ViewUtil::setBackgroundColor(view(), Palette::panel());
    QPointer<TeacherDormitorySearcheResultListShowViewController> self(this);
    navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(this));
    m_strip = ViewUtil::panel(view(), Palette::background());
    m_searchBar = new UISearchBar(view());
    m_searchBar->setTintColor(Palette::theme());
    m_searchBar->setBarTintColor(Palette::background());
    m_searchBar->setPlaceholder(QStringLiteral("请输入班级名称"));
    m_searchBar->setShowsCancelButton(true);
    m_searchBar->setDelegate(this);
    m_tableView = new UITableView(UITableViewStyle::Grouped, view());
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->registerClass<TeacherDormitoryScreenTheSignRangeSecondTableViewCell>(
        TeacherDormitoryScreenTheSignRangeSecondTableViewCell::kIdentifier);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    viewWillLayoutSubviews();
    loadTree({});
}

void TeacherDormitorySearcheResultListShowViewController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (!m_tableView) return;
    const int w = view()->width();
    m_strip->setGeometry(0, 0, w, 3);
    m_searchBar->setGeometry(0, 3, w, 44);
    m_tableView->setGeometry(0, 47, w, qMax(0, view()->height() - 47));
}

void TeacherDormitorySearcheResultListShowViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    if (m_searchBar) m_searchBar->becomeFirstResponder();
}

void TeacherDormitorySearcheResultListShowViewController::loadTree(std::function<void()> then)
{
    const ScreenLoad load(this);
    const WholeUserInfoService& me = WholeUserInfoService::getInstance();
    const qint64 schoolId = me.curUserInfo() ? me.curUserInfo()->userSchoolId.value_or(0) : 0;
    CommonCacheService::getInstance().getSchoolTree(
        schoolId, me.curUserId(),
        load.done([this, then](const GetSchoolTreeResult& result) {
            m_showArray.clear();
            const SchoolBO school = result.schoolTree.value_or(SchoolBO());
            for (const AcademyBO& a : school.academyList.value_or(QList<AcademyBO>())) {
                for (const GradeBO& g : a.gradeList.value_or(QList<GradeBO>())) {
                    for (const MajorBO& m : g.majorList.value_or(QList<MajorBO>())) {
                        m_showArray.append(m.classList.value_or(QList<ClassBO>()));
                    }
                }
            }
            m_arraySourceData = m_showArray;
            if (m_tableView) m_tableView->reloadData();
            if (then) then();
        }),
        load.alertThenLeave());
}

void TeacherDormitorySearcheResultListShowViewController::filter(const QString& text)
{
    if (text.isEmpty()) {
        m_arraySourceData = m_showArray;
    } else {
        m_showLocationArr.clear();
        for (const ClassBO& c : std::as_const(m_showArray)) {
            if (c.className.value_or(QString()).contains(text, Qt::CaseInsensitive)) m_showLocationArr << c;
        }
        m_arraySourceData = m_showLocationArr;
    }
    if (m_tableView) m_tableView->reloadData();
}

void TeacherDormitorySearcheResultListShowViewController::searchBarTextDidBeginEditing(UISearchBar* searchBar)
{
    searchBar->setPlaceholder(QString());
}

void TeacherDormitorySearcheResultListShowViewController::searchBarTextDidChange(UISearchBar*, const QString& searchText)
{
    filter(searchText);
}

void TeacherDormitorySearcheResultListShowViewController::searchBarSearchButtonClicked(UISearchBar* searchBar)
{
    searchBar->resignFirstResponder();
    QPointer<TeacherDormitorySearcheResultListShowViewController> self(this);
    loadTree([self] {
        if (self && self->m_searchBar) self->filter(self->m_searchBar->text());
    });
}

void TeacherDormitorySearcheResultListShowViewController::searchBarCancelButtonClicked(UISearchBar*)
{
    if (navigationController() && navigationController()->viewControllers().size() > 1) {
        popIfOnTop();
    } else {
        dismissViewControllerAnimated(true);
    }
}

UITableViewCell* TeacherDormitorySearcheResultListShowViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                                           const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TeacherDormitoryScreenTheSignRangeSecondTableViewCell>(
        TeacherDormitoryScreenTheSignRangeSecondTableViewCell::kIdentifier, indexPath);
    cell->titleLabel()->setText(m_arraySourceData.value(indexPath.row).className.value_or(QString()));
    return cell;
}

void TeacherDormitorySearcheResultListShowViewController::didSelectRowAtIndexPath(UITableView* tableView,
                                                                                 const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    const ClassBO c = m_arraySourceData.value(indexPath.row);
    if (!c.classId || !navigationController()) return;
    auto* students = new TeacherDormitoryCheckDetailViewController;
    students->classId = *c.classId;
    students->rptSignDorId = rptSignDorId;
    students->setHidesBottomBarWhenPushed(true);
    showViewController(students, true);
}

#include "moc_TeacherDormitorySearcheResultListShowViewController.cpp"
