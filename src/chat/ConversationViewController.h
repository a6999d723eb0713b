#pragma once
// Stands in for the feature's screen until the feature is built: its name and the fields the
// router sets.
#include "foundation/ui/FeaturePendingViewController.h"

class ConversationViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit ConversationViewController(QObject* parent = nullptr) : FeaturePendingViewController(QString(), parent) {}
    QString targetId() const { return m_targetId; }
    void setTargetId(const QString& value) { m_targetId = value; }
    int conversationType() const { return m_conversationType; }
    void setConversationType(int value) { m_conversationType = value; }
    int unreadCount() const { return m_unreadCount; }
    void setUnreadCount(int value) { m_unreadCount = value; }
    bool enableNewComingMessageIcon() const { return m_enableNewComingMessageIcon; }
    void setEnableNewComingMessageIcon(bool value) { m_enableNewComingMessageIcon = value; }
    bool enableUnreadMessageIcon() const { return m_enableUnreadMessageIcon; }
    void setEnableUnreadMessageIcon(bool value) { m_enableUnreadMessageIcon = value; }

private:
    QString m_targetId;
    int m_conversationType = 0;
    int m_unreadCount = 0;
    bool m_enableNewComingMessageIcon = false;
    bool m_enableUnreadMessageIcon = false;
};
