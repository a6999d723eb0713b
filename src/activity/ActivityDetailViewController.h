#pragma once
// Stands in for the staff's activity detail until it is built: its name, the list row its
// opener hands over (of which the detail reads the activity id) and its title "活动详情".
#include "activity/ActivityModels.h"
#include "foundation/ui/FeaturePendingViewController.h"

class ActivityDetailViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit ActivityDetailViewController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("活动详情"), parent)
    {
    }
    const RowsDetail& activityDetailModel() const { return m_activityDetailModel; }
    void setActivityDetailModel(const RowsDetail& row) { m_activityDetailModel = row; }

private:
    RowsDetail m_activityDetailModel;
};
