#pragma once
// A friend request opened from the friend notice list: the person who asks (head, school,
// signature; the greeting is not shown) and "同意" / "拒绝". The answer goes through the session
// service (2 agrees, 3 refuses); on success the screen closes, on failure it stays with both
// buttons.
#include "session/model/FriendGroupPayloads.h"
#include "contacts/UserInfoViewController.h"
#include "platform/im/IMMessage.h"

#include <optional>

class AddFriendReqController : public UserInfoViewController {
    Q_OBJECT
public:
    explicit AddFriendReqController(QObject* parent = nullptr);

    IMMessage rcMessage() const { return m_rcMessage; }
    // The tapped notice; its content is an AddFriendRequestMessage.
    void setRcMessage(const IMMessage& message) { m_rcMessage = message; }
    // The payload, taken from the message when the screen loads (absent for a bad message).
    const std::optional<AddFriendReq>& addFriendReq() const { return m_addFriendReq; }

    void viewDidLoad() override;
    // Agree (2) and refuse (3).
    void firstButtonClicked(UIButton* sender) override;
    void secondButtonClicked(UIButton* sender) override;

protected:
    BaseUserInfoBO shownUser() const override;

private:
    void answer(qint64 dealStatus);
    IMMessage m_rcMessage;
    std::optional<AddFriendReq> m_addFriendReq;
};
