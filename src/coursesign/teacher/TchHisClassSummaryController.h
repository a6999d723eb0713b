#pragma once
// The classes of one course range over the term, each with its sign rate; a class opens in
// place to its six counts, whose tap opens the class's students (TchHisStdSummaryController).
// The reports' expandable list (CourseSignReportTreeController): loads on every appearance and
// keeps the open classes.
#include "coursesign/reports/CourseSignReportTreeController.h"
#include "sign/TchSignModels.h"

class TchHisClassSummaryController : public CourseSignReportTreeController {
    Q_OBJECT
public:
    explicit TchHisClassSummaryController(QObject* parent = nullptr);

    // Inputs.
    qint64 joinId = 0;
    qint64 curTermId = 0;
    qint64 courseId = 0;
    QString classRangeId;

    const QList<TchCourseRangeClassDetail>& statisticArray() const { return m_statisticArray; }

protected:
    bool request(Loaded loaded, Failed failed) override;
    void openEntry(int entry) override;

private:
    QList<TchCourseRangeClassDetail> m_statisticArray;
};
