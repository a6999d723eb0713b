#pragma once
// Stands in for a group's member list until it is built: its name and setter.
#include "foundation/ui/FeaturePendingViewController.h"
#include "session/service/WholeUserInfoService.h"

class GroupMemberTableController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit GroupMemberTableController(QObject* parent = nullptr) : FeaturePendingViewController(QStringLiteral("群成员"), parent) {}
    GroupInfoPtr groupInfoBO() const { return m_groupInfoBO; }
    void setGroupInfoBO(GroupInfoPtr value) { m_groupInfoBO = std::move(value); }

private:
    GroupInfoPtr m_groupInfoBO;
};
