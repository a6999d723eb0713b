#pragma once
// The students of one class in one course range over the term, each with its sign rate; a
// student opens in place to the six counts, whose tap opens the student's lessons
// (TchHisStdDetailSummaryController). The reports' expandable list
// (CourseSignReportTreeController): loads on every appearance (all states) and keeps the open
// students.
#include "coursesign/reports/CourseSignReportTreeController.h"
#include "sign/TchSignModels.h"

#include <optional>

class TchHisStdSummaryController : public CourseSignReportTreeController {
    Q_OBJECT
public:
    explicit TchHisStdSummaryController(QObject* parent = nullptr);

    // Inputs; a class id that is absent is left out of the query.
    qint64 joinId = 0;
    qint64 curTermId = 0;
    qint64 courseId = 0;
    std::optional<qint64> classId;
    QString classRangeId;

    const QList<TchSignInSumByStdSearch>& statisticArray() const { return m_statisticArray; }

protected:
    bool request(Loaded loaded, Failed failed) override;
    void openEntry(int entry) override;

private:
    QList<TchSignInSumByStdSearch> m_statisticArray;
};
