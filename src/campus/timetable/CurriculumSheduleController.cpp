/*
 * Shows a term's lessons as a weekly grid, with a chooser of weeks that drops down from the
 * navigation bar's title. viewDidLoad builds the empty grid and requests the lessons; initGrid
 * turns the answer into m_courseMatrix, finds the current week and draws it through changeToWeek.
 * A chosen row draws its week from that matrix without a new request. Weeks count from 1 in
 * m_curWeekNo and changeToWeek, while m_selectedIndex and the chooser's rows count from 0. A
 * tapped cell opens the lesson stored in it.
 */
#include "campus/timetable/CurriculumSheduleController.h"

#include "campus/CampusResources.h"
#include "campus/net/OtherHttpTool.h"
#include "campus/timetable/CenterTextCell.h"
#include "campus/timetable/SchoolScheduleTheCourseDetailTableViewController.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/ViewsWithObj.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "session/service/WholeUserInfoService.h"

#include <QFontMetrics>
#include <QPalette>
#include <QRandomGenerator>

namespace TimetableMetrics {
constexpr int kPeriodColumn = 16;       // the width of the period labels' column
constexpr double kHeaderHeight = 23.5;
constexpr int kGridTop = 24;
constexpr int kBarAndHeaders = 88;      // the navigation bar (64) and the header row (24)
constexpr double kGap = 0.5;            // lets the background show as grid lines
constexpr int kPeriods = 10;
constexpr double kFontLabel = 13;
constexpr double kFontLesson = 11;
constexpr int kChooserRowHeight = 44;
// UIKit's grouped tables take a height of zero as a wish for the default band, so a tiny positive
// height stands in for none.
constexpr double kNoBand = 0.00001;
constexpr int kChooserAnimationMs = 150;
} // namespace TimetableMetrics

namespace {
// The order is that of the grid's columns: buildLayout reads the texts by column index.
const QStringList kTimetableWeekdayTexts{QStringLiteral("周一"), QStringLiteral("周二"), QStringLiteral("周三"),
                                QStringLiteral("周四"), QStringLiteral("周五"), QStringLiteral("周六"),
                                QStringLiteral("周日")};
// The current week's row while another is selected.
QColor timetableCurrentWeekRowColor() { return Palette::flatColours().at(1); }
// The week counts from 1; a caller that holds a row index has to add 1 first.
QString timetableWeekTitle(qint64 week) { return QStringLiteral("第%1周").arg(week); }
} // namespace

const QList<QColor>& CurriculumSheduleController::flatColorArray()
{
    return Palette::flatColours();
}

CurriculumSheduleController::CurriculumSheduleController(QObject* parent) : BaseViewController(parent) {}

CurriculumSheduleController::~CurriculumSheduleController() = default;

// Gives nullptr for a position outside the grid. QList::value() returns a null pointer for a bad
// row, -1 included, and colourLessons relies on this when it asks for neighbours beyond the edge.
LabelWithObj* CurriculumSheduleController::courseCell(int column, int row) const
{
    if (column < 0 || column >= m_courseCellArray.size()) return nullptr;
    return m_courseCellArray.at(column).value(row);
}

void CurriculumSheduleController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    CampusResources::ensureLoaded();
    if (auto* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
    navigationItem()->setTitle(QString());
    QPointer<CurriculumSheduleController> self(this);
    navigationItem()->setLeftBarButtonItem(ViewUtil::getBackItemWithTitle(QStringLiteral("返回"), this, [self] {
        if (self) self->goBack();
    }));
    // The cells, the title and the chooser have to exist before the request goes out, since
    // initGrid fills them.
    buildLayout();

    // No week is selected until the lessons have arrived; didStopAnimation skips the selection
    // while this is negative.
    m_selectedIndex = -1;
    m_isSelectWeeekTableViewShowing = false;
    m_isAllCourseFinished = false;
    m_todayOutsideTerm = false;

    const ScreenLoad load(*this, "课程表");
    const auto& session = WholeUserInfoService::getInstance();
    const auto user = session.curUserInfo();
    // A missing user id goes out as 0, and so does a missing term below.
    const qint64 userId = user ? user->userId.value_or(0) : 0;
    const qint64 termId = session.curTerm() ? session.curTerm()->termId : 0;
    // The overlay stays until the grid has been built, in the next turn.
    const auto show = load.done([this](const QList<CourseBO>& lessons) { initGrid(lessons); });
    OtherHttpTool::getCurriculumSchedule(
        userId, termId,
        [show](const GetStdTermCourse& result) {
            // An answer without a list counts as an empty one, which leads initGrid to its "no
            // courses" alert.
            Dispatch::mainAsync([show, lessons = result.stdCourseList.value_or(QList<CourseBO>())] { show(lessons); });
        },
        load.toastThenLeave([this] { removeCenterItemView(); }));
}

// Sizes come from the screen constants, not from view(), so the grid is laid out once; later
// layout passes adjust only the chooser.
void CurriculumSheduleController::buildLayout()
{
    using namespace TimetableMetrics;
    QWidget* root = view();
    ViewUtil::setBackgroundColor(root, Palette::background());

    const double W = UIMetrics::kScreenWidth;
    const double H = UIMetrics::kScreenHeight;
    // On a 375 by 667 screen with seven weekdays, w is (375 - 16) / 7 = 51.29 and s is (667 - 88)
    // / 10 = 57.9.
    const double w = (W - kPeriodColumn) / CurriculumWeeks::kWeekdays;
    const double s = (H - kBarAndHeaders) / kPeriods;
    // Rounds the edges instead of the sizes, so neighbours that share a fractional edge meet
    // without a gap or an overlap. With w = 51.29 the first header runs from 16 to 67 and the
    // second from 67 to 119: widths of 51 and 52.
    auto rect = [](double x, double y, double width, double height) {
        return QRect(qRound(x), qRound(y), qRound(x + width) - qRound(x), qRound(y + height) - qRound(y));
    };

    auto* headerRow = ViewUtil::panel(root, Palette::panel());
    headerRow->setGeometry(rect(0, 0, W, kHeaderHeight));
    for (int i = 0; i < CurriculumWeeks::kWeekdays; ++i) {
        auto* label = new UILabel(headerRow);
        label->setText(kTimetableWeekdayTexts.at(i));
        label->setTextAlignment(Qt::AlignCenter);
        label->setFont(Palette::font(kFontLabel));
        label->setTextColor(Palette::textDark());
        label->setBackgroundColor(Palette::panel());
        label->setGeometry(rect(kPeriodColumn + i * w, 0, w, kHeaderHeight));
        m_weekdayLabelArray.append(label);
    }

    auto* periodColumn = new QWidget(root);
    periodColumn->setGeometry(rect(0, kGridTop, kPeriodColumn, H - kBarAndHeaders));
    for (int k = 0; k < kPeriods; ++k) {
        auto* label = new UILabel(periodColumn);
        label->setText(QString::number(k + 1));
        label->setTextAlignment(Qt::AlignCenter);
        // "10" in a 15.5-point column: a font whose digits are wider than the phone's gets smaller.
        double size = kFontLabel;
        QFont font = Palette::font(size);
        // Stops at size 8 even if the text is still too wide, so the loop ends with any font,
        // after at most ten steps down from 13.
        while (size > 8 && QFontMetrics(font).horizontalAdvance(label->text()) > kPeriodColumn - 1) {
            size -= 0.5;
            font = Palette::font(size);
        }
        label->setFont(font);
        label->setTextColor(Palette::textDark());
        label->setBackgroundColor(Palette::panel());
        label->setGeometry(rect(0, k * s, kPeriodColumn - kGap, s - kGap));
    }

    QPointer<CurriculumSheduleController> self(this);
    for (int i = 0; i < CurriculumWeeks::kWeekdays; ++i) {
        QList<LabelWithObj*> column;
        for (int j = 0; j < CurriculumWeeks::kPeriodPairs; ++j) {
            auto* cell = new LabelWithObj(root);
            // Row j covers the periods 2j + 1 and 2j + 2. With s = 57.9, row 1 starts at 24 +
            // 115.8 = 139.8, rounded to 140.
            cell->setGeometry(rect(kPeriodColumn + i * w, kGridTop + 2 * j * s, w - kGap, 2 * s - kGap));
            cell->setBackgroundColor(Palette::panel());
            // The same colour as an empty cell's background: the text becomes readable only on the
            // colour that colourLessons puts under it.
            cell->setTextColor(Palette::panel());
            cell->setFont(Palette::font(kFontLesson));
            cell->setTextAlignment(Qt::AlignCenter);
            // Zero means no limit on the number of lines, as in UIKit, so a long course name can
            // wrap.
            cell->setNumberOfLines(0);
            UITapGestureRecognizer::addTo(cell, [self](QWidget* tapped) {
                if (self) self->tapGridCell(tapped);
            });
            column.append(cell);
        }
        m_courseCellArray.append(column);
    }

    // The holder of the week's title in the navigation bar.
    auto* holder = new BarTitleArrow([self] {
        if (self) self->toggleShowSelectWeekTableView();
    });
    holder->setFixedSize(BarTitleArrow::kWidth, BarTitleArrow::kHeight);
    m_centerItemView = holder;
    navigationItem()->setTitleView(holder);

    m_selectWeekTableView = new UITableView(UITableViewStyle::Grouped, root);
    m_selectWeekTableView->setBackgroundColor(Palette::background());
    m_selectWeekTableView->setShowsVerticalScrollIndicator(false);
    m_selectWeekTableView->setDataSource(this);
    m_selectWeekTableView->setDelegate(this);
    m_selectWeekTableView->setSectionHeaderHeight(kNoBand);
    m_selectWeekTableView->setSectionFooterHeight(kNoBand);
    m_selectWeekTableView->registerClass<CenterTextCell>(CenterTextCell::kReuseIdentifier);
    // Closed is a height of 0; showSelectWeekTableView animates the height from here.
    m_selectWeekTableView->setGeometry(0, 0, root->width(), 0);
    m_selectWeekTableView->raise();
}

UIButton* CurriculumSheduleController::titleButton() const
{
    return m_centerItemView ? m_centerItemView->titleButton() : nullptr;
}

void CurriculumSheduleController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (!m_selectWeekTableView) return;
    // Follows the flag and not the present height, so a layout pass puts the chooser into its
    // fully open or fully closed place.
    m_selectWeekTableView->setGeometry(0, 0, view()->width(),
                                       m_isSelectWeeekTableViewShowing ? view()->height() : 0);
}

void CurriculumSheduleController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (m_centerItemView) m_centerItemView->show();
}

void CurriculumSheduleController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // The title belongs to this screen alone, so it is hidden while the screen is away and shown
    // again in viewWillAppear.
    if (m_centerItemView) m_centerItemView->hide();
}

void CurriculumSheduleController::removeCenterItemView()
{
    // Several paths lead here (a failed load, an empty timetable, going back), so a second call
    // has to do nothing.
    if (!m_centerItemView) return;
    // Only a holder that is no longer the item's title view is deleted here, and deleteLater waits
    // until control is back in the event loop.
    if (navigationItem()->titleView() == m_centerItemView) navigationItem()->setTitleView(nullptr);
    else m_centerItemView->deleteLater();
    // Later callers test this pointer: titleButton() then returns null and changeToWeek leaves the
    // title out.
    m_centerItemView = nullptr;
}

void CurriculumSheduleController::goBack()
{
    removeCenterItemView();
    popIfOnTop();
}

void CurriculumSheduleController::initGrid(const QList<CourseBO>& lessons)
{
    // Indexed by week, then by weekday, each day holding its list of lessons; changeToWeek reads
    // it in that order.
    m_courseMatrix = CurriculumWeeks::buildMatrix(lessons);
    if (m_courseMatrix.isEmpty()) {
        // Nothing to show (no lesson, or none that fits the grid).
        removeCenterItemView();
        AlertUtil::alert(CurriculumTexts::kNoCourses, this);
        return;
    }
    initCurWeekNo(CurriculumWeeks::referenceLesson(lessons));
    // Has to be set before the next two calls, which depend on it: the rows take their colours
    // from it and the bar its title. Current week 5 gives index 4, and the title adds the 1 back.
    m_selectedIndex = m_curWeekNo - 1;
    m_selectWeekTableView->reloadData();
    changeToWeek(m_curWeekNo);
}

void CurriculumSheduleController::initCurWeekNo(const CourseBO* reference)
{
    // One reading of the clock serves both the week and the weekday, so they cannot fall on two
    // different days around midnight.
    const QDateTime now = AppClock::now();
    const auto current = CurriculumWeeks::currentWeek(now, reference, weekCount());
    // The number is used outside the term too, as the week shown first; m_todayOutsideTerm then
    // keeps the chooser from marking that row as current.
    m_curWeekNo = current.weekNo;
    m_curWeekday = CurriculumWeeks::calendarWeekday(now.date());
    m_isAllCourseFinished = current.note == CurriculumWeeks::CurrentWeek::Note::Finished;
    m_todayOutsideTerm = current.note != CurriculumWeeks::CurrentWeek::Note::None;
    // A finished term sets both flags, so it has to be tested first; otherwise it would get the
    // "not started" alert.
    if (m_isAllCourseFinished) AlertUtil::alert(CurriculumTexts::kFinished, this);
    else if (m_todayOutsideTerm) AlertUtil::alert(CurriculumTexts::kNotStarted, this);
}

void CurriculumSheduleController::changeToWeek(qint64 week)
{
    // Protects the matrix access below. A week outside the range leaves the grid as it is.
    if (week < 1 || week > weekCount()) return;
    // All headers are reset first, or today's mark would stay on when leaving the current week.
    for (UILabel* label : m_weekdayLabelArray) label->setTextColor(Palette::textDark());
    if (week == m_curWeekNo) {
        const int today = CurriculumWeeks::headerIndexOfCalendarWeekday(m_curWeekday);
        if (UILabel* label = m_weekdayLabelArray.value(today)) label->setTextColor(Palette::theme());
    }
    for (const auto& column : m_courseCellArray) {
        for (LabelWithObj* cell : column) {
            // The cells are reused for every week. An invalid extra is what marks a cell as empty,
            // for tapGridCell as well as for colourLessons.
            cell->setExtra(QVariant());
            cell->setText(QString());
            cell->setBackgroundColor(Palette::panel());
        }
    }
    const auto& days = m_courseMatrix.at(week - 1);
    for (int i = 0; i < days.size(); ++i) {
        for (const CourseBO& lesson : days.at(i)) {
            // dayNumId counts from 1: a 3 goes to row 2. A missing one gives 0 - 1 = -1, for which
            // there is no cell, so that lesson is skipped.
            LabelWithObj* cell = courseCell(i, int(lesson.dayNumId.value_or(0) - 1));
            if (!cell) continue;
            // If two lessons fall on one cell, the later one in the list replaces the earlier,
            // both in the text and for the tap.
            cell->setExtra(QVariant::fromValue(lesson));
            cell->setText(QStringLiteral("%1 %2").arg(lesson.courseName.value_or(QString()),
                                                      lesson.classroomName.value_or(QString())));
        }
    }
    // Comes after the filling, because it tells lessons from empty cells by their extra.
    colourLessons();
    navigationItem()->setTitle(QString());
    // Built from m_selectedIndex and not from the week passed in, so callers have to set the index
    // before calling.
    if (m_centerItemView) m_centerItemView->setTitle(timetableWeekTitle(m_selectedIndex + 1));
}

void CurriculumSheduleController::colourLessons()
{
    // Each lesson draws its colour at random, anew at every showing of a week, among the colours
    // no block touching it already wears: two lessons in a row of one day (or side by side on
    // two days) in one colour would read as one block. Nine colours against at most two
    // neighbours coloured before it leave seven to draw from.
    const QList<QColor>& colors = flatColorArray();
    const auto lessonAt = [this](int column, int row) -> LabelWithObj* {
        LabelWithObj* cell = courseCell(column, row);
        return cell && cell->extra().isValid() ? cell : nullptr;
    };
    for (int i = 0; i < m_courseCellArray.size(); ++i) {
        for (int j = 0; j < m_courseCellArray.at(i).size(); ++j) {
            LabelWithObj* cell = lessonAt(i, j);
            if (!cell) continue;
            QList<QColor> free = colors;
            // The scan goes down each column and then on to the next, so only the cells above and
            // to the left are coloured yet. The ones below and to the right will look back at this
            // cell in their turn.
            for (LabelWithObj* touching : {lessonAt(i, j - 1), lessonAt(i - 1, j)}) {
                if (touching) free.removeAll(touching->palette().color(QPalette::Window));
            }
            // bounded(n) gives 0 to n - 1, each a valid index into the colours left over.
            cell->setBackgroundColor(free.at(QRandomGenerator::global()->bounded(int(free.size()))));
        }
    }
}

void CurriculumSheduleController::toggleShowSelectWeekTableView()
{
    showSelectWeekTableView(!m_isSelectWeeekTableViewShowing);
}

void CurriculumSheduleController::showSelectWeekTableView(bool show)
{
    using namespace TimetableMetrics;
    // Set before the animation starts, so a tap on the title while it runs already asks for the
    // opposite direction.
    m_isSelectWeeekTableViewShowing = show;
    // Starts from where the chooser stands now, so reversing halfway does not make it jump.
    const QRect from = m_selectWeekTableView->geometry();
    const QRect to(0, 0, view()->width(), show ? view()->height() : 0);
    m_selectWeekTableView->raise();
    QPointer<CurriculumSheduleController> self(this);
    UIAnimation::animate(m_selectWeekTableView, "geometry", from, to, kChooserAnimationMs, [self, show] {
        if (self && show) self->didStopAnimation();
    });
}

void CurriculumSheduleController::didStopAnimation()
{
    // The chooser may have been told to close again while the opening animation was running.
    if (!m_isSelectWeeekTableViewShowing) return;
    // Before the lessons have arrived the index is -1 and there is no row to select.
    if (m_selectedIndex < 0 || m_selectedIndex >= weekCount()) return;
    const NSIndexPath path = NSIndexPath::indexPathForRow(int(m_selectedIndex), 0);
    m_selectWeekTableView->selectRowAtIndexPath(path, false, UITableViewScrollPosition::Middle);
}

void CurriculumSheduleController::tapGridCell(QWidget* view)
{
    // The cast holds because buildLayout adds this recognizer to LabelWithObj cells only.
    auto* cell = static_cast<LabelWithObj*>(view);
    const QVariant extra = cell->extra();
    // An empty cell has no lesson to open.
    if (!extra.isValid()) return;
    didSelectCourse(extra.value<CourseBO>());
}

void CurriculumSheduleController::didSelectCourse(const CourseBO& course)
{
    // Asked before the detail screen is created, so none is made that could not be shown.
    if (!canShowViewController()) return;
    setHidesBottomBarWhenPushed(true);
    auto* detail = new SchoolScheduleTheCourseDetailTableViewController();
    detail->setCourseBO(course);
    detail->setTitle(QStringLiteral("课程详情"));
    showViewController(detail, true);
}

QString CurriculumSheduleController::rowText(int row) const
{
    // Row 4 is week 5.
    const qint64 week = row + 1;
    if (!m_todayOutsideTerm && week == m_curWeekNo) return timetableWeekTitle(week) + QStringLiteral("(当前周)");
    return timetableWeekTitle(week);
}

QColor CurriculumSheduleController::rowColor(int row) const
{
    // Tested first, so the current week wears the theme colour while it is selected and its own
    // colour only while another week is.
    if (row == m_selectedIndex) return Palette::theme();
    if (!m_todayOutsideTerm && row + 1 == m_curWeekNo) return timetableCurrentWeekRowColor();
    return Palette::textDark();
}

int CurriculumSheduleController::numberOfRowsInSection(UITableView*, int)
{
    return weekCount();
}

UITableViewCell* CurriculumSheduleController::cellForRowAtIndexPath(UITableView* tableView,
                                                                    const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<CenterTextCell>(CenterTextCell::kReuseIdentifier, indexPath);
    cell->contentLabel()->setText(rowText(indexPath.row));
    cell->contentLabel()->setTextColor(rowColor(indexPath.row));
    return cell;
}

double CurriculumSheduleController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return TimetableMetrics::kChooserRowHeight;
}

double CurriculumSheduleController::heightForHeaderInSection(UITableView*, int)
{
    return TimetableMetrics::kNoBand;
}

double CurriculumSheduleController::heightForFooterInSection(UITableView*, int)
{
    return TimetableMetrics::kNoBand;
}

void CurriculumSheduleController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= weekCount()) return;
    // Set before changeToWeek, which takes the bar's title from it; the reload at the end then
    // recolours the old and the new row.
    m_selectedIndex = indexPath.row;
    changeToWeek(indexPath.row + 1);
    showSelectWeekTableView(false);
    tableView->reloadData();
}

#include "moc_CurriculumSheduleController.cpp"
