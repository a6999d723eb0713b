#pragma once
// A request to join one of the user's groups, opened from the group notice list: the applicant
// (head, "申请加入 <group name>", school, signature) and "同意" / "拒绝". The group is looked up
// among the user's groups when the screen loads; a group no longer held leaves the name empty
// and the answer is still sent.
#include "session/model/FriendGroupPayloads.h"
#include "contacts/UserInfoViewController.h"
#include "platform/im/IMMessage.h"
#include "session/service/WholeUserInfoService.h"

#include <optional>

class JoinGroupReqController : public UserInfoViewController {
    Q_OBJECT
public:
    explicit JoinGroupReqController(QObject* parent = nullptr);

    IMMessage rcMessage() const { return m_rcMessage; }
    // The tapped notice; its content is a JoinGroupRequestMessage.
    void setRcMessage(const IMMessage& message) { m_rcMessage = message; }
    // The payload, taken from the message when the screen loads (absent for a bad message).
    const std::optional<JoinGroupReq>& joinGroupReq() const { return m_joinGroupReq; }
    // The group asked for; null when it is not among the user's groups.
    GroupInfoPtr groupInfoBO() const { return m_groupInfoBO; }

    void viewDidLoad() override;
    // The outside table with the row "申请加入 <group name>" under the head.
    int numberOfRowsInSection(UITableView* tableView, int section) override { return 2; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    // Agree (2) and refuse (3).
    void firstButtonClicked(UIButton* sender) override;
    void secondButtonClicked(UIButton* sender) override;

protected:
    BaseUserInfoBO shownUser() const override;

private:
    void answer(qint64 dealStatus);
    IMMessage m_rcMessage;
    std::optional<JoinGroupReq> m_joinGroupReq;
    GroupInfoPtr m_groupInfoBO;
};
