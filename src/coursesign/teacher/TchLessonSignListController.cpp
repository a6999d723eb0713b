/*
 * Shows one lesson's students grouped by sign state and changes the state of the ticked ones in a
 * batch. A subclass's loadRecords sends the request and ends in received, which sorts the rows
 * into m_groups and refreshes the table; the table callbacks and the selection then read from
 * those groups. The edit button switches the table's editing and the tool bar together, and a
 * state button sends the ticked students' plan ids. A successful change runs the same load again,
 * so the screen shows states as the server reports them, not as the button set them.
 */
#include "coursesign/teacher/TchLessonSignListController.h"
#include "sign/SignStateBatch.h"

#include "coursesign/teacher/SignStateToolBar.h"
#include "coursesign/teacher/TchSignCells.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLoad.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"
#include "sign/SignTexts.h"

#include <QJsonArray>
#include <QJsonObject>

TchLessonSignListController::TchLessonSignListController(QObject* parent) : BaseViewController(parent) {}

// The state code is itself the group index: 3 gives group 3, a missing state gives 0, and 5 or -1
// gives nullopt, which sortStatistic leaves out.
std::optional<int> TchLessonSignListController::groupOf(const std::optional<qint64>& signStatus)
{
    const qint64 code = signStatus.value_or(0);
    if (code < 0 || code > 4) return std::nullopt;
    return int(code);
}

QString TchLessonSignListController::groupTitle(int group, qsizetype size)
{
    // Indexed by group, so the order must match the codes groupOf returns, and callers must pass a
    // group from 0 to 4. Group 2 with size 3 reads "迟到：3".
    static const char* const titles[kGroupCount] = {"未签到：%1", "已签到：%1", "迟到：%1", "早退：%1", "请假：%1"};
    return QString::fromUtf8(titles[group]).arg(size);
}

QColor TchLessonSignListController::groupColour(int group)
{
    if (group == 0) return Palette::alarm();
    if (group == 1) return Palette::theme();
    return Palette::textLight();
}

void TchLessonSignListController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // batchChange sends this as the acting user's id; it stays 0 when there is no current user.
    if (const auto user = WholeUserInfoService::getInstance().curUserInfo()) m_curUserId = user->userId.value_or(0);

    m_editItem = new UIBarButtonItem(QStringLiteral("编辑"), [this] { showToolBar(); });
    navigationItem()->setRightBarButtonItem(m_editItem);

    m_tableView = new UIExpandableTableView(UITableViewStyle::Plain, view());
    m_tableView->setTintColor(Palette::theme());
    m_tableView->setAllowsMultipleSelectionDuringEditing(true);
    // An empty footer, which gives the list 90 points of blank space after its last row.
    auto* footer = new QWidget;
    footer->resize(view()->width(), 90);
    m_tableView->setTableFooterView(footer);
    m_tableView->setExpandableDelegate(this);
    m_tableView->setGeometry(view()->rect());
    m_tableView->show();

    // Created after the table, because a newer sibling widget lies on top in Qt; the other way
    // round the table, which fills the view, would cover the bar.
    m_toolView = new SignStateToolBar(SignStateToolBar::lessonListButtons(), view());
    m_toolView->onState = [this](qint64 code) { batchChange(code); };
    m_toolView->setList(m_tableView);

    // Comes last because the reply goes through received, which uses m_tableView without a null
    // check.
    initViews();
}

void TchLessonSignListController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (m_tableView) m_tableView->setGeometry(view()->rect());
}

bool TchLessonSignListController::isEditing() const { return m_tableView && m_tableView->isEditing(); }

QList<TchLessonSignRow> TchLessonSignListController::selectedStatisticArray() const
{
    QList<TchLessonSignRow> out;
    if (!m_tableView) return out;
    // Each path holds a group and a place within it, looked up in the present m_groups: group 1,
    // sub-row 2 is the third signed-in student. Paths that match no record are skipped, and the
    // order of the paths is kept.
    for (const UIExpandableSubRowPath& p : m_tableView->indexPathsForSelectedSubRows()) {
        if (p.row.row < 0 || p.row.row >= kGroupCount) continue;
        const QList<TchLessonSignRow>& group = m_groups.at(size_t(p.row.row));
        if (p.subRow >= 0 && p.subRow < group.size()) out << group.at(p.subRow);
    }
    return out;
}

void TchLessonSignListController::initViews() { loadRecords(ScreenLoad(*this, "签到名单")); }

void TchLessonSignListController::received(const QList<TchLessonSignRow>& rows)
{
    // Counts the records before sorting, so a lesson whose records all have states outside 0-4
    // still shows the five groups, each with size 0. The groups must be filled before the refresh,
    // which reads their sizes.
    m_hasRecords = !rows.isEmpty();
    sortStatistic(rows);
    // Every group closed and nothing ticked.
    m_tableView->refreshData();
}

void TchLessonSignListController::sortStatistic(const QList<TchLessonSignRow>& rows)
{
    // Without the clearing, each reload would add the students a second time. Appending keeps the
    // reply's order within a group.
    for (QList<TchLessonSignRow>& g : m_groups) g.clear();
    for (const TchLessonSignRow& row : rows) {
        if (const std::optional<int> group = groupOf(row.signStatus)) m_groups[size_t(*group)] << row;
    }
}

void TchLessonSignListController::showToolBar()
{
    // The table's own editing flag is the only record of the mode; title, table and bar are all
    // set from its opposite.
    const bool editing = !m_tableView->isEditing();
    m_editItem->setTitle(editing ? QStringLiteral("完成") : QStringLiteral("编辑"));
    // Leaving or entering editing clears the table's ticks, and with them the selection.
    m_tableView->setEditing(editing, true);
    m_toolView->setShown(editing, true);
}

void TchLessonSignListController::batchChange(qint64 signStatus)
{
    QList<std::optional<qint64>> plans;
    // Rows without a plan id are passed on as absent rather than dropped here.
    for (const TchLessonSignRow& row : selectedStatisticArray()) plans << row.stdPlanId;
    // The reload runs only as the success callback; a failure leaves table and groups untouched,
    // and so the ticks too.
    SignStateBatch::send(this, m_curUserId, plans, signStatus, [this] { initViews(); });
}

int TchLessonSignListController::numberOfSectionsInTableView(UIExpandableTableView*) { return m_hasRecords ? 1 : 0; }

int TchLessonSignListController::numberOfSubRowsAtIndexPath(UIExpandableTableView*, const NSIndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= kGroupCount) return 0;
    return int(m_groups.at(size_t(indexPath.row)).size());
}

UITableViewCell* TchLessonSignListController::cellForRowAtIndexPath(UIExpandableTableView* tableView,
                                                                    const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<CourseSectionTypeSummaryCell>(QStringLiteral("Cell"), indexPath);
    if (indexPath.row >= 0 && indexPath.row < kGroupCount) {
        cell->typeSummaryLabel->setText(groupTitle(indexPath.row, m_groups.at(size_t(indexPath.row)).size()));
        cell->typeSummaryLabel->setTextColor(groupColour(indexPath.row));
    }
    cell->setExpandable(true);
    cell->layoutSubviews();
    return cell;
}

UITableViewCell* TchLessonSignListController::cellForSubRowAtIndexPath(UIExpandableTableView* tableView,
                                                                       const NSIndexPath& indexPath, int subRow)
{
    // The lookup gives null when no cell waits for reuse, so one is made here. The cast relies on
    // "SubCell" being used for this cell class alone.
    auto* cell = static_cast<TchCourseSignStdDetailCell*>(tableView->dequeueReusableCellWithIdentifier(QStringLiteral("SubCell")));
    if (!cell) cell = new TchCourseSignStdDetailCell(UITableViewCellStyle::Default, QStringLiteral("SubCell"));
    if (indexPath.row < 0 || indexPath.row >= kGroupCount) return cell;
    const QList<TchLessonSignRow>& group = m_groups.at(size_t(indexPath.row));
    if (subRow < 0 || subRow >= group.size()) return cell;
    const TchLessonSignRow& row = group.at(subRow);
    cell->stdNameLabel->setText(row.stdName.value_or(QString()));
    cell->statusLabel->setText(row.signStatusName.value_or(QString()));
    cell->locLabel->setText(QStringLiteral("授课地点：%1").arg(row.classroomName.value_or(QString())));
    cell->timeLabel->setText(QStringLiteral("授课时间：%1").arg(SignTexts::period(row.beginTime, row.endTime)));
    const QString signFormat = QStringLiteral("MM月dd日 HH时mm分");
    SignTexts::showIn(cell->beginTimeLabel, SignTexts::signTime(row.firstSignTime, signFormat));
    SignTexts::showIn(cell->endTimeLabel, SignTexts::signTime(row.lastSignTime, signFormat));
    cell->layoutSubviews();
    return cell;
}

void TchLessonSignListController::didSelectRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath)
{
    // Only a group that is now closed goes on to lose its ticks; an open one keeps them.
    if (tableView->isExpanded(indexPath)) return;
    // A closed group keeps no ticks: its students leave the selection with their rows.
    for (const UIExpandableSubRowPath& p : tableView->indexPathsForSelectedSubRows()) {
        // Compares the group part of the path, so closing group 2 unticks its own students while
        // those ticked in group 1 stay in the selection.
        if (p.row == indexPath) tableView->deselectSubRow(p);
    }
}

#include "moc_TchLessonSignListController.cpp"
