#pragma once
// The student's lessons of one course in one term, in the order of their lesson ids: each with
// the server's state name coloured by its code, the lesson's day and time, and when the
// start-of-class and end-of-class signs were made ("未签到" in red when not). It loads on every
// appearance; a failed load shows its message and leaves the screen. Titled with the course.
#include "sign/StdSignModels.h"
#include "foundation/ui/BaseTableViewController.h"

class StdCourseSignHisDetailController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit StdCourseSignHisDetailController(QObject* parent = nullptr);

    // Inputs.
    qint64 stdId = 0;
    qint64 curTermId = 0;
    qint64 courseId = 0;

    const QList<StdTeamCourseTimesDetailDTO>& statisticArray() const { return m_statisticArray; }

    // "yyyy年MM月dd日 星期X HH:mm-HH:mm" from the begin's day and the two times.
    static QString formatPeriod(const std::optional<QString>& beginTime, const std::optional<QString>& endTime);
    static QString formatTime(const std::optional<QString>& time);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView*, int) override { return 0.0001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.0001; }

private:
    QList<StdTeamCourseTimesDetailDTO> m_statisticArray;
};
