/*
 * Lets the user pick a date range and a place in the school tree, then opens the matching report.
 * Each table row has a picker at the same index in m_pickers, and the four tree rows store an
 * index where 0 means all and n means the nth item of the level above's choice. Confirming a
 * picker writes its value, resets the levels below and sets how many rows show. The query then
 * opens the report for the first level that has no choice, so these indexes and the row count must
 * change together.
 */
#include "coursesign/reports/CourseSignFilterController.h"

#include "coursesign/reports/LeaderCourseSignDrillControllers.h"
#include "coursesign/reports/LeaderCourseSignReportControllers.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

#include <QPointer>

namespace {
// Dates are held in the shown form, and are parsed back with this same pattern by openRow and
// query; the picker's joined titles must therefore match it exactly.
const QString kFilterShown = QStringLiteral("yyyy年MM月dd日");
const QString kFilterSent = QStringLiteral("yyyy-MM-dd");
template <class T> QList<T> filterList(const std::optional<QList<T>>& list) { return list.value_or(QList<T>()); }
template <class T> std::optional<T> filterAt(const QList<T>& list, int index)
{
    // Index 0 is the "all" title and yields no item, so index 1 is list.at(0). An index beyond the
    // list also yields nothing, which keeps a stale index from reading past the end.
    if (index < 1 || index > list.size()) return std::nullopt;
    return list.at(index - 1);
}
} // namespace

// ---- the row ----

CourseSignFilterCell::CourseSignFilterCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    promptLabel = new UILabel(contentView());
    promptLabel->setFont(Palette::font(Palette::kFontBody));
    promptLabel->setTextColor(Palette::textDark());
    contentLabel = new UILabel(contentView());
    contentLabel->setFont(Palette::font(Palette::kFontBody));
    contentLabel->setTextColor(Palette::textLight());
}

void CourseSignFilterCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // contentLabel is assigned last in the constructor, so once it is set both labels can be used.
    if (!contentLabel) return;
    const int h = promptLabel->fontMetrics().height();
    const int y = (height() - h) / 2;
    // The prompt runs from 18 to 100, leaving a gap of 4 before the content at 104. The content
    // stops 36 short of the right edge: a 375 wide cell gives it 235. The max calls keep a narrow
    // cell from producing a negative width.
    promptLabel->setGeometry(18, y, std::max(0, 104 - 18 - 4), h);
    contentLabel->setGeometry(104, y, std::max(0, width() - 36 - 104), h);
}

// ---- the filter ----

CourseSignFilterController::CourseSignFilterController(QObject* parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

int CourseSignFilterController::daysInMonth(int year, int month)
{
    // Months count from 1 here, while the wheel's rows count from 0, so callers add 1 first.
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 2: return year % 4 == 0 ? 29 : 28;   // the rule the leaders' screens always used
    default: return 30;
    }
}

void CourseSignFilterController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    schoolId = AppSessionValues::getInstance().schoolId();
    WholeUserInfoService& session = WholeUserInfoService::getInstance();
    if (const auto user = session.curUserInfo()) curUserId = user->userId;
    if (session.curTerm()) curTermId = session.curTerm()->termId;

    setTitle(QStringLiteral("筛选条件"));
    // The button and the tree callbacks may run after this controller is gone, so they hold a
    // guarded pointer and test it.
    QPointer<CourseSignFilterController> self(this);
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("查询"), [self] {
        if (self) self->query();
    }));
    navigationItem()->setBackBarButtonItem(new UIBarButtonItem(QStringLiteral("返回")));
    // Until the tree arrives only the two dates and the academy row show; the lower levels have
    // nothing to offer yet.
    m_showLineNum = 3;

    // The range starts as today on both ends. The year is cut from the first four characters,
    // "2024年03月05日" giving 2024, and stays fixed as the reference for the year wheel.
    beginTime = endTime = AppClock::now().date().toString(kFilterShown);
    m_curYear = beginTime.left(4).toInt();

    m_tableView = new UITableView(UITableViewStyle::Grouped, view());
    m_tableView->registerClass<CourseSignFilterCell>(QStringLiteral("Cell"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setGeometry(view()->rect());
    m_tableView->show();

    // One picker for each possible row, created in row order, since the position in m_pickers is
    // what ties a picker to its row. Hidden rows get theirs too.
    for (int i = 0; i < 6; ++i) {
        auto* picker = new KWZ_PickerViewController(this);
        picker->setDataSource(this);
        picker->setDelegate(this);
        picker->setModalPresentationStyle(UIModalPresentationStyle::OverFullScreen);
        m_pickers << picker;
    }

    CommonCacheService::getInstance().getSchoolTree(
        schoolId.value_or(0), curUserId.value_or(0),
        [self](const GetSchoolTreeResult& result) {
            // A reply without a tree is treated as an empty school, which leaves only "全部学院" to
            // choose.
            if (self) self->treeArrived(result.schoolTree.value_or(SchoolBO()));
        },
        [self](qint64, const QString&) {
            if (!self) return;
            AlertUtil::alert(QStringLiteral("获取学校结构失败，请稍后重试"), self, [self] {
                // Closes the filter, not a list opened over it meanwhile.
                if (self) self->popIfOnTop();
            });
        });
}

void CourseSignFilterController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (m_tableView) m_tableView->setGeometry(view()->rect());
}

void CourseSignFilterController::treeArrived(const SchoolBO& tree)
{
    m_schoolBO = tree;
    // Choices made before the tree arrived refer to other lists, so all four go back to "all"
    // before the fixed levels are worked out.
    m_academyIndex = m_gradeIndex = m_majorIndex = m_classIndex = 0;
    m_fixedDepth = 0;
    // The chain of single choices from the top of the tree fixes its levels.
    const QList<AcademyBO> as = filterList(tree.academyList);
    // A level with exactly one item is chosen for the user with index 1 and locked. The walk stops
    // at the first level with none or several, because what lies below depends on a choice still
    // open.
    if (as.size() == 1) {
        m_fixedDepth = 1;
        m_academyIndex = 1;
        const QList<GradeBO> gs = filterList(as.first().gradeList);
        if (gs.size() == 1) {
            m_fixedDepth = 2;
            m_gradeIndex = 1;
            const QList<MajorBO> ms = filterList(gs.first().majorList);
            if (ms.size() == 1) {
                m_fixedDepth = 3;
                m_majorIndex = 1;
                // A single class is the fourth fixed level, which makes the whole tree part
                // read-only.
                if (filterList(ms.first().classList).size() == 1) {
                    m_fixedDepth = 4;
                    m_classIndex = 1;
                }
            }
        }
    }
    // Shows the fixed levels and the first open one. With one academy and several grades the depth
    // is 1 and 4 rows show; a depth of 4 is capped at 3 because there are only 6 rows.
    m_showLineNum = 3 + std::min(m_fixedDepth, 3);
    m_tableView->reloadData();
}

QList<AcademyBO> CourseSignFilterController::academies() const
{
    // The lists below are derived on each call from the tree and the indexes: each level asks for
    // the choice above it. With the academy at "all", the grades are empty and no lower level can
    // be chosen, whatever its index says.
    return m_schoolBO ? filterList(m_schoolBO->academyList) : QList<AcademyBO>();
}
std::optional<AcademyBO> CourseSignFilterController::chosenAcademy() const { return filterAt(academies(), m_academyIndex); }
QList<GradeBO> CourseSignFilterController::grades() const
{
    const auto a = chosenAcademy();
    return a ? filterList(a->gradeList) : QList<GradeBO>();
}
std::optional<GradeBO> CourseSignFilterController::chosenGrade() const { return filterAt(grades(), m_gradeIndex); }
QList<MajorBO> CourseSignFilterController::majors() const
{
    const auto g = chosenGrade();
    return g ? filterList(g->majorList) : QList<MajorBO>();
}
std::optional<MajorBO> CourseSignFilterController::chosenMajor() const { return filterAt(majors(), m_majorIndex); }
QList<ClassBO> CourseSignFilterController::classes() const
{
    const auto m = chosenMajor();
    return m ? filterList(m->classList) : QList<ClassBO>();
}
std::optional<ClassBO> CourseSignFilterController::chosenClass() const { return filterAt(classes(), m_classIndex); }

QStringList CourseSignFilterController::treeTitles(int row) const
{
    QStringList out;
    // The "all" title comes first at each level, so a position in this list equals the stored
    // index. The cell text, the wheel rows and filterAt all rely on that shift by one.
    switch (row) {
    case AcademyRow:
        out << QStringLiteral("全部学院");
        for (const AcademyBO& a : academies()) out << a.academyName.value_or(QString());
        break;
    case GradeRow:
        out << QStringLiteral("全部年级");
        for (const GradeBO& g : grades()) out << g.gradeName.value_or(QString());
        break;
    case MajorRow:
        out << QStringLiteral("全部专业");
        for (const MajorBO& m : majors()) out << m.majorName.value_or(QString());
        break;
    case ClassRow:
        out << QStringLiteral("全部班级");
        for (const ClassBO& c : classes()) out << c.className.value_or(QString());
        break;
    default: break;
    }
    return out;
}

bool CourseSignFilterController::isFixedRow(int row) const
{
    // With a depth of 2 the academy and grade rows are fixed and the major row is open. The date
    // rows come before AcademyRow and are never fixed.
    return row >= AcademyRow && row - AcademyRow < m_fixedDepth;
}

KWZ_PickerViewController* CourseSignFilterController::pickerOfRow(int row) const { return m_pickers.value(row); }

int CourseSignFilterController::rowOfPicker(WheelPickerView* pickerView) const
{
    for (int i = 0; i < m_pickers.size(); ++i) {
        // The null test matters because a picker may not have its wheel yet, and a null argument
        // would then match it.
        if (pickerView && m_pickers.at(i)->kwz_pickerView() == pickerView) return i;
    }
    return -1;
}

UITableViewCell* CourseSignFilterController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<CourseSignFilterCell>(QStringLiteral("Cell"), indexPath);
    static const QStringList prompts{QStringLiteral("起始日期"), QStringLiteral("结束日期"), QStringLiteral("选择学院"),
                                     QStringLiteral("选择年级"), QStringLiteral("选择专业"), QStringLiteral("选择班级")};
    const int row = indexPath.row;
    cell->promptLabel->setText(prompts.value(row));
    QString content;
    switch (row) {
    case BeginRow: content = beginTime; break;
    case EndRow: content = endTime; break;
    // value() gives an empty text when the index lies outside the titles, where at() would not
    // allow it.
    case AcademyRow: content = treeTitles(row).value(m_academyIndex); break;
    case GradeRow: content = treeTitles(row).value(m_gradeIndex); break;
    case MajorRow: content = treeTitles(row).value(m_majorIndex); break;
    case ClassRow: content = treeTitles(row).value(m_classIndex); break;
    default: break;
    }
    cell->contentLabel->setText(content);
    // A fixed row loses its arrow, in step with the highlight and openRow, which both refuse it.
    cell->setAccessoryType(isFixedRow(row) ? UITableViewCellAccessoryType::None
                                           : UITableViewCellAccessoryType::DisclosureIndicator);
    cell->layoutSubviews();
    return cell;
}

bool CourseSignFilterController::shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    return !isFixedRow(indexPath.row);
}

void CourseSignFilterController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    openRow(indexPath.row);
}

void CourseSignFilterController::openRow(int row)
{
    // Taps on hidden or fixed rows are refused here too, so the rule holds for any caller and not
    // only for the table.
    if (row < 0 || row >= m_showLineNum || isFixedRow(row)) return;
    KWZ_PickerViewController* picker = m_pickers.value(row);
    // Prevents presenting a picker that is already up, or a second screen over one this controller
    // is showing.
    if (!picker || picker->presentingViewController() || presentedViewController()) return;
    QPointer<CourseSignFilterController> self(this);
    QPointer<KWZ_PickerViewController> p(picker);
    presentViewController(picker, true, [self, p, row] {
        // The wheel is filled once the presentation has completed, and any of the three objects
        // may be missing by then.
        if (!self || !p || !p->kwz_pickerView()) return;
        WheelPickerView* wheel = p->kwz_pickerView();
        // The titles may have changed since the picker was last open, so they are reloaded before
        // a row is selected.
        wheel->reloadAllComponents();
        if (row == BeginRow || row == EndRow) {
            const QDate d = QDate::fromString(row == BeginRow ? self->beginTime : self->endTime, kFilterShown);
            if (!d.isValid()) return;
            // The current year sits at row 1, so with 2024 as the reference 2023 is row 0 and 2025
            // is row 2.
            wheel->selectRow(d.year() - self->m_curYear + 1, 0, true);
            wheel->selectRow(d.month() - 1, 1, true);
            // The day count follows the selected year and month, so the days are reloaded after
            // those two and before the day is selected. Otherwise day 31 could be sought in a
            // column still built for a shorter month.
            wheel->reloadComponent(2);
            wheel->selectRow(d.day() - 1, 2, true);
            return;
        }
        const int index = row == AcademyRow ? self->m_academyIndex
                          : row == GradeRow ? self->m_gradeIndex
                          : row == MajorRow ? self->m_majorIndex
                                            : self->m_classIndex;
        wheel->selectRow(index, 0, true);
    });
}

int CourseSignFilterController::kwz_pickerViewNumberOfComponentsInPickerView(WheelPickerView* pickerView)
{
    const int row = rowOfPicker(pickerView);
    // Year, month and day for a date; a single column for a tree level.
    return row == BeginRow || row == EndRow ? 3 : 1;
}

int CourseSignFilterController::kwz_pickerViewNumberOfRowsInComponent(WheelPickerView* pickerView, int component)
{
    const int row = rowOfPicker(pickerView);
    if (row == BeginRow || row == EndRow) {
        if (component == 0) return 3;
        if (component == 1) return 12;
        // The wheel may report a negative row for no selection, which is read as the first row.
        // Year 2024 with month row 1 is February, so the column has 29 days.
        const int year = yearArray().value(std::max(0, pickerView->selectedRowInComponent(0)), m_curYear);
        return daysInMonth(year, std::max(0, pickerView->selectedRowInComponent(1)) + 1);
    }
    return int(treeTitles(row).size());
}

QString CourseSignFilterController::kwz_pickerViewTitleForRow(WheelPickerView* pickerView, int row, int component)
{
    const int which = rowOfPicker(pickerView);
    if (which == BeginRow || which == EndRow) {
        if (component == 0) return QStringLiteral("%1年").arg(yearArray().value(row));
        // Months and days are padded to two digits, row 2 giving "03月", because the confirmed
        // titles are joined into a text that kFilterShown has to parse.
        if (component == 1) return QStringLiteral("%1月").arg(row + 1, 2, 10, QLatin1Char('0'));
        return QStringLiteral("%1日").arg(row + 1, 2, 10, QLatin1Char('0'));
    }
    return treeTitles(which).value(row);
}

QWidget* CourseSignFilterController::kwz_pickerViewViewForRow(WheelPickerView* pickerView, int row, int component,
                                                              QWidget* reusingView)
{
    return KWZ_PickerViewController::fittingRowLabel(pickerView, kwz_pickerViewTitleForRow(pickerView, row, component),
                                                     reusingView);
}

void CourseSignFilterController::kwz_pickerViewDidSelectRow(WheelPickerView* pickerView, int, int component)
{
    const int which = rowOfPicker(pickerView);
    // A new year or month changes the days; the wheel keeps a day the month has.
    if ((which == BeginRow || which == EndRow) && component < 2) pickerView->reloadComponent(2);
}

void CourseSignFilterController::kwz_pickerViewChoseClicked(UIButton* button)
{
    int which = -1;
    for (int i = 0; i < m_pickers.size(); ++i) {
        // The callback brings only the button, so the row is found by looking for the picker that
        // owns it.
        if (m_pickers.at(i)->selectBtn() == button) which = i;
    }
    if (which < 0) return;
    WheelPickerView* wheel = m_pickers.at(which)->kwz_pickerView();
    if (!wheel) return;
    // Without a selection the first row counts: "all" for a tree level, the first year for a date.
    const int r = std::max(0, wheel->selectedRowInComponent(0));
    switch (which) {
    case BeginRow:
    case EndRow: {
        // Joins the three column titles, for example "2024年", "03月" and "05日" into "2024年03月05日",
        // the same form in which the dates are held.
        const QString text = kwz_pickerViewTitleForRow(wheel, r, 0) +
                             kwz_pickerViewTitleForRow(wheel, std::max(0, wheel->selectedRowInComponent(1)), 1) +
                             kwz_pickerViewTitleForRow(wheel, std::max(0, wheel->selectedRowInComponent(2)), 2);
        (which == BeginRow ? beginTime : endTime) = text;
        break;
    }
    case AcademyRow:
        m_academyIndex = r;
        // Lower indexes point into the lists of the former academy, so they are cleared even when
        // the same academy is confirmed again.
        m_gradeIndex = m_majorIndex = m_classIndex = 0;
        // A chosen academy reveals the grade row; going back to "all" hides all lower rows again.
        // The next two levels follow the same pattern, one row further down.
        m_showLineNum = r > 0 ? 4 : 3;
        // The next picker's wheel depends on this choice. It may not exist yet, in which case
        // openRow loads the titles when it is presented.
        if (r > 0 && m_pickers.at(GradeRow)->kwz_pickerView()) m_pickers.at(GradeRow)->kwz_pickerView()->reloadAllComponents();
        break;
    case GradeRow:
        m_gradeIndex = r;
        m_majorIndex = m_classIndex = 0;
        m_showLineNum = r > 0 ? 5 : 4;
        if (r > 0 && m_pickers.at(MajorRow)->kwz_pickerView()) m_pickers.at(MajorRow)->kwz_pickerView()->reloadAllComponents();
        break;
    case MajorRow:
        m_majorIndex = r;
        m_classIndex = 0;
        m_showLineNum = r > 0 ? 6 : 5;
        if (r > 0 && m_pickers.at(ClassRow)->kwz_pickerView()) m_pickers.at(ClassRow)->kwz_pickerView()->reloadAllComponents();
        break;
    // The class is the last level, so there is nothing to reset and no row to reveal.
    case ClassRow: m_classIndex = r; break;
    default: break;
    }
    // Redraws all rows, since one choice can change the row count and the texts of several levels.
    m_tableView->reloadData();
}

void CourseSignFilterController::query()
{
    const QDate begin = QDate::fromString(beginTime, kFilterShown);
    const QDate end = QDate::fromString(endTime, kFilterShown);
    // The same day for both ends is allowed. The order is compared only when both texts parse to
    // valid dates.
    if (begin.isValid() && end.isValid() && begin > end) {
        AlertUtil::alert(QStringLiteral("起始时间晚于结束时间，请重新选择查询时间区间"), this);
        return;
    }
    if (!navigationController()) return;
    // The reports receive the dates in the sent form, "2024-03-05" for "2024年03月05日".
    const QString from = begin.toString(kFilterSent), to = end.toString(kFilterSent);
    const auto academy = chosenAcademy();
    const auto grade = chosenGrade();
    const auto major = chosenMajor();
    const auto cls = chosenClass();
    UIViewController* next = nullptr;
    // The branches run from the top of the tree down, and the first level without a choice decides
    // which report opens. An academy with the grade left at "all" opens the grades of that
    // academy.
    if (!academy) {
        auto* s = new AllAcademyCourseSignHisStatisticController;
        s->curUserId = curUserId, s->curTermId = curTermId, s->beginTime = from, s->endTime = to;
        s->setTitle(m_schoolBO ? m_schoolBO->schoolName.value_or(QString()) : QString());
        next = s;
    } else if (!grade) {
        auto* s = new AllGradeCourseSignHisStatisticController;
        s->curUserId = curUserId, s->curTermId = curTermId, s->beginTime = from, s->endTime = to;
        s->academyId = academy->academyId;
        s->setTitle(academy->academyName.value_or(QString()));
        next = s;
    } else if (!major) {
        auto* s = new AllMajorCourseSignHisStatisticController;
        s->curUserId = curUserId, s->curTermId = curTermId, s->beginTime = from, s->endTime = to;
        s->academyId = academy->academyId;
        s->gradeId = grade->gradeId;
        // The title of the majors list is the academy's name; the chosen grade goes along only as
        // an id.
        s->setTitle(academy->academyName.value_or(QString()));
        next = s;
    } else if (!cls) {
        auto* s = new AllClassCourseSignHisStatisticController;
        s->curUserId = curUserId, s->curTermId = curTermId, s->beginTime = from, s->endTime = to;
        // From here on the academy id is not handed over: the grade and the major select the
        // classes, and in the last branch the class id alone selects the students.
        s->gradeId = grade->gradeId;
        s->majorId = major->majorId;
        // The two names are joined without a separator, and a missing one adds nothing.
        s->setTitle(grade->gradeName.value_or(QString()) + major->majorName.value_or(QString()));
        next = s;
    } else {
        auto* s = new AllStdCourseSignHisStatisticController;
        s->curUserId = curUserId, s->curTermId = curTermId, s->beginTime = from, s->endTime = to;
        s->classId = cls->classId;
        s->setTitle(cls->className.value_or(QString()));
        next = s;
    }
    showViewController(next, true);
}

#include "moc_CourseSignFilterController.cpp"
