#pragma once
// Stands in for the student's course evaluation form until the evaluation feature builds it:
// its name, the lesson plan and course name its opener sets, and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class StdCouresEvaluateViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit StdCouresEvaluateViewController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("课程评价"), parent)
    {
    }
    qint64 stdPlanId() const { return m_stdPlanId; }
    void setStdPlanId(qint64 stdPlanId) { m_stdPlanId = stdPlanId; }
    QString courseName() const { return m_courseName; }
    void setCourseName(const QString& courseName) { m_courseName = courseName; }

private:
    qint64 m_stdPlanId = 0;
    QString m_courseName;
};
