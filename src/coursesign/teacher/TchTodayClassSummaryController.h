#pragma once
// The classes of one of the teacher's lessons today, each with its sign rate; a class opens in
// place to its six counts, whose tap opens the class's students (TchTodayClassDetailController).
// Loads on every appearance and keeps the open classes.
#include "coursesign/teacher/TchSummaryTreeController.h"
#include "sign/TchSignModels.h"

class TchTodayClassSummaryController : public TchSummaryTreeController {
    Q_OBJECT
public:
    explicit TchTodayClassSummaryController(QObject* parent = nullptr);

    // Inputs.
    qint64 joinId = 0;
    qint64 dayNumId = 0;

    const QList<TchCourseClass>& statisticArray() const { return m_statisticArray; }

    void viewDidLoad() override;
    UITableViewCell* cellForRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath) override;

protected:
    int entryCount() const override { return int(m_statisticArray.size()); }
    double rowHeight() const override { return 60; }
    void fillCounts(CourseSignWithoutTitleStatisticCell* cell, int entry) const override;
    void load(const QPointer<ProgressHUD>& hud) override;
    void openEntry(int entry) override;

private:
    QList<TchCourseClass> m_statisticArray;
};
