#pragma once
// The contacts tab ("通讯录"): a search bar that opens the search for people by account number,
// the fixed rows "新的朋友" (the find screen) and "我的群组" (the group list), and the user's
// friends in sections by the first letter of the name shown for each (the remark when there is
// one, else the nick name; "#" for names that do not start with a Latin letter once turned into
// Latin letters), with a section index. A swipe on a friend offers "备注" to set the remark.
// The screen holds the store's own friend objects and rebuilds its index whenever the store
// reports a change of a user (on the GUI thread, whatever thread posted it).
#include "foundation/ui/BaseTableViewController.h"
#include "platform/ui/UISearchBar.h"
#include "session/service/WholeUserInfoService.h"

#include <QMap>
#include <QPointer>
#include <QStringList>

class TextEditViewController;

class FriendTableViewController : public BaseTableViewController, public UISearchBarDelegate {
    Q_OBJECT
public:
    using SectionDict = QMap<QString, QList<FriendInfoPtr>>;

    explicit FriendTableViewController(QObject* parent = nullptr);

    // The index of `friends`: the section titles in display order (the fixed section's "" first,
    // then "#" when present, then the letters) and the friends of each letter section, in the
    // map's order. Pure: it reads only its argument.
    static void buildIndex(const WholeUserInfoService::FriendDict& friends, QStringList& indexCharArray,
                           SectionDict& friendSectionDict);
    // The remark when present and not empty, else the nick name.
    static QString shownName(const FriendUserInfoBO& friendInfo);
    // The text in Latin letters without diacritics; "" stays "".
    static QString getPinyin(const QString& text);
    // The first character of the lower-cased text is one of a to z.
    static bool matchLetter(const QString& text);

    // Rebuilds the index from `friends` (the table is not reloaded).
    void initData(const WholeUserInfoService::FriendDict& friends);
    FriendInfoPtr getSelectedFriendInfo(const NSIndexPath& indexPath) const;
    const QStringList& indexCharArray() const { return m_indexCharArray; }
    const SectionDict& friendSectionDict() const { return m_friendSectionDict; }
    UISearchBar* searchBar() const { return m_searchBar; }

    // The find screen on its people tab (the "新的朋友" row and the add button).
    void startSearchViewController();
    void search();
    // The "完成" of the remark editor on top of the stack.
    void changeRemarkName();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    QStringList notificationNameArray() const override;
    void recvNotification(const Notification& notification) override;

    // UISearchBarDelegate: the bar never takes input; it opens the person search.
    bool searchBarShouldBeginEditing(UISearchBar* searchBar) override;

    // Table.
    int numberOfSectionsInTableView(UITableView* tableView) override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;
    QString titleForHeaderInSection(UITableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(UITableView* tableView, int section) override;
    bool canEditRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    QList<UITableViewRowAction> editActionsForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    QStringList sectionIndexTitlesForTableView(UITableView* tableView) override;
    int sectionForSectionIndexTitle(UITableView* tableView, const QString& title, int index) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    void rebuildFromStore();
    void openRemarkEditor(const NSIndexPath& indexPath);
    // Pushes with the tab bar hidden for the pushed screen only.
    void push(UIViewController* screen);

    QStringList m_indexCharArray;
    bool m_indexBuilt = false;   // built when the tab first appears
    SectionDict m_friendSectionDict;
    QPointer<UISearchBar> m_searchBar;
};
