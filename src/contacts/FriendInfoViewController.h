#pragma once
// Stands in for the feature's screen until the feature is built: its name and the fields the
// router sets.
#include "foundation/ui/FeaturePendingViewController.h"
#include "session/model/FriendUserInfoBO.h"

class FriendInfoViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit FriendInfoViewController(QObject* parent = nullptr) : FeaturePendingViewController(QString(), parent) {}
    FriendUserInfoBO friendUserInfo() const { return m_friendUserInfo; }
    void setFriendUserInfo(const FriendUserInfoBO& value) { m_friendUserInfo = value; }

private:
    FriendUserInfoBO m_friendUserInfo;
};
