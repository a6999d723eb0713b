#pragma once
// Stands in for the feature's screen until the feature is built: its name, the fields the
// router sets and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class SchoolNewsMainViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit SchoolNewsMainViewController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("学校新闻"), parent)
    {
    }
    qint64 schoolId() const { return m_schoolId; }
    void setSchoolId(qint64 value) { m_schoolId = value; }

private:
    qint64 m_schoolId = 0;
};
