/*
 * Sorts the session's groups into role sections and serves them to the table. Loading and each
 * store notification take the same path: storeGroups copies the store's dictionary, initData hands
 * it to buildSections, and the table is reloaded. The table callbacks read only the resulting
 * title list and the dictionary of groups by title, so a section number is an index into the
 * titles shown. The user id has to be set before the first initData, because the role lookup
 * depends on it.
 */
#include "contacts/GroupTableViewController.h"
#include "contacts/ContactsListParts.h"
#include "contacts/ContactsResources.h"
#include "foundation/ui/ShellResources.h"
#include "contacts/CreateGroupController.h"
#include "contacts/FriendTableViewCell.h"
#include "contacts/SearchFriendViewController.h"
#include "contacts/SearchGroupResultWithBarViewController.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIPopupMenu.h"

namespace {
const QString kListGroupCellId = QStringLiteral("cell");
constexpr double kListGroupRowHeight = 48;
constexpr double kListHiddenFooter = 0.00001;
constexpr double kListHeaderHeightRatio = 0.06;
constexpr int kListHeaderTitleLeft = 18;
constexpr int kListMenuButtonSide = 24;
constexpr int kListMenuDrop = 15;   // the menu points this far below the bar button
constexpr qint64 kListRoleOwner = 1;
constexpr qint64 kListRoleManager = 2;

// Returns the dictionary by value, and an empty one when the store holds none, so callers need no
// null check and the sections are built from their own copy.
WholeUserInfoService::GroupDict storeGroups()
{
    const auto& groups = WholeUserInfoService::getInstance().curUserGroupDict();
    return groups ? *groups : WholeUserInfoService::GroupDict();
}
} // namespace

// These titles are both the header texts and the keys of the section dictionary; they must stay
// distinct, or two sections would share one list.
const QString GroupTableViewController::kCreatedSection = QStringLiteral("我创建的");
const QString GroupTableViewController::kManagedSection = QStringLiteral("我管理的");
const QString GroupTableViewController::kJoinedSection = QStringLiteral("我加入的");

GroupTableViewController::GroupTableViewController(QObject* parent) : BaseTableViewController(parent)
{
    ContactsResources::ensureLoaded();
}

QString GroupTableViewController::sectionOf(const GroupInfoBO& group, qint64 userId)
{
    // Stays empty when the group has no member map or the user has no entry in it. An empty
    // optional equals neither role constant, so such a group falls through to the joined section.
    std::optional<qint64> role;
    if (group.groupMemberDict) {
        if (const auto member = group.groupMemberDict->value(userId)) role = member->groupUserRole;
    }
    if (role == kListRoleOwner) return kCreatedSection;
    if (role == kListRoleManager) return kManagedSection;
    return kJoinedSection;
}

// Both output arguments are reset first, so the same members can be passed again on every rebuild.
// Titles start complete and in order, and the unused ones are removed at the end, which keeps the
// order without sorting.
void GroupTableViewController::buildSections(const WholeUserInfoService::GroupDict& groups, qint64 userId,
                                             QStringList& indexCharArray, SectionDict& groupSectionDict)
{
    indexCharArray = QStringList{kCreatedSection, kManagedSection, kJoinedSection};
    groupSectionDict.clear();
    // Every title gets a list up front, so the dictionary has all three keys even when no group
    // falls under one of them.
    for (const QString& title : std::as_const(indexCharArray)) groupSectionDict.insert(title, {});
    for (const GroupInfoPtr& group : groups) {
        if (group) groupSectionDict[sectionOf(*group, userId)] << group;
    }
    // Empty sections are not shown; their lists stay.
    indexCharArray.removeIf([&](const QString& title) { return groupSectionDict.value(title).isEmpty(); });
}

// Replaces the sections only; the caller has to reload the table afterwards, or it would go on
// showing rows counted from the old ones.
void GroupTableViewController::initData(const WholeUserInfoService::GroupDict& groups)
{
    buildSections(groups, m_curUserId, m_indexCharArray, m_groupSectionDict);
}

// Null for a section or row out of range, so callers can pass any index path and test the result.
// The section is looked up among the shown titles, not among all three.
GroupInfoPtr GroupTableViewController::groupAt(const NSIndexPath& indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= m_indexCharArray.size()) return nullptr;
    const QList<GroupInfoPtr> list = m_groupSectionDict.value(m_indexCharArray.at(indexPath.section));
    return indexPath.row >= 0 && indexPath.row < list.size() ? list.at(indexPath.row) : nullptr;
}

void GroupTableViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("群组"));
    // The tab bar stays hidden here and above: the opener pushed this list without it.

    QPointer<GroupTableViewController> self(this);
    // The button keeps this callback, so it holds a guarded pointer that turns null when the
    // controller is destroyed.
    auto* menu = new UIBarButtonItem(UIImage::imageNamed(ShellResources::kMenu, QSize(kListMenuButtonSide, kListMenuButtonSide)),
                                     [self] {
                                         if (self) self->showMenu();
                                     });
    menu->setTintColor(Qt::white);
    navigationItem()->setRightBarButtonItem(menu);
    // Kept so that showMenu can find the button's widget and place the menu under it.
    m_menuItem = menu;

    const UserInfoPtr me = WholeUserInfoService::getInstance().curUserInfo();
    // Must come before initData. With no current user the id is 0, and a group without a member
    // entry for 0 is listed as joined.
    m_curUserId = me ? me->userId.value_or(0) : 0;
    initData(storeGroups());

    UITableView* table = tableView();
    // Registered before the reload below, since cellForRowAtIndexPath dequeues by this identifier
    // and uses the cell without a check.
    table->registerClass<FriendTableViewCell>(kListGroupCellId);
    table->setBackgroundColor(Qt::white);
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::SingleLine);
    table->setSeparatorColor(Palette::separator());

    auto* bar = new UISearchBar();
    bar->resize(UIMetrics::kScreenWidth, 44);
    bar->setTintColor(Palette::theme());
    bar->setBarTintColor(Palette::background());   // a flat bar: the colour alone
    bar->setPlaceholder(QStringLiteral("搜索"));
    // Routes a tap on the bar to searchBarShouldBeginEditing, which opens the search screen
    // instead.
    bar->setDelegate(this);
    m_searchBar = bar;
    table->setTableHeaderView(bar);
    table->reloadData();
}

QStringList GroupTableViewController::notificationNameArray() const
{
    // All three lead to the same full rebuild, so recvNotification has no need to look at which
    // one arrived.
    return {UserInfoNotifications::kAddGroupInfo, UserInfoNotifications::kUpdateGroupInfo,
            UserInfoNotifications::kDeleteGroupInfo};
}

void GroupTableViewController::recvNotification(const Notification&)
{
    // Whatever thread posted it, the list is rebuilt from the store on the main queue.
    QPointer<GroupTableViewController> self(this);
    Dispatch::mainAsync([self] {
        // The screen may be gone by the time the queued block runs; the rebuild is then dropped.
        if (self) self->rebuildFromStore();
    });
}

void GroupTableViewController::rebuildFromStore()
{
    // The sections are renewed before the reload, because the table asks for its counts and cells
    // from them.
    initData(storeGroups());
    if (tableView()) tableView()->reloadData();
}

void GroupTableViewController::push(UIViewController* screen)
{
    ContactsListParts::pushWithoutTabBar(this, screen);
}

// ---- menu and search ----

void GroupTableViewController::showMenu()
{
    // Does nothing outside a navigation controller. The menu is shown in the navigation
    // controller's view, so its anchor rectangle has to be in that view's coordinates.
    UINavigationController* nav = navigationController();
    if (!nav || !m_menuItem) return;
    QWidget* barView = nav->view();
    QRect from;
    // The button's own position is used when the bar currently shows a widget for the item.
    if (QWidget* button = nav->navigationBar()->shownWidgetFor(m_menuItem)) {
        from = QRect(button->mapTo(barView, QPoint(0, 0)), button->size());
    } else {
        // Otherwise the anchor is a button-sized square near the top right: in a view 375 wide, x
        // = 375 - 24 - 12 = 339.
        from = QRect(barView->width() - kListMenuButtonSide - 12, 10, kListMenuButtonSide, kListMenuButtonSide);
    }
    from.translate(0, kListMenuDrop);
    QPointer<GroupTableViewController> self(this);
    const QColor entry = Palette::textDark();
    UIPopupMenu::showMenuInView(
        barView, from,
        {{UIImage::imageNamed(ContactsResources::kCreateGroup, QSize(20, 20)), QStringLiteral("创建群"), entry,
          [self] {
              if (self) self->createGroup();
          }},
         {UIImage::imageNamed(ContactsResources::kGroupSearch, QSize(20, 20)), QStringLiteral("查找群"), entry,
          [self] {
              if (self) self->showSearchGroup();
          }}},
        Qt::white);
}

void GroupTableViewController::createGroup()
{
    auto* form = new CreateGroupController();
    form->setTitle(QStringLiteral("创建群组"));   // the form titles itself when it loads
    push(form);
}

void GroupTableViewController::showSearchGroup()
{
    auto* search = new SearchFriendViewController();
    search->setFirstShowGroup(true);
    push(search);
}

bool GroupTableViewController::searchBarShouldBeginEditing(UISearchBar*)
{
    // Without a navigation controller a tap has no effect. The result is false either way, so the
    // bar never starts editing.
    if (UINavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(true, true);
        push(new SearchGroupResultWithBarViewController());
    }
    return false;
}

// ---- table ----

int GroupTableViewController::numberOfSectionsInTableView(UITableView*)
{
    return int(m_indexCharArray.size());
}

int GroupTableViewController::numberOfRowsInSection(UITableView*, int section)
{
    // The number indexes the shown titles; anything outside them has no rows.
    if (section < 0 || section >= m_indexCharArray.size()) return 0;
    return int(m_groupSectionDict.value(m_indexCharArray.at(section)).size());
}

UITableViewCell* GroupTableViewController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<FriendTableViewCell>(kListGroupCellId, indexPath);
    if (const GroupInfoPtr group = groupAt(indexPath)) {
        // A reused cell still carries its previous group, so the name is overwritten even when the
        // new one is missing, and the portrait is set along with it.
        cell->nameLabel->setText(group->groupName.value_or(QString()));
        ViewUtil::setImageWithAddress(cell->portraitImageView, group->groupFlag.value_or(QString()),
                                      UIImage::imageNamed(ContactsResources::kDefaultGroupPortrait));
    }
    cell->layoutSubviews();
    return cell;
}

double GroupTableViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return kListGroupRowHeight;
}

// The header follows the view's width, not its height: a width of 375 gives 22.5.
double GroupTableViewController::heightForHeaderInSection(UITableView*, int)
{
    return view()->width() * kListHeaderHeightRatio;
}

double GroupTableViewController::heightForFooterInSection(UITableView*, int)
{
    return kListHiddenFooter;
}

QString GroupTableViewController::titleForHeaderInSection(UITableView*, int section)
{
    return section >= 0 && section < m_indexCharArray.size() ? m_indexCharArray.at(section) : QString();
}

QWidget* GroupTableViewController::viewForHeaderInSection(UITableView* tableView, int section)
{
    // The header view takes whole pixels, so the 22.5 of a 375 wide view is cut to 22.
    return ContactsListParts::sectionHeader(titleForHeaderInSection(tableView, section),
                                            int(heightForHeaderInSection(tableView, section)), kListHeaderTitleLeft);
}

void GroupTableViewController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    // Deselected first, so the highlight goes away even when no group is found for the row.
    tableView->deselectRowAtIndexPath(indexPath, false);
    const GroupInfoPtr group = groupAt(indexPath);
    if (!group) return;
    ScreenRouter::current().jumpFrom(this, static_cast<const BaseGroupInfo&>(*group), nullptr, nullptr);
}

#include "moc_GroupTableViewController.cpp"
