/*
 * Shows one student's lessons as a table, lets several be picked in edit mode, and sends one
 * sign-state change for the picks. The base class owns the table, the edit button, the state bar
 * and the loading flow, while the derived screens supply the request, the button set, the cell
 * kind and the header or footer text. Each server record type is converted to the common Lesson
 * row before it reaches the base, so drawing and batch changes work on one list. A successful
 * change runs the same load again, which replaces that list and redraws the table.
 */
#include "coursesign/reports/CourseSignLessonListControllers.h"
#include "sign/SignStateBatch.h"

#include "coursesign/reports/CourseSignStdLessonDetailCell.h"
#include "coursesign/reports/SignInSearchByLeadServiceTool.h"
#include "coursesign/reports/SignInSearchByTutorPersonTool.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "sign/SignTexts.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

CourseSignLessonListController::CourseSignLessonListController(QObject* parent) : BaseTableViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

// Reads headerText(), m_compactRows and m_buttons once, so a screen must have them set before its
// view loads. The load comes last because its callbacks write to the footer label and the table
// built here.
void CourseSignLessonListController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    m_editItem = new UIBarButtonItem(QStringLiteral("编辑"), [this] { showToolBar(); });
    navigationItem()->setRightBarButtonItem(m_editItem);

    const QString header = headerText();
    if (!header.isEmpty()) {
        auto* band = new QWidget;
        band->setObjectName(QStringLiteral("lessonHeader"));
        ViewUtil::setBackgroundColor(band, Qt::white);
        band->resize(view()->width(), 36);
        auto* label = new UILabel(header, band);
        label->setFont(Palette::font(Palette::kFontBody));
        label->setTextColor(Palette::textDark());
        const QSize s = label->sizeHint();
        // The width is capped to leave 18 points on both sides: in a view 320 wide the label gets
        // at most 284. A text 20 high sits at y = (36 - 20) / 2 = 8.
        label->setGeometry(18, (36 - s.height()) / 2, std::min(s.width(), view()->width() - 36), s.height());
        tableView()->setTableHeaderView(band);
    }

    // A blank 90 points under the last row, room above the state bar.
    auto* footer = new QWidget;
    footer->resize(view()->width(), 90);
    m_footerLabel = new UILabel(QString(), footer);
    m_footerLabel->setObjectName(QStringLiteral("footerLabel"));
    m_footerLabel->setFont(Palette::font(Palette::kFontDetail));
    m_footerLabel->setTextColor(Palette::textLight());
    m_footerLabel->setTextAlignment(Qt::AlignCenter);
    m_footerLabel->setGeometry(0, 8, view()->width(), 20);
    tableView()->setTableFooterView(footer);

    // Without this the table could not hold several picks at once, and a batch change is built
    // from exactly those picks.
    tableView()->setAllowsMultipleSelectionDuringEditing(true);
    tableView()->setTintColor(Palette::theme());
    // Both cell classes register under the same identifier, so cellForRowAtIndexPath must branch
    // on the same flag; changing m_compactRows after this point would dequeue the wrong type.
    if (m_compactRows) tableView()->registerClass<CourseSignLessonDetailCell>(QStringLiteral("Cell"));
    else tableView()->registerClass<CourseSignStdLessonDetailCell>(QStringLiteral("Cell"));

    m_toolView = new SignStateToolBar(m_buttons, view());
    m_toolView->onState = [this](qint64 code) { batchChange(code); };
    m_toolView->setList(tableView());

    initViews();
}

// Also answers false while there is no table yet.
bool CourseSignLessonListController::isEditing() const { return tableView() && tableView()->isEditing(); }

// Empty outside edit mode, whatever the table has selected. Inside it, the rows keep the order in
// which the table reports them.
QList<int> CourseSignLessonListController::selectArrayIndex() const
{
    QList<int> rows;
    if (!isEditing()) return rows;
    for (const NSIndexPath& ip : tableView()->indexPathsForSelectedRows()) rows << ip.row;
    return rows;
}

// Serves both the first load and the reload after a saved change. Both failure handlers are
// prepared up front, and the choice between them is made only when a failure arrives.
void CourseSignLessonListController::initViews()
{
    const ScreenLoad load(*this, "课时列表");
    // Nothing to show: the toast, then back.
    const ScreenLoad::Failure leave = load.toastThenLeave();
    // A reload after a saved change: the rows stay, nothing picked, still editing.
    const ScreenLoad::Failure stay = load.toast([this] {
        for (const NSIndexPath& ip : tableView()->indexPathsForSelectedRows()) tableView()->deselectRowAtIndexPath(ip, false);
    });
    // The failure callback may run after the screen is gone. This pointer turns null then, so the
    // callback checks it before reading any member.
    QPointer<CourseSignLessonListController> self(this);
    const bool sent = loadLessons(
        load.done([this](const QList<Lesson>& lessons) {
            m_loadedOnce = true;
            m_lessonStatisticArray = lessons;
            // Asked again on every successful load, so a footer text changed in between is picked
            // up.
            m_footerLabel->setText(footerText());
            // A reload drops the picks; edit mode stays as it was.
            tableView()->reloadData();
        }),
        [self, leave, stay](qint64 code, const QString& message) {
            // The conditional picks a handler and then calls it: leave if no load has succeeded
            // yet or the flag is set, otherwise stay.
            if (self) (!self->m_loadedOnce || self->m_leaveOnFailedReload ? leave : stay)(code, message);
        });
    // No request went out, so no callback will take the overlay down; it has to be hidden here.
    if (!sent) {
        // Nothing to ask with: the empty list, and the screen stays.
        if (ProgressHUD* hud = load.overlay()) hud->hideAnimated(false);
        m_lessonStatisticArray.clear();
        tableView()->reloadData();
    }
}

void CourseSignLessonListController::showToolBar()
{
    // Takes the state before the toggle and inverts it; the title, the table and the bar all
    // follow this one value so they cannot disagree.
    const bool editing = !tableView()->isEditing();
    m_editItem->setTitle(editing ? QStringLiteral("完成") : QStringLiteral("编辑"));
    // Either way the table drops its picks: the selection starts empty.
    tableView()->setEditing(editing, true);
    m_toolView->setShown(editing, true);
}

// Without an acting user nothing is sent. The reload is handed over as the callback, so the rows
// on screen are not altered here.
void CourseSignLessonListController::batchChange(qint64 signStatus)
{
    if (!curUserId) return;
    QList<std::optional<qint64>> plans;
    for (int row : selectArrayIndex()) {
        // Rows outside the current list are skipped. A lesson without a plan id is still added, as
        // an empty optional, and the picking order is kept.
        if (row >= 0 && row < m_lessonStatisticArray.size()) plans << m_lessonStatisticArray.at(row).stdPlanId;
    }
    SignStateBatch::send(this, *curUserId, plans, signStatus, [this] { initViews(); });
}

int CourseSignLessonListController::numberOfRowsInSection(UITableView*, int) { return int(m_lessonStatisticArray.size()); }

QString CourseSignLessonListController::periodText(const Lesson& row) const
{
    return SignTexts::shortPeriod(row.beginTime, row.endTime);
}

namespace {
// A template because the two cell classes are filled through labels of the same names; a new cell
// kind needs all five of them.
template <class Cell>
void fillLessonCell(Cell* cell, const CourseSignLessonListController::Lesson& row, const QString& period)
{
    cell->locLabel->setText(QStringLiteral("上课地点：%1").arg(row.classroomName.value_or(QString())));
    cell->timeLabel->setText(QStringLiteral("上课时间：%1").arg(period));
    SignTexts::showIn(cell->beginTimeLabel, SignTexts::signTime(row.firstSignTime));
    SignTexts::showIn(cell->endTimeLabel, SignTexts::signTime(row.lastSignTime));
    // The server's state name, grey whatever the state.
    cell->statusLabel->setText(row.signStatusName.value_or(QString()));
    cell->statusLabel->setTextColor(Palette::textLight());
}
} // namespace

UITableViewCell* CourseSignLessonListController::cellForRowAtIndexPath(UITableView* tableView,
                                                                      const NSIndexPath& indexPath)
{
    // A row outside the list still gets a cell back, only without being filled.
    const bool inRange = indexPath.row >= 0 && indexPath.row < m_lessonStatisticArray.size();
    if (m_compactRows) {
        auto* cell = tableView->dequeueReusableCell<CourseSignLessonDetailCell>(QStringLiteral("Cell"), indexPath);
        if (inRange) fillLessonCell(cell, m_lessonStatisticArray.at(indexPath.row), periodText(m_lessonStatisticArray.at(indexPath.row)));
        cell->layoutSubviews();
        return cell;
    }
    auto* cell = tableView->dequeueReusableCell<CourseSignStdLessonDetailCell>(QStringLiteral("Cell"), indexPath);
    if (inRange) {
        const Lesson& row = m_lessonStatisticArray.at(indexPath.row);
        cell->lessonNameLabel->setText(row.courseName.value_or(QString()));
        cell->tchNameLabel->setText(QStringLiteral("授课教师：%1").arg(row.tchName.value_or(QString())));
        fillLessonCell(cell, row, periodText(row));
    }
    cell->layoutSubviews();
    return cell;
}

void CourseSignLessonListController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    // Outside editing a lesson opens nothing; in editing the table keeps the picks in order.
    if (!tableView->isEditing()) tableView->deselectRowAtIndexPath(indexPath, false);
}

// ---- the four screens ----

AllCourseTodayStatisticController::AllCourseTodayStatisticController(QObject* parent)
    : CourseSignLessonListController(parent)
{
}

// Returns the tool's own answer on whether the request was sent, which initViews relies on. A
// reply without a list counts as a success with no rows, not as a failure.
bool AllCourseTodayStatisticController::loadLessons(Loaded loaded, Failed failed)
{
    // The leaders' today lessons are the counselor's call.
    return SignInSearchByTutorPersonTool::tutorTodayClassSignGetStdSignDetailWithstdId(
        stdId, 9,
        [loaded](const CounselorClassStuList& list) {
            loaded(lessonsOf(list.stdSignDetailList.value_or(QList<CounselorClassStuDetail>())));
        },
        failed);
}

CourseHisStatisticController::CourseHisStatisticController(QObject* parent) : CourseSignLessonListController(parent) {}

bool CourseHisStatisticController::loadLessons(Loaded loaded, Failed failed)
{
    // The student goes first here, then term and course, unlike the counselor's history call
    // below. The ids share one type, so a swap is easy to miss.
    return SignInSearchByLeadServiceTool::leadHisSignGetStdSignDetailWithStdId(
        stdId, 9, curTermId, courseId, beginTime, endTime,
        [loaded](const SignDetailList& list) { loaded(lessonsOf(list.stdSignDetailList.value_or(QList<SignDetail>()))); },
        failed);
}

CounselorTodayStdStatisticController::CounselorTodayStdStatisticController(QObject* parent)
    : CourseSignLessonListController(parent)
{
    // Set in the constructor because the state bar takes its buttons when the view loads.
    m_buttons = SignStateToolBar::leaveOnlyButtons();
}

// Same request as the leaders' today screen; the two differ in the buttons offered.
bool CounselorTodayStdStatisticController::loadLessons(Loaded loaded, Failed failed)
{
    return SignInSearchByTutorPersonTool::tutorTodayClassSignGetStdSignDetailWithstdId(
        stdId, 9,
        [loaded](const CounselorClassStuList& list) {
            loaded(lessonsOf(list.stdSignDetailList.value_or(QList<CounselorClassStuDetail>())));
        },
        failed);
}

CounselorHisCourseSignLessonController::CounselorHisCourseSignLessonController(QObject* parent)
    : CourseSignLessonListController(parent)
{
    m_buttons = SignStateToolBar::leaveOnlyButtons();
    // Switches the registered cell, the dequeued cell and the row height together. Compact rows
    // get no course or teacher text, and the teacher is shown in the header instead.
    m_compactRows = true;
}

// Never empty because of the fixed prefix, so this screen always gets its header band. tchName
// must be set before the view loads, as the text is not asked for again.
QString CounselorHisCourseSignLessonController::headerText() const { return QStringLiteral("授课教师：%1").arg(tchName); }

bool CounselorHisCourseSignLessonController::loadLessons(Loaded loaded, Failed failed)
{
    // The order here is term, course, student.
    return SignInSearchByTutorPersonTool::tutorHistoryClassSignGetStdSignDetailWithTermId(
        curTermId, courseId, stdId, 9,
        [loaded](const CounselorHisCourseTimesList& list) {
            loaded(lessonsOf(list.stdSignDetailList.value_or(QList<CounselorHisCourseTimesDetail>())));
        },
        failed);
}

#include "moc_CourseSignLessonListControllers.cpp"
