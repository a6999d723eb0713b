#pragma once
// "课程表": the student's lessons of the current term, one teaching week at a time. Seven weekday
// columns by five pairs of periods; a holder in the navigation bar names the week on show
// ("第%ld周") and opens a chooser of every week of the term, with the current one marked. A
// lesson opens its detail.
//
// The week today falls in is counted from the first sound lesson of the server's list (see
// CurriculumWeeks); past the last week the last is shown, before the first the first, each with
// its alert. Lessons that have no place in the grid are left out.
#include "campus/timetable/CurriculumWeeks.h"
#include "foundation/ui/BarTitleArrow.h"
#include "foundation/ui/BaseViewController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"

#include <QPointer>

class LabelWithObj;
class ProgressHUD;
class UIButton;
class UILabel;

namespace CurriculumTexts {
inline const QString kNoCourses = QStringLiteral("未查询到任何课程");
inline const QString kFinished = QStringLiteral("您已完成本学期教学任务，当前显示为您最后一周课程");
inline const QString kNotStarted = QStringLiteral("本学期尚未开始，当前显示为第一周课程");
} // namespace CurriculumTexts

class CurriculumSheduleController : public BaseViewController,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate {
    Q_OBJECT
public:
    // The lesson colours, one drawn at random for every lesson every time a week is shown.
    static const QList<QColor>& flatColorArray();

    explicit CurriculumSheduleController(QObject* parent = nullptr);
    ~CurriculumSheduleController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // What the screen shows and where it stands.
    qint64 selectedIndex() const { return m_selectedIndex; }
    qint64 curWeekNo() const { return m_curWeekNo; }
    qint64 curWeekday() const { return m_curWeekday; }
    bool isAllCourseFinished() const { return m_isAllCourseFinished; }
    // Today lies outside the term (after its last week or before its first).
    bool isTodayOutsideTerm() const { return m_todayOutsideTerm; }
    int weekCount() const { return int(m_courseMatrix.size()); }
    UILabel* weekdayLabel(int index) const { return m_weekdayLabelArray.value(index); }
    // [weekday column 0-6][period pair 0-4].
    LabelWithObj* courseCell(int column, int row) const;
    QWidget* centerItemView() const { return m_centerItemView; }
    UIButton* titleButton() const;
    UITableView* selectWeekTableView() const { return m_selectWeekTableView; }
    bool isSelectWeekTableViewShowing() const { return m_isSelectWeeekTableViewShowing; }

    // What the user does.
    void toggleShowSelectWeekTableView();
    void showSelectWeekTableView(bool show);
    void changeToWeek(qint64 week);

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    void buildLayout();
    void initGrid(const QList<CourseBO>& lessons);
    void initCurWeekNo(const CourseBO* reference);
    // Gives the week's lessons their colours, drawn at random, no two touching blocks alike.
    void colourLessons();
    void didStopAnimation();
    void tapGridCell(QWidget* cell);
    void didSelectCourse(const CourseBO& course);
    void goBack();
    void removeCenterItemView();
    QColor rowColor(int row) const;
    QString rowText(int row) const;

    QList<UILabel*> m_weekdayLabelArray;
    QList<QList<LabelWithObj*>> m_courseCellArray;
    CurriculumWeeks::Matrix m_courseMatrix;
    qint64 m_curWeekNo = 1;
    qint64 m_curWeekday = 1;
    qint64 m_selectedIndex = -1;
    QPointer<BarTitleArrow> m_centerItemView;
    // In the holder: gone with it.
    UITableView* m_selectWeekTableView = nullptr;
    bool m_isSelectWeeekTableViewShowing = false;
    bool m_isAllCourseFinished = false;
    bool m_todayOutsideTerm = false;
};
