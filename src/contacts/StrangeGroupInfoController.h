#pragma once
// Stands in for the feature's screen until the feature is built: its name and the fields the
// router sets.
#include "foundation/ui/FeaturePendingViewController.h"
#include "session/model/BaseGroupInfo.h"

class StrangeGroupInfoController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit StrangeGroupInfoController(QObject* parent = nullptr) : FeaturePendingViewController(QString(), parent) {}
    BaseGroupInfo groupInfoBO() const { return m_groupInfoBO; }
    void setGroupInfoBO(const BaseGroupInfo& value) { m_groupInfoBO = value; }

private:
    BaseGroupInfo m_groupInfoBO;
};
