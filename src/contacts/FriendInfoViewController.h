#pragma once
// A friend's information: the head with the remark, "设置好友备注", school and signature (one
// 44-point row whatever its length), and the buttons "发消息" and "删除好友".
// It shows the session's own friend object, so that the store's later edits (a new remark, new
// profile data) show on the next reload; "update_user_info" retitles and reloads it.
#include "contacts/UserInfoViewController.h"
#include "foundation/ui/editors/TextEditViewController.h"
#include "session/model/FriendUserInfoBO.h"
#include "session/service/WholeUserInfoService.h"

class FriendInfoViewController : public UserInfoViewController {
    Q_OBJECT
public:
    explicit FriendInfoViewController(QObject* parent = nullptr);

    // The friend shown (a copy of the object as it is now).
    FriendUserInfoBO friendUserInfo() const { return m_friend ? *m_friend : FriendUserInfoBO(); }
    FriendInfoPtr friendUserInfoObject() const { return m_friend; }
    // The session's friend object itself.
    void setFriendUserInfo(const FriendInfoPtr& friendInfo) { m_friend = friendInfo; }
    // The session's object of the same user when it holds one, else this copy.
    void setFriendUserInfo(const FriendUserInfoBO& friendInfo);

    // The action of the remark editor's "完成".
    void changeRemarkName(QObject* sender = nullptr);

    void viewDidLoad() override;
    QStringList notificationNameArray() const override;
    void recvNotification(const Notification& notification) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void firstButtonClicked(UIButton* sender) override;
    void secondButtonClicked(UIButton* sender) override;

protected:
    BaseUserInfoBO shownUser() const override;
    FriendInfoHeadCell* headCell(UITableView* tableView, const NSIndexPath& indexPath) override;
    QString actionRowText() const override { return QStringLiteral("设置好友备注"); }

private:
    FriendInfoPtr m_friend;
};
