#pragma once
// Stands in for the feature's screen until the feature is built: its name and the fields the
// router sets.
#include "foundation/ui/FeaturePendingViewController.h"
#include "session/model/GroupInfoBO.h"

class ManagedGroupInfoController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit ManagedGroupInfoController(QObject* parent = nullptr) : FeaturePendingViewController(QString(), parent) {}
    GroupInfoBO groupInfoBO() const { return m_groupInfoBO; }
    void setGroupInfoBO(const GroupInfoBO& value) { m_groupInfoBO = value; }

private:
    GroupInfoBO m_groupInfoBO;
};
