#pragma once
// Stands in for the feature's screen until the feature is built: its name and the fields the
// router sets.
#include "foundation/ui/FeaturePendingViewController.h"

class FriendNotificationConversationController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit FriendNotificationConversationController(QObject* parent = nullptr) : FeaturePendingViewController(QString(), parent) {}
    qint64 targetId() const { return m_targetId; }
    void setTargetId(qint64 value) { m_targetId = value; }
    uint conversationType() const { return m_conversationType; }
    void setConversationType(uint value) { m_conversationType = value; }

private:
    qint64 m_targetId = 0;
    uint m_conversationType = 0;
};
