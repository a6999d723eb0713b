#pragma once
// Stands in for the feature's screen until the feature is built: its name, the fields the
// router sets and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class LeaderCheckStuAskLeaveViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit LeaderCheckStuAskLeaveViewController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("请假申请"), parent)
    {
    }
    qint64 termId() const { return m_termId; }
    void setTermId(qint64 value) { m_termId = value; }
    qint64 userId() const { return m_userId; }
    void setUserId(qint64 value) { m_userId = value; }

private:
    qint64 m_termId = 0;
    qint64 m_userId = 0;
};
