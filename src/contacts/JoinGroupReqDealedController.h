#pragma once
// A join request already handled: the join request screen with a prompt under the table in
// place of the buttons. Reloads on "update_user_info".
#include "contacts/JoinGroupReqController.h"
#include "platform/ui/UILabel.h"

class JoinGroupReqDealedController : public JoinGroupReqController {
    Q_OBJECT
public:
    explicit JoinGroupReqDealedController(QObject* parent = nullptr);

    QString promptString() const { return m_promptString; }
    // Set by the opener before the push.
    void setPromptString(const QString& text) { m_promptString = text; }

    QStringList notificationNameArray() const override;
    void recvNotification(const Notification& notification) override;
    QWidget* viewForFooterInSection(UITableView* tableView, int section) override;

private:
    QString m_promptString;
};
