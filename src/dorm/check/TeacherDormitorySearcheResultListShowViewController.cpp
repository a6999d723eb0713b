/*
 * Lists the classes of the user's school and narrows them by name as text is typed. loadTree
 * flattens the school tree into m_showArray, the full list, and filter derives m_arraySourceData
 * from it, the list that the table's row count, cells and taps read. Typing filters the loaded
 * classes without a new request, while the search key fetches the tree again and filters once it
 * arrives. Selecting a class opens its detail screen with the class id and this screen's
 * rptSignDorId.
 */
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

namespace {
constexpr int kSearchStripHeight = 3;
} // namespace

TeacherDormitorySearcheResultListShowViewController::TeacherDormitorySearcheResultListShowViewController(QObject* parent)
    : SearchBarScreen(kSearchStripHeight, parent)
{
}

QString TeacherDormitorySearcheResultListShowViewController::placeholder() const { return QStringLiteral("请输入班级名称"); }

void TeacherDormitorySearcheResultListShowViewController::viewDidLoad()
{
    SearchBarScreen::viewDidLoad();
    setTitle(QStringLiteral("搜索结果"));
    navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(this));
    tableView()->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    tableView()->registerClass<TeacherDormitoryScreenTheSignRangeSecondTableViewCell>(
        TeacherDormitoryScreenTheSignRangeSecondTableViewCell::kIdentifier);
    // An empty function means no follow-up step, so the first load shows the full list.
    loadTree({});
}

// The follow-up runs only after a successful load, once the new lists are in place. A failed load
// goes to the alert handler and never calls it.
void TeacherDormitorySearcheResultListShowViewController::loadTree(std::function<void()> then)
{
    const ScreenLoad load(*this, "搜索结果");
    const WholeUserInfoService& me = WholeUserInfoService::getInstance();
    const qint64 schoolId = me.curUserInfo() ? me.curUserInfo()->userSchoolId.value_or(0) : 0;
    CommonCacheService::getInstance().getSchoolTree(
        schoolId, me.curUserId(),
        load.done([this, then](const GetSchoolTreeResult& result) {
            // Every search loads again, so without this clear each class would be listed once more
            // per search.
            m_showArray.clear();
            const SchoolBO school = result.schoolTree.value_or(SchoolBO());
            for (const AcademyBO& a : school.academyList.value_or(QList<AcademyBO>())) {
                for (const GradeBO& g : a.gradeList.value_or(QList<GradeBO>())) {
                    for (const MajorBO& m : g.majorList.value_or(QList<MajorBO>())) {
                        m_showArray.append(m.classList.value_or(QList<ClassBO>()));
                    }
                }
            }
            // The full list is shown first; a follow-up filter then replaces it, reading the
            // m_showArray just built.
            m_arraySourceData = m_showArray;
            tableView()->reloadData();
            if (then) then();
        }),
        load.alertThenLeave());
}

// Always starts from the full list, never from the previous result, so shortening "a12" to "a1"
// brings back classes that the longer text had dropped.
void TeacherDormitorySearcheResultListShowViewController::filter(const QString& text)
{
    if (text.isEmpty()) {
        m_arraySourceData = m_showArray;
    } else {
        m_showLocationArr.clear();
        for (const ClassBO& c : std::as_const(m_showArray)) {
            // A class without a name counts as an empty string, so it disappears as soon as any
            // text is typed and returns when the field is emptied.
            if (c.className.value_or(QString()).contains(text, Qt::CaseInsensitive)) m_showLocationArr << c;
        }
        // The assignment gives the table its own list value, so clearing m_showLocationArr on the
        // next pass does not empty the rows being shown.
        m_arraySourceData = m_showLocationArr;
    }
    tableView()->reloadData();
}

void TeacherDormitorySearcheResultListShowViewController::searchBarTextDidBeginEditing(UISearchBar* searchBar)
{
    searchBar->setPlaceholder(QString());
}

void TeacherDormitorySearcheResultListShowViewController::searchBarTextDidChange(UISearchBar*, const QString& searchText)
{
    filter(searchText);
}

void TeacherDormitorySearcheResultListShowViewController::search(const QString&)
{
    // Narrowed by the text as it is when the tree comes.
    QPointer<TeacherDormitorySearcheResultListShowViewController> self(this);
    // The text is read from the search bar when the answer arrives, so anything typed during the
    // load counts. The guarded pointer skips the step if the screen has gone by then.
    loadTree([self] {
        if (self) self->filter(self->searchBar()->text());
    });
}

UITableViewCell* TeacherDormitorySearcheResultListShowViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                                           const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TeacherDormitoryScreenTheSignRangeSecondTableViewCell>(
        TeacherDormitoryScreenTheSignRangeSecondTableViewCell::kIdentifier, indexPath);
    // value() returns a default class for a row out of range, so such a cell gets an empty title
    // instead of an invalid access.
    cell->titleLabel()->setText(m_arraySourceData.value(indexPath.row).className.value_or(QString()));
    return cell;
}

void TeacherDormitorySearcheResultListShowViewController::didSelectRowAtIndexPath(UITableView* tableView,
                                                                                 const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    // The row indexes the narrowed list, the same one the cells were drawn from, so the class
    // opened is the one shown.
    const ClassBO c = m_arraySourceData.value(indexPath.row);
    // A class without an id cannot be looked up by the next screen, so the tap only clears the
    // highlight. The same holds when there is no navigation controller to show it.
    if (!c.classId || !navigationController()) return;
    auto* students = new TeacherDormitoryCheckDetailViewController;
    // Both ids are set before the screen is shown, so they are in place when its view loads.
    // rptSignDorId is passed on as it stands, and stays 0 unless whoever opened this screen set
    // it.
    students->classId = *c.classId;
    students->rptSignDorId = rptSignDorId;
    students->setHidesBottomBarWhenPushed(true);
    showViewController(students, true);
}

#include "moc_TeacherDormitorySearcheResultListShowViewController.cpp"
