#pragma once
// Stands in for the feature's screen until the feature is built: its name and the fields the
// router sets.
#include "foundation/ui/FeaturePendingViewController.h"
#include "session/model/BaseUserInfoBO.h"

class StrangerViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit StrangerViewController(QObject* parent = nullptr) : FeaturePendingViewController(QString(), parent) {}
    BaseUserInfoBO userInfo() const { return m_userInfo; }
    void setUserInfo(const BaseUserInfoBO& value) { m_userInfo = value; }

private:
    BaseUserInfoBO m_userInfo;
};
