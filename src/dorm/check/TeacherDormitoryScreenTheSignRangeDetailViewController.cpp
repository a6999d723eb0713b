/*
 * Shows a school's academies as an expandable table and collects the classes picked from it.
 * loadTree fetches the school tree and showTree flattens it into academies with parallel class and
 * state lists, plus a flat list of visible rows that point into them by index. Tapping an academy
 * only adds or removes visible rows, while the choose buttons go through chooseRow, which changes
 * the states and the chosen list together. After each change the table is reloaded and draws
 * itself from those lists, and clickDone passes the chosen list to blockArray.
 */
#include "dorm/check/TeacherDormitoryScreenTheSignRangeDetailViewController.h"

#include "foundation/store/CommonCacheService.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenTable.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

namespace {
// These must match the literals in the header's RowState. If kRangeNo differed from the initial
// isOpen, the first tap on an academy would take the closing branch instead of opening it.
const QString kRangeFather = QStringLiteral("father");
const QString kRangeChild = QStringLiteral("child");
const QString kRangeYes = QStringLiteral("YES");
const QString kRangeNo = QStringLiteral("NO");
const QString kRangeGet = QStringLiteral("get");
const QString kRangeUnGet = QStringLiteral("unGet");
} // namespace

TeacherDormitoryScreenTheSignRangeDetailViewController::TeacherDormitoryScreenTheSignRangeDetailViewController(QObject* parent)
    : UIViewController(parent)
{
}

void TeacherDormitoryScreenTheSignRangeDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setTitle(QStringLiteral("选择签到范围"));
    QPointer<TeacherDormitoryScreenTheSignRangeDetailViewController> self(this);
    navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(this));
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("完成"), [self] {
        if (self) self->clickDone();
    }, this));
    m_tableView = ScreenTable::fill(this, UITableViewStyle::Plain, this, this);
    // The table and both cell classes are ready before the tree is requested, so showTree can
    // reload as soon as an answer comes.
    m_tableView->registerClass<LeaderChooseClassTableViewCell>(LeaderChooseClassTableViewCell::kIdentifier);
    m_tableView->registerClass<LeaderChooseClassChildTableViewCell>(LeaderChooseClassChildTableViewCell::kIdentifier);
    loadTree();
}

void TeacherDormitoryScreenTheSignRangeDetailViewController::loadTree()
{
    const ScreenLoad load(*this, "签到范围");
    const WholeUserInfoService& me = WholeUserInfoService::getInstance();
    // With no user information or no school id, the request goes out with school id 0.
    const qint64 schoolId = me.curUserInfo() ? me.curUserInfo()->userSchoolId.value_or(0) : 0;
    // A successful answer that holds no tree is shown as an empty school, giving an empty table;
    // the alert is for failed loads.
    CommonCacheService::getInstance().getSchoolTree(
        schoolId, me.curUserId(),
        load.done([this](const GetSchoolTreeResult& result) { showTree(result.schoolTree.value_or(SchoolBO())); }),
        load.alertThenLeave());
}

// Rows refer to academies by index, so the rows, the academies and the chosen list are cleared and
// rebuilt together. A new tree therefore starts with every academy closed and nothing chosen.
void TeacherDormitoryScreenTheSignRangeDetailViewController::showTree(const SchoolBO& school)
{
    m_academies.clear();
    m_rows.clear();
    m_arrayToSever.clear();
    for (const AcademyBO& a : school.academyList.value_or(QList<AcademyBO>())) {
        Academy academy;
        academy.academy = a;
        academy.state = std::make_shared<RowState>();
        academy.state->level = kRangeFather;
        for (const GradeBO& g : a.gradeList.value_or(QList<GradeBO>())) {
            for (const MajorBO& m : g.majorList.value_or(QList<MajorBO>())) {
                for (const ClassBO& c : m.classList.value_or(QList<ClassBO>())) {
                    // classes and classStates grow in step, so one classIndex addresses both the
                    // class and its state.
                    academy.classes << c;
                    auto state = std::make_shared<RowState>();
                    state->level = kRangeChild;
                    academy.classStates << state;
                }
            }
        }
        // The size is taken before the append, so it is the index the academy is about to get: 0
        // for the first, 1 for the second.
        m_rows << Row{int(m_academies.size()), -1};
        m_academies << academy;
    }
    if (m_tableView) m_tableView->reloadData();
}

// Returns null for a row out of range. Otherwise the pointer leads to the live record, not a copy,
// so changing it changes what the table draws.
TeacherDormitoryScreenTheSignRangeDetailViewController::StatePtr
TeacherDormitoryScreenTheSignRangeDetailViewController::stateOfRow(int row) const
{
    if (row < 0 || row >= m_rows.size()) return nullptr;
    const Row& r = m_rows.at(row);
    const Academy& a = m_academies.at(r.academy);
    return r.classIndex < 0 ? a.state : a.classStates.at(r.classIndex);
}

QString TeacherDormitoryScreenTheSignRangeDetailViewController::rowName(int row) const
{
    if (row < 0 || row >= m_rows.size()) return {};
    const Row& r = m_rows.at(row);
    const Academy& a = m_academies.at(r.academy);
    return r.classIndex < 0 ? a.academy.academyName.value_or(QString())
                            : a.classes.at(r.classIndex).className.value_or(QString());
}

void TeacherDormitoryScreenTheSignRangeDetailViewController::tapRow(int row)
{
    // Class rows have nothing to open, so a tap on one is ignored; they are chosen with their
    // button.
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).classIndex >= 0) return;
    const int academy = m_rows.at(row).academy;
    Academy& a = m_academies[academy];
    if (a.state->isOpen == kRangeNo) {
        a.state->isOpen = kRangeYes;
        // Classes go directly under their academy in list order: opening row 2 with three classes
        // fills rows 3, 4 and 5 and pushes later academies down.
        for (int i = 0; i < a.classes.size(); ++i) m_rows.insert(row + 1 + i, Row{academy, i});
    } else {
        // Class rows are removed from just below until the next academy row or the end of the
        // list. This takes out only this academy's classes, because they always sit directly under
        // it.
        a.state->isOpen = kRangeNo;
        while (row + 1 < m_rows.size() && m_rows.at(row + 1).classIndex >= 0) m_rows.removeAt(row + 1);
    }
    if (m_tableView) m_tableView->reloadData();
}

// Classes are matched by id, and one already in the list keeps its earlier place. Choosing B and
// then adding A, B and C gives B, A, C, which is the order handed back.
void TeacherDormitoryScreenTheSignRangeDetailViewController::addChosen(const ClassBO& c)
{
    for (const ClassBO& k : std::as_const(m_arrayToSever)) {
        if (k.classId == c.classId) return;
    }
    m_arrayToSever << c;
}

// Removing a class that is not in the list changes nothing, so an academy can be cleared even when
// some of its classes were already taken out.
void TeacherDormitoryScreenTheSignRangeDetailViewController::removeChosen(const ClassBO& c)
{
    m_arrayToSever.removeIf([&](const ClassBO& k) { return k.classId == c.classId; });
}

// Takes a visible row number; an invalid one, such as the -1 from rowOfButton, does nothing. State
// and chosen list must change together here, since the cells draw from the first and clickDone
// sends the second.
void TeacherDormitoryScreenTheSignRangeDetailViewController::chooseRow(int row)
{
    if (row < 0 || row >= m_rows.size()) return;
    const Row r = m_rows.at(row);
    Academy& a = m_academies[r.academy];
    if (r.classIndex < 0) {
        // The academy's own flag decides, not how many classes are chosen. Since picking a single
        // class also sets that flag, pressing the academy button next clears all its classes
        // rather than adding the rest.
        const bool choose = a.state->isChoose == kRangeUnGet;
        a.state->isChoose = choose ? kRangeGet : kRangeUnGet;
        // This walks the academy's full class list instead of the visible rows, so it works on a
        // closed academy too.
        for (int i = 0; i < a.classes.size(); ++i) {
            a.classStates[i]->isChoose = a.state->isChoose;
            if (choose) addChosen(a.classes.at(i));
            else removeChosen(a.classes.at(i));
        }
    } else {
        const StatePtr& state = a.classStates.at(r.classIndex);
        if (state->isChoose == kRangeUnGet) {
            state->isChoose = kRangeGet;
            addChosen(a.classes.at(r.classIndex));
            a.state->isChoose = kRangeGet;
        } else {
            // The academy stays chosen: taking one class out does not undo the academy's choice.
            state->isChoose = kRangeUnGet;
            removeChosen(a.classes.at(r.classIndex));
        }
    }
    if (m_tableView) m_tableView->reloadData();
}

void TeacherDormitoryScreenTheSignRangeDetailViewController::clickDone()
{
    // The list is handed over before the screen leaves, and it is passed even when empty, which
    // lets the receiver clear an earlier choice.
    if (blockArray) blockArray(m_arrayToSever);
    popIfOnTop();
}

// Climbs from the button through its parents to the enclosing cell, then asks the table where that
// cell is now. Looking it up at press time matters because opening an academy shifts the rows
// below. Returns -1 if there is no cell, no table or no index path.
int TeacherDormitoryScreenTheSignRangeDetailViewController::rowOfButton(UIButton* sender) const
{
    QWidget* w = sender;
    while (w && !qobject_cast<UITableViewCell*>(w)) w = w->parentWidget();
    if (!w || !m_tableView) return -1;
    const auto ip = m_tableView->indexPathForCell(qobject_cast<UITableViewCell*>(w));
    return ip ? ip->row : -1;
}

void TeacherDormitoryScreenTheSignRangeDetailViewController::choseAllClassClickedAction(UIButton* sender)
{
    chooseRow(rowOfButton(sender));
}

void TeacherDormitoryScreenTheSignRangeDetailViewController::choseAnClassTheChildCellClickedAction(UIButton* sender)
{
    chooseRow(rowOfButton(sender));
}

int TeacherDormitoryScreenTheSignRangeDetailViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_rows.size());
}

UITableViewCell* TeacherDormitoryScreenTheSignRangeDetailViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                                              const NSIndexPath& indexPath)
{
    // The state's level picks the cell type. A row without a state falls through to the academy
    // cell, with an empty name and both marks off.
    const StatePtr state = stateOfRow(indexPath.row);
    if (state && state->level == kRangeChild) {
        auto* cell = tableView->dequeueReusableCell<LeaderChooseClassChildTableViewCell>(
            LeaderChooseClassChildTableViewCell::kIdentifier, indexPath);
        cell->classNameL()->setText(rowName(indexPath.row));
        // Cells are reused, so the text, mark and delegate are set on every pass; otherwise a cell
        // could show what its previous row left.
        cell->setChosen(state->isChoose == kRangeGet);
        cell->delegate = this;
        return cell;
    }
    auto* cell = tableView->dequeueReusableCell<LeaderChooseClassTableViewCell>(LeaderChooseClassTableViewCell::kIdentifier,
                                                                                indexPath);
    cell->academyNameL()->setText(rowName(indexPath.row));
    // Open and chosen are independent marks: a closed academy can be chosen, and an open one need
    // not be.
    cell->setOpen(state && state->isOpen == kRangeYes);
    cell->setChosen(state && state->isChoose == kRangeGet);
    cell->delegate = this;
    return cell;
}

void TeacherDormitoryScreenTheSignRangeDetailViewController::didSelectRowAtIndexPath(UITableView* tableView,
                                                                                     const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    tapRow(indexPath.row);
}

#include "moc_TeacherDormitoryScreenTheSignRangeDetailViewController.cpp"
