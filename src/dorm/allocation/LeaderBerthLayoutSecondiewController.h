#pragma once
// Stands in for a leader's view of the room and berth one new student has chosen until it is
// built: its name, the student id its openers set, and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class LeaderBerthLayoutSecondiewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit LeaderBerthLayoutSecondiewController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("宿舍详情"), parent)
    {
    }
    qint64 stdId() const { return m_stdId; }
    void setStdId(qint64 v) { m_stdId = v; }

private:
    qint64 m_stdId = 0;
};
