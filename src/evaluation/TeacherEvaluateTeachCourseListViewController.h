#pragma once
// Stands in for the feature's screen until the feature is built: its name, the fields the
// router sets and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class TeacherEvaluateTeachCourseListViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit TeacherEvaluateTeachCourseListViewController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("我的课程"), parent)
    {
    }
    qint64 termId() const { return m_termId; }
    void setTermId(qint64 value) { m_termId = value; }

private:
    qint64 m_termId = 0;
};
