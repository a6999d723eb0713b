#pragma once
// The user's group list ("群组"): the groups of the session in up to three sections by the
// user's own role in each, "我创建的" (owner), "我管理的" (manager) and "我加入的" (anything else,
// or no entry for the user), always in that order, empty sections hidden, groups of a section in
// the store's order. A tap opens the group's screen through the router, which chooses it by the
// group's creator, not by this section. The menu button offers "创建群" and "查找群"; the search
// bar never takes input but opens the search by group number. The list is rebuilt from the
// store whenever the session reports a group added, changed or removed (on the GUI thread).
#include "foundation/ui/BaseTableViewController.h"
#include "platform/ui/UISearchBar.h"
#include "session/service/WholeUserInfoService.h"

#include <QMap>
#include <QPointer>
#include <QStringList>

class UIBarButtonItem;

class GroupTableViewController : public BaseTableViewController, public UISearchBarDelegate {
    Q_OBJECT
public:
    using SectionDict = QMap<QString, QList<GroupInfoPtr>>;
    static const QString kCreatedSection;   // "我创建的"
    static const QString kManagedSection;   // "我管理的"
    static const QString kJoinedSection;    // "我加入的"

    explicit GroupTableViewController(QObject* parent = nullptr);

    // The section of `group` for the user `userId`: by the user's role in its member map.
    static QString sectionOf(const GroupInfoBO& group, qint64 userId);
    // The sections shown (a subsequence of created, managed, joined) and every section's groups
    // (all three titles present, empty lists included), groups in the map's order. Pure.
    static void buildSections(const WholeUserInfoService::GroupDict& groups, qint64 userId, QStringList& indexCharArray,
                              SectionDict& groupSectionDict);

    void initData(const WholeUserInfoService::GroupDict& groups);
    const QStringList& indexCharArray() const { return m_indexCharArray; }
    const SectionDict& groupSectionDict() const { return m_groupSectionDict; }
    GroupInfoPtr groupAt(const NSIndexPath& indexPath) const;
    UISearchBar* searchBar() const { return m_searchBar; }
    UIBarButtonItem* menuItem() const { return m_menuItem; }

    void showMenu();
    void createGroup();
    void showSearchGroup();

    void viewDidLoad() override;
    QStringList notificationNameArray() const override;
    void recvNotification(const Notification& notification) override;
    bool searchBarShouldBeginEditing(UISearchBar* searchBar) override;

    int numberOfSectionsInTableView(UITableView* tableView) override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;
    QString titleForHeaderInSection(UITableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(UITableView* tableView, int section) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    void rebuildFromStore();
    void push(UIViewController* screen);

    qint64 m_curUserId = 0;
    QStringList m_indexCharArray;
    SectionDict m_groupSectionDict;
    QPointer<UISearchBar> m_searchBar;
    QPointer<UIBarButtonItem> m_menuItem;
};
