#pragma once
// The teacher's course ranges of the term (a course as taught to one set of classes) with their
// six counts. Loads on every appearance. A row asks how to go on, in an action sheet: "按课时查询"
// opens the range's lessons (TchHisSectionSummaryController), "按班级查询" its classes
// (TchHisClassSummaryController).
#include "sign/TchSignModels.h"
#include "foundation/ui/BaseTableViewController.h"

class TchHisSummaryController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit TchHisSummaryController(QObject* parent = nullptr);

    // Inputs.
    qint64 joinId = 0;
    qint64 curTermId = 0;

    const QList<TchCourseRange>& statisticArray() const { return m_statisticArray; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return 146; }
    double heightForHeaderInSection(UITableView*, int) override { return 0.00001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.00001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    // The two ways on from a course range.
    void openLessons(int row);
    void openClasses(int row);

private:
    QList<TchCourseRange> m_statisticArray;
};
