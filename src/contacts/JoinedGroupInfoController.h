#pragma once
// The information screen of a group the user belongs to, in the three roles the user can hold:
// the group's portrait, name, id and type; its members, tags and introduction; the user's card
// name in the group; the group profile editor (owner and manager); "发消息", and "解散该群"
// (owner) or "退出群组" (manager, member) with no confirmation. The screens keep no data of
// their own: they hold the session's own group object and reload when the session reports a
// change. A group removed while its screen is open (dismissed or left elsewhere, or the user
// removed from it) closes the screen.
#include "foundation/ui/BaseTableViewController.h"
#include "platform/ui/UIButton.h"
#include "session/service/WholeUserInfoService.h"

#include <QPointer>

class TextEditViewController;

class JoinedGroupInfoController : public BaseTableViewController {
    Q_OBJECT
public:
    enum class Role { Owner, Manager, Member };

    explicit JoinedGroupInfoController(Role role, QObject* parent = nullptr);
    Role role() const { return m_role; }

    // The group to show: the session's own object of that group when the session holds it
    // (so that its changes show on the next reload), else a copy of the one given.
    void setGroupInfoBO(const GroupInfoBO& group);
    void setGroupInfoBO(GroupInfoPtr group);
    const GroupInfoBO& groupInfoBO() const;
    GroupInfoPtr groupInfoPtr() const { return m_groupInfoBO; }
    GroupUserInfoPtr curGroupUserInfo() const { return m_curGroupUserInfo; }
    UIButton* firstBtn() const { return m_firstBtn; }
    UIButton* secBtn() const { return m_secBtn; }

    void firstButtonClicked();
    void secondButtonClicked();
    // The "完成" of the card-name editor on top of the stack.
    void changeGroupDesc();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    QStringList notificationNameArray() const override;
    void recvNotification(const Notification& notification) override;

    int numberOfSectionsInTableView(UITableView* tableView) override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;
    QWidget* viewForFooterInSection(UITableView* tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    // What each role sees and may do here, in one table.
    struct RoleRules {
        bool editsProfile;          // the "编辑群资料" row, which opens the group profile editor
        bool reloadsOnAppear;       // back from the profile editor, the screen shows the new data
        bool dismisses;             // the second button dismisses the group, else leaves it
        QString leaveTitle;         // the second button's title
        QString leaveToast;         // the toast of its success
        bool quietLeaveFromChat;    // opened from the group's chat: back to the root at once, no toast
    };
    static const RoleRules& rulesOf(Role role);
    const RoleRules& rules() const { return rulesOf(m_role); }
    bool mayEditProfile() const { return rules().editsProfile; }
    // The screen just below this one is a chat screen.
    bool openedFromConversation() const;
    void openCardEditor();
    void leaveOrDismiss();
    void groupRemovedElsewhere();

    Role m_role;
    GroupInfoPtr m_groupInfoBO;
    GroupUserInfoPtr m_curGroupUserInfo;
    QPointer<UIButton> m_firstBtn;
    QPointer<UIButton> m_secBtn;
    bool m_leaving = false;   // this screen's own dismiss or leave is under way
};
