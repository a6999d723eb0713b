#pragma once
// Stands in for the student's activity detail until it is built: its name, the values its
// openers set (the activity, and whether "签到" is offered) and its title "活动详情".
#include "foundation/ui/FeaturePendingViewController.h"

class StuActivityDetailViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit StuActivityDetailViewController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("活动详情"), parent)
    {
    }
    qint64 activityId() const { return m_activityId; }
    void setActivityId(qint64 activityId) { m_activityId = activityId; }
    bool showSignBtn() const { return m_showSignBtn; }
    void setShowSignBtn(bool show) { m_showSignBtn = show; }

private:
    qint64 m_activityId = 0;
    bool m_showSignBtn = false;
};
