#pragma once
// The counselor's today reports, plain lists of a name over its six counts:
// - CounselorTodayCourseSignStatisticController (menu code 18): today's classes in the
//   counselor's care, titled with today's date "MM月dd日"; "历史记录" opens the term's classes
//   (CounselorHisCourseSignController); a class opens its students. The user and the current
//   term come from the session when the view loads.
// - CounselorTodayClassStatisticController: today's students of one class, titled with the
//   class's name, no rate; a student opens the student's lessons today
//   (CounselorTodayStdStatisticController).
// Both load on every appearance under the overlay, keep their rows on a failure (toast), and
// alert "今天无可查询数据" / "班级内无学生上课统计" after every load that brings no row.
#include "coursesign/reports/CounselorReportRecords.h"
#include "foundation/ui/BaseTableViewController.h"

#include <optional>

class CounselorTodayCourseSignStatisticController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit CounselorTodayCourseSignStatisticController(QObject* parent = nullptr);

    std::optional<qint64> curUserId() const { return m_curUserId; }
    std::optional<qint64> curTermId() const { return m_curTermId; }
    const QList<CounselorClassDetail>& classStatistcArray() const { return m_classStatistcArray; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // "历史记录".
    void openHistory();

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView*, int) override { return 0.0001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.0001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    std::optional<qint64> m_curUserId;
    std::optional<qint64> m_curTermId;
    QList<CounselorClassDetail> m_classStatistcArray;
};

class CounselorTodayClassStatisticController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit CounselorTodayClassStatisticController(QObject* parent = nullptr);

    std::optional<qint64> curUserId;
    std::optional<qint64> curTermId;   // handed down, not read
    std::optional<CounselorClassDetail> classStatistic;

    const QList<CounselorCheckStuDetail>& stdStatisticArray() const { return m_stdStatisticArray; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView*, int) override { return 0.0001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.0001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    QList<CounselorCheckStuDetail> m_stdStatisticArray;
};
