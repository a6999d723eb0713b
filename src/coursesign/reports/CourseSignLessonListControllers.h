#pragma once
// One student's lessons with the batch change of their sign states, and its four report screens
// (the teacher's one-student list, TchHisStdDetailSummaryController, is a fifth):
// - AllCourseTodayStatisticController: a leader's view of the student's lessons today;
// - CourseHisStatisticController: a leader's view of the student's lessons of one course over a
//   period ("yyyy-MM-dd" dates handed down);
// - CounselorTodayStdStatisticController: a counselor's view of the student's lessons today;
// - CounselorHisCourseSignLessonController: a counselor's view of the student's lessons of one
//   course over the term, headed "授课教师：%@", the course's rate in the footer.
// Leaders change a lesson to any state ("签到" 1, "迟到" 2, "早退" 3, "请假" 4, "未签到" 0, a
// fifth of the bar each); counselors only give leave ("请假" 4, centred).
//
// "编辑"/"完成" toggles the edit mode: lessons are picked in order (picking again unpicks) and
// the state bar slides up. A state button with nothing picked does nothing; otherwise one
// batch change of the picked lessons in picking order with the acting user's id. Success
// reloads with no toast, edit mode kept and nothing picked; failure shows the toast and keeps
// the picks. Rows load when the screen is built and after a change, never on reappearing. A
// failed first load shows the toast and goes back; a failed reload after a change only shows
// the toast: the change is saved, and the screen keeps its rows (nothing picked, editing);
// where m_leaveOnFailedReload is set, that reload's failure goes back too.
#include "coursesign/teacher/SignStateToolBar.h"
#include "foundation/ui/BaseTableViewController.h"

#include <functional>
#include <optional>

class ProgressHUD;
class UIBarButtonItem;
class UILabel;

class CourseSignLessonListController : public BaseTableViewController {
    Q_OBJECT
public:
    // What a lesson row shows, and the key of its state change.
    struct Lesson {
        std::optional<QString> courseName, tchName, classroomName, beginTime, endTime, firstSignTime, lastSignTime,
            signStatusName;
        std::optional<qint64> stdPlanId;
        template <class R> static Lesson from(const R& r)
        {
            return {r.courseName, r.tchName, r.classroomName, r.beginTime, r.endTime, r.firstSignTime, r.lastSignTime,
                    r.signStatusName, r.stdPlanId};
        }
    };
    template <class R> static QList<Lesson> lessonsOf(const QList<R>& records)
    {
        QList<Lesson> out;
        out.reserve(records.size());
        for (const R& r : records) out << Lesson::from(r);
        return out;
    }
    using Loaded = std::function<void(const QList<Lesson>& lessons)>;
    using Failed = std::function<void(qint64 code, const QString& message)>;

    explicit CourseSignLessonListController(QObject* parent = nullptr);

    std::optional<qint64> curUserId;   // sent as "userId" of every change

    const QList<Lesson>& lessonStatisticArray() const { return m_lessonStatisticArray; }
    // The picked rows, in picking order.
    QList<int> selectArrayIndex() const;
    bool isEditing() const;
    SignStateToolBar* toolView() const { return m_toolView; }
    UILabel* footerLabel() const { return m_footerLabel; }
    UIBarButtonItem* editItem() const { return m_editItem; }

    void viewDidLoad() override;
    // "编辑"/"完成".
    void showToolBar();
    // A state button.
    void batchChange(qint64 signStatus);

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return m_compactRows ? 96 : 146; }
    double heightForHeaderInSection(UITableView*, int) override { return 0.0001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.0001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

protected:
    // Set by the screens when they are made.
    QList<SignStateToolBar::Button> m_buttons = SignStateToolBar::leaderButtons();
    bool m_compactRows = false;   // CourseSignLessonDetailCell (96) instead of CourseSignStdLessonDetailCell (146)
    bool m_leaveOnFailedReload = false;

    // The table header line, or empty text for none (asked when the view loads).
    virtual QString headerText() const { return QString(); }
    // The footer's text after each successful load.
    virtual QString footerText() const { return QString(); }
    // Sends the row request; false when a value is missing and nothing was sent.
    virtual bool loadLessons(Loaded loaded, Failed failed) = 0;
    // The row's "上课时间：" text: "MM-dd HH:mm-HH:mm", empty when a time does not read.
    virtual QString periodText(const Lesson& row) const;

private:
    void initViews();

    QList<Lesson> m_lessonStatisticArray;
    bool m_loadedOnce = false;
    SignStateToolBar* m_toolView = nullptr;
    UIBarButtonItem* m_editItem = nullptr;
    UILabel* m_footerLabel = nullptr;
};

class AllCourseTodayStatisticController : public CourseSignLessonListController {
    Q_OBJECT
public:
    explicit AllCourseTodayStatisticController(QObject* parent = nullptr);
    std::optional<qint64> stdId;

protected:
    bool loadLessons(Loaded loaded, Failed failed) override;
};

class CourseHisStatisticController : public CourseSignLessonListController {
    Q_OBJECT
public:
    explicit CourseHisStatisticController(QObject* parent = nullptr);
    std::optional<qint64> stdId, curTermId, courseId;
    QString beginTime, endTime;

protected:
    bool loadLessons(Loaded loaded, Failed failed) override;
};

class CounselorTodayStdStatisticController : public CourseSignLessonListController {
    Q_OBJECT
public:
    explicit CounselorTodayStdStatisticController(QObject* parent = nullptr);
    std::optional<qint64> stdId;

protected:
    bool loadLessons(Loaded loaded, Failed failed) override;
};

class CounselorHisCourseSignLessonController : public CourseSignLessonListController {
    Q_OBJECT
public:
    explicit CounselorHisCourseSignLessonController(QObject* parent = nullptr);
    QString tchName;
    std::optional<qint64> curTermId, stdId, courseId;
    QString footerPromptString;   // the student's rate in the course

protected:
    QString headerText() const override;
    QString footerText() const override { return footerPromptString; }
    bool loadLessons(Loaded loaded, Failed failed) override;
};
