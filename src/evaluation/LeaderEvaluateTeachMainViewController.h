#pragma once
// Stands in for the feature's screen until the feature is built: its name, the fields the
// router sets and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class LeaderEvaluateTeachMainViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit LeaderEvaluateTeachMainViewController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("评教中心"), parent)
    {
    }
    qint64 termId() const { return m_termId; }
    void setTermId(qint64 value) { m_termId = value; }

private:
    qint64 m_termId = 0;
};
