#pragma once
// The lessons (课时) of one course range over the term with their six counts. Loads on every
// appearance; a lesson opens its students by state (TchSectionDetailController), and its row
// stays highlighted until the next load.
#include "sign/TchSignModels.h"
#include "foundation/ui/BaseTableViewController.h"

class TchHisSectionSummaryController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit TchHisSectionSummaryController(QObject* parent = nullptr);

    // Inputs.
    qint64 joinId = 0;
    qint64 curTermId = 0;
    qint64 courseId = 0;
    QString classRangeId;

    const QList<TchCourseRangeTermNum>& statisticArray() const { return m_statisticArray; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return 116; }
    double heightForHeaderInSection(UITableView*, int) override { return 0.00001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.00001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    QList<TchCourseRangeTermNum> m_statisticArray;
};
