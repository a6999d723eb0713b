#pragma once
// Stands in for the feature's screen until the feature is built: its name, the fields the
// router sets and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class TeacherDormitoryMainViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit TeacherDormitoryMainViewController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("寝室查寝"), parent)
    {
    }
    qint64 userId() const { return m_userId; }
    void setUserId(qint64 value) { m_userId = value; }
    qint64 schoolId() const { return m_schoolId; }
    void setSchoolId(qint64 value) { m_schoolId = value; }
    qint64 termId() const { return m_termId; }
    void setTermId(qint64 value) { m_termId = value; }

private:
    qint64 m_userId = 0;
    qint64 m_schoolId = 0;
    qint64 m_termId = 0;
};
