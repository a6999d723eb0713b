#pragma once
// The classes of one of the teacher's lessons today, each with its sign rate; a class opens in
// place to its six counts, whose tap opens the class's students (TchTodayClassDetailController).
// The reports' expandable list (CourseSignReportTreeController): loads on every appearance and
// keeps the open classes.
#include "coursesign/reports/CourseSignReportTreeController.h"
#include "sign/TchSignModels.h"

class TchTodayClassSummaryController : public CourseSignReportTreeController {
    Q_OBJECT
public:
    explicit TchTodayClassSummaryController(QObject* parent = nullptr);

    // Inputs.
    qint64 joinId = 0;
    qint64 dayNumId = 0;

    const QList<TchCourseClass>& statisticArray() const { return m_statisticArray; }

protected:
    bool request(Loaded loaded, Failed failed) override;
    void openEntry(int entry) override;

private:
    QList<TchCourseClass> m_statisticArray;
};
