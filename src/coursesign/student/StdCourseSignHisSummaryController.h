#pragma once
// The student's courses of one term with the sums of their lessons' sign states ("应签到：12",
// "未签到：1" in red ...). It loads on every appearance, so coming back from a course's lessons
// shows the sums again; a tap opens the course's lessons. A failed load shows its message and
// leaves the screen. The title is set by the opener (the term's name).
#include "sign/StdSignModels.h"
#include "foundation/ui/BaseTableViewController.h"

class StdCourseSignHisSummaryController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit StdCourseSignHisSummaryController(QObject* parent = nullptr);

    // Inputs.
    qint64 stdId = 0;
    qint64 curTermId = 0;
    qint64 curUserId = 0;   // kept, not used here

    const QList<StdTeamStdCourseDetailDTO>& statisticArray() const { return m_statisticArray; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView*, int) override { return 0.0001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.0001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    QList<StdTeamStdCourseDetailDTO> m_statisticArray;
};
