#pragma once
// The classes of one course range over the term, each with its sign rate; a class opens in
// place to its six counts, whose tap opens the class's students (TchHisStdSummaryController).
// Loads on every appearance and keeps the open classes.
#include "coursesign/teacher/TchSummaryTreeController.h"
#include "sign/TchSignModels.h"

class TchHisClassSummaryController : public TchSummaryTreeController {
    Q_OBJECT
public:
    explicit TchHisClassSummaryController(QObject* parent = nullptr);

    // Inputs.
    qint64 joinId = 0;
    qint64 curTermId = 0;
    qint64 courseId = 0;
    QString classRangeId;

    const QList<TchCourseRangeClassDetail>& statisticArray() const { return m_statisticArray; }

    UITableViewCell* cellForRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath) override;

protected:
    int entryCount() const override { return int(m_statisticArray.size()); }
    double rowHeight() const override { return 60; }
    void fillCounts(CourseSignWithoutTitleStatisticCell* cell, int entry) const override;
    void load(const QPointer<ProgressHUD>& hud) override;
    void openEntry(int entry) override;

private:
    QList<TchCourseRangeClassDetail> m_statisticArray;
};
