#pragma once
// A group's member list ("群成员"): the owner and the managers first ("群主、管理员(N人)"), then
// the plain members by the first Latin letter of their nick name ("#" for any other start, before
// "A"; titles "X(N人)"). The list holds the session's own group and rebuilds whenever the session
// reports a change of a user or of a group's members (on the GUI thread).
// Rights: the owner swipes every row but the own one, a manager only plain members, a plain
// member nothing; a swipe removes after "确定将该用户移出么?". A tap opens the member's person
// screen through the router, with a "Menu" item for the owner (promote or revoke, remove) and
// for a manager on a plain member (remove); its sheets need no further confirmation.
#include "foundation/ui/BaseTableViewController.h"
#include "session/service/WholeUserInfoService.h"

#include <QMap>
#include <QPointer>
#include <QStringList>

class GroupMemberTableController : public BaseTableViewController {
    Q_OBJECT
public:
    using SectionDict = QMap<QString, QList<GroupUserInfoPtr>>;
    static const QString kManagersKey;   // "managers"
    static constexpr qint64 kRoleOwner = 1;
    static constexpr qint64 kRoleManager = 2;
    static constexpr qint64 kRoleMember = 3;

    explicit GroupMemberTableController(QObject* parent = nullptr);

    GroupInfoPtr groupInfoBO() const { return m_groupInfoBO; }
    void setGroupInfoBO(GroupInfoPtr value) { m_groupInfoBO = std::move(value); }

    // ---- the rules, pure ----
    // The sections of `group`: keys in display order, their titles, and the members of each.
    static void buildSections(const GroupInfoBO& group, QStringList& indexArray, QStringList& indexDisplayArray,
                              SectionDict& memberSectionDict);
    // The first character of the lower-cased text is one of a to z; false for an empty text.
    static bool matchLetter(const QString& text);
    // Whether a viewer of `myRole` may swipe the row (section 0 holds the owner and managers).
    static bool canSwipe(qint64 myRole, const NSIndexPath& indexPath);
    // Whether a tap on a member of `targetRole` gives the person screen a "Menu" item.
    static bool offersMenu(qint64 myRole, qint64 targetRole);
    // The sheet's actions for that tap, in order; empty when none is shown.
    static QStringList sheetActions(qint64 myRole, qint64 targetRole);
    // The name shown: the friend's remark, else the card name, else the nick name.
    static QString shownName(const GroupUserInfoBO& member);

    // The viewer's role in the group (a missing entry counts as a plain member).
    qint64 myRole() const;
    void initData();
    const QStringList& indexArray() const { return m_indexArray; }
    const QStringList& indexDisplayArray() const { return m_indexDisplayArray; }
    const SectionDict& memberSectionDict() const { return m_memberSectionDict; }
    GroupUserInfoPtr getSelectedMemberInfo(const NSIndexPath& indexPath) const;
    GroupUserInfoPtr selectedMemberInfo() const { return m_selectedMemberInfo; }

    // The "Menu" item's actions.
    void showCreatorActionSheet();
    void showCreatorWithPromotionActionSheet();
    void showCreatorWithDemotionActionSheet();
    void showManagerActionSheet();

    void viewDidLoad() override;
    QStringList notificationNameArray() const override;
    void recvNotification(const Notification& notification) override;

    int numberOfSectionsInTableView(UITableView* tableView) override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;
    QString titleForHeaderInSection(UITableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(UITableView* tableView, int section) override;
    bool canEditRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void commitEditingStyle(UITableView* tableView, UITableViewCellEditingStyle style, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    void rebuild();
    void removeBySwipe(GroupUserInfoPtr member);
    // The sheet of `titles` over the screen on top, each action run on `selectedMemberInfo`.
    void presentSheet(const QStringList& titles);
    void runSheetAction(const QString& title);

    GroupInfoPtr m_groupInfoBO;
    SectionDict m_memberSectionDict;
    QStringList m_indexArray;
    QStringList m_indexDisplayArray;
    GroupUserInfoPtr m_selectedMemberInfo;
};
