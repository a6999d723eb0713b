#pragma once
// Stands in for the group profile editor until it is built: its name and setter.
#include "foundation/ui/FeaturePendingViewController.h"
#include "session/service/WholeUserInfoService.h"

class GroupSettingViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit GroupSettingViewController(QObject* parent = nullptr) : FeaturePendingViewController(QStringLiteral("编辑群资料"), parent) {}
    GroupInfoPtr groupInfoBO() const { return m_groupInfoBO; }
    void setGroupInfoBO(GroupInfoPtr value) { m_groupInfoBO = std::move(value); }

private:
    GroupInfoPtr m_groupInfoBO;
};
