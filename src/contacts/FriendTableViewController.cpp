/*
 * Groups the session's friends into letter sections below two fixed rows and opens the search,
 * group, friend and remark screens from them. Friends flow from the store through buildIndex into
 * m_indexCharArray and m_friendSectionDict, and the table callbacks read just these two. A section
 * number is a position in m_indexCharArray, with the fixed section at 0, so both members have to
 * change together and be followed by a table reload. The first build happens when the tab appears;
 * after that, store notifications and a saved remark trigger complete rebuilds.
 */
#include "contacts/FriendTableViewController.h"
#include "contacts/ContactsListParts.h"
#include "contacts/ContactsResources.h"
#include "contacts/FriendInfoViewController.h"
#include "contacts/FriendTableViewCell.h"
#include "contacts/GroupTableViewController.h"
#include "contacts/SearchFriendViewController.h"
#include "contacts/SearchPersonResultWithBarController.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/editors/TextEditViewController.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/model/PinyinUtil.h"

#include <algorithm>

namespace {
const QString kFixedSection;                        // the title of the fixed section
const QString kOtherSection = QStringLiteral("#");  // names that start with no Latin letter
const QString kFriendCellId = QStringLiteral("cell");
constexpr double kFriendRowHeight = 48;
constexpr double kHiddenFooter = 0.00001;

WholeUserInfoService::FriendDict storeFriends()
{
    // Without a friend dictionary the result is an empty one, which buildIndex turns into the
    // fixed section alone. Copying the dictionary copies shared pointers, so the friends in it are
    // still the store's own objects.
    const auto& friends = WholeUserInfoService::getInstance().curUserFriendDict();
    return friends ? *friends : WholeUserInfoService::FriendDict();
}
} // namespace

FriendTableViewController::FriendTableViewController(QObject* parent) : BaseTableViewController(parent)
{
    ContactsResources::ensureLoaded();
}

QString FriendTableViewController::shownName(const FriendUserInfoBO& friendInfo)
{
    const QString remark = friendInfo.friendsDesc.value_or(QString());
    return !remark.isEmpty() ? remark : friendInfo.userNickName.value_or(QString());
}

QString FriendTableViewController::getPinyin(const QString& text)
{
    return text.isEmpty() ? text : PinyinUtil::toLatin(text);
}

bool FriendTableViewController::matchLetter(const QString& text)
{
    // at(0) needs at least one character. "Zhang" passes through 'z', while "7up" fails and ends
    // up under "#".
    if (text.isEmpty()) return false;
    const QChar first = text.toLower().at(0);
    return first >= QLatin1Char('a') && first <= QLatin1Char('z');
}

void FriendTableViewController::buildIndex(const WholeUserInfoService::FriendDict& friends, QStringList& indexCharArray,
                                           SectionDict& friendSectionDict)
{
    // The fixed section is entered unconditionally, so its two rows remain when the user has no
    // friends. It gets no entry in friendSectionDict.
    indexCharArray = QStringList{kFixedSection};
    friendSectionDict.clear();
    for (const FriendInfoPtr& friendInfo : friends) {
        if (!friendInfo) continue;
        // The second toUpper() settles the case of the key: "bob" and "Bob" both give "BOB" and
        // share section "B". A friend with neither remark nor nick name gives an empty text and
        // goes to "#".
        const QString latin = getPinyin(shownName(*friendInfo).toUpper()).toUpper();
        const QString key = matchLetter(latin) ? latin.left(1) : kOtherSection;
        // A title is added with the first friend that needs it, so titles do not repeat and no
        // letter section is empty.
        if (!friendSectionDict.contains(key)) {
            indexCharArray << key;
            friendSectionDict.insert(key, {});
        }
        friendSectionDict[key] << friendInfo;
    }
    // By character code: "" first, then "#" (before "A"), then the letters.
    std::sort(indexCharArray.begin(), indexCharArray.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
}

void FriendTableViewController::initData(const WholeUserInfoService::FriendDict& friends)
{
    buildIndex(friends, m_indexCharArray, m_friendSectionDict);
    // From here on notifications rebuild the list, and viewWillAppear no longer does.
    m_indexBuilt = true;
}

FriendInfoPtr FriendTableViewController::getSelectedFriendInfo(const NSIndexPath& indexPath) const
{
    // Null stands for a fixed row or a path that no longer fits the index, so callers have to test
    // the result. With titles "", "#", "A", "B", section 2 and row 0 give the first friend under
    // "A".
    if (indexPath.section <= 0 || indexPath.section >= m_indexCharArray.size()) return nullptr;
    const QList<FriendInfoPtr> list = m_friendSectionDict.value(m_indexCharArray.at(indexPath.section));
    return indexPath.row >= 0 && indexPath.row < list.size() ? list.at(indexPath.row) : nullptr;
}

void FriendTableViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("通讯录"));
    ViewUtil::setBackgroundColor(view(), Palette::background());
    // The index is built when the tab first appears, not here: a view can be loaded without
    // being shown, and the pinyin of thousands of friends is paid only for a list seen.

    UITableView* table = tableView();
    table->setSectionIndexColor(Palette::theme());
    table->setBackgroundColor(Qt::white);
    table->setSectionIndexBackgroundColor(Qt::white);
    table->registerClass<FriendTableViewCell>(kFriendCellId);

    auto* bar = new UISearchBar();
    bar->resize(UIMetrics::kScreenWidth, 44);
    bar->setBarTintColor(Palette::groupedBackground());
    bar->setTintColor(Palette::theme());
    bar->setPlaceholder(QStringLiteral("搜索"));
    bar->setDelegate(this);
    // A guarded pointer: searchBar() returns null once the bar has been deleted.
    m_searchBar = bar;
    table->setTableHeaderView(bar);

    QPointer<FriendTableViewController> self(this);
    auto* add = new UIBarButtonItem(UIImage::imageNamed(ContactsResources::kAddFriend, QSize(20, 20)), [self] {
        if (self) self->search();
    });
    add->setTintColor(Qt::white);
    navigationItem()->setRightBarButtonItem(add);
    // As long as the index is unbuilt there are zero sections, so even the fixed rows are absent
    // until viewWillAppear.
    table->reloadData();
}

QStringList FriendTableViewController::notificationNameArray() const
{
    return {UserInfoNotifications::kAddUserInfo, UserInfoNotifications::kUpdateUserInfo,
            UserInfoNotifications::kDeleteUserInfo};
}

void FriendTableViewController::recvNotification(const Notification&)
{
    // Whatever changed, the list is built again from the store on the main queue.
    QPointer<FriendTableViewController> self(this);
    // Both tests run inside the queued block, not at posting time: the screen may be gone by then,
    // or may have built its index in between.
    Dispatch::mainAsync([self] {
        // Before the tab first appears there is nothing to rebuild: it reads the store then.
        if (self && self->m_indexBuilt) self->rebuildFromStore();
    });
}

void FriendTableViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // Only the first appearance builds; returning from a pushed screen keeps the index, which
    // notifications have kept up to date.
    if (!m_indexBuilt) rebuildFromStore();
}

void FriendTableViewController::rebuildFromStore()
{
    // The index must be replaced before the reload, because the reload asks the callbacks for
    // counts and rows taken from it. The table is tested since the index can be built without one.
    initData(storeFriends());
    if (tableView()) tableView()->reloadData();
}

void FriendTableViewController::push(UIViewController* screen)
{
    ContactsListParts::pushWithoutTabBar(this, screen);
}

void FriendTableViewController::startSearchViewController()
{
    push(new SearchFriendViewController());
}

void FriendTableViewController::search()
{
    push(new SearchFriendViewController());
}

bool FriendTableViewController::searchBarShouldBeginEditing(UISearchBar*)
{
    // The tap is used as a button: the navigation bar is hidden, the person search is pushed, and
    // false keeps the bar from starting to edit. Without a navigation controller the tap does
    // nothing.
    if (UINavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(true, true);
        push(new SearchPersonResultWithBarController());
    }
    return false;
}

// ---- the remark ----

void FriendTableViewController::openRemarkEditor(const NSIndexPath& indexPath)
{
    const FriendInfoPtr friendInfo = getSelectedFriendInfo(indexPath);
    if (!friendInfo) return;
    // Opens empty: an untouched "完成" clears the remark.
    auto* editor = new TextEditViewController();
    // The friend itself is handed over, not its index path: a rebuild while the editor is open can
    // move the friend to another row or section.
    editor->setCacheObj(QVariant::fromValue(friendInfo));
    editor->setTitle(QStringLiteral("备注"));
    editor->setTextPlaceHolder(QStringLiteral("请输入备注"));
    QPointer<FriendTableViewController> self(this);
    editor->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("完成"), [self] {
        if (self) self->changeRemarkName();
    }));
    push(editor);
}

void FriendTableViewController::changeRemarkName()
{
    UINavigationController* nav = navigationController();
    // The editor is found as the top screen of the stack, so this has to run while it is still
    // there; otherwise nothing is saved.
    auto* editor = nav ? qobject_cast<TextEditViewController*>(nav->topViewController()) : nullptr;
    if (!editor || !editor->editTextField()) return;
    const FriendInfoPtr friendInfo = editor->cacheObj().value<FriendInfoPtr>();
    if (!friendInfo) return;
    // The editor saves: its overlay, and it closes.
    const ScreenSave save(editor);
    save.overlay()->setLabelText(QStringLiteral("正在设置备注"));
    QPointer<FriendTableViewController> self(this);
    WholeUserInfoService::getInstance().updateFriendDesc(
        editor->editTextField()->text(), friendInfo->userId.value_or(0),
        [self, save] {
            // A full rebuild is needed because the remark decides the section: giving "Bob" the
            // remark "Amy" moves him from "B" to "A". `save` is captured by value and used outside
            // the test of `self`, so the editor is still finished off when this list is gone.
            if (self) self->rebuildFromStore();
            save.succeed(QStringLiteral("修改备注成功"), save.leave());
        },
        save.failed());
}

// ---- table ----

int FriendTableViewController::numberOfSectionsInTableView(UITableView*)
{
    return int(m_indexCharArray.size());
}

int FriendTableViewController::numberOfRowsInSection(UITableView*, int section)
{
    // The two fixed rows exist only in code. This count has to agree with cellForRowAtIndexPath
    // and didSelectRowAtIndexPath, which take row 0 as the new friends and the other row as the
    // groups.
    if (section == 0) return 2;
    if (section < 0 || section >= m_indexCharArray.size()) return 0;
    return int(m_friendSectionDict.value(m_indexCharArray.at(section)).size());
}

UITableViewCell* FriendTableViewController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<FriendTableViewCell>(kFriendCellId, indexPath);
    // Cells are reused between fixed rows and friends, so each branch sets both the text and the
    // picture.
    if (indexPath.section == 0) {
        const bool newFriends = indexPath.row == 0;
        cell->nameLabel->setText(newFriends ? QStringLiteral("新的朋友") : QStringLiteral("我的群组"));
        cell->portraitImageView->setImage(
            UIImage::imageNamed(newFriends ? ContactsResources::kNewFriend : ContactsResources::kMyGroup));
    } else if (const FriendInfoPtr friendInfo = getSelectedFriendInfo(indexPath)) {
        cell->nameLabel->setText(shownName(*friendInfo));
        ViewUtil::setImageWithAddress(cell->portraitImageView, friendInfo->userPortrait.value_or(QString()),
                                      UIImage::imageNamed(ContactsResources::kDefaultUserPortrait));
    }
    cell->layoutSubviews();
    return cell;
}

double FriendTableViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return kFriendRowHeight;
}

double FriendTableViewController::heightForHeaderInSection(UITableView*, int section)
{
    // Scales with the screen: a 375-point view gives 22.5, which viewForHeaderInSection cuts to 22
    // for the header widget.
    return section == 0 ? 0 : view()->width() * 0.06;
}

double FriendTableViewController::heightForFooterInSection(UITableView*, int)
{
    return kHiddenFooter;
}

QString FriendTableViewController::titleForHeaderInSection(UITableView*, int section)
{
    return section > 0 && section < m_indexCharArray.size() ? m_indexCharArray.at(section) : QString();
}

QWidget* FriendTableViewController::viewForHeaderInSection(UITableView* tableView, int section)
{
    return ContactsListParts::sectionHeader(titleForHeaderInSection(tableView, section),
                                            int(heightForHeaderInSection(tableView, section)));
}

bool FriendTableViewController::canEditRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    // Keeps the fixed rows out of swiping; they have no friend to set a remark for.
    return indexPath.section > 0;
}

QList<UITableViewRowAction> FriendTableViewController::editActionsForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    if (indexPath.section == 0) return {};
    QPointer<FriendTableViewController> self(this);
    return {UITableViewRowAction::rowActionWithStyle(UITableViewRowActionStyle::Normal, QStringLiteral("备注"),
                                                     [self](const UITableViewRowAction&, const NSIndexPath& row) {
                                                         // The row comes from the action call and is looked
                                                         // up again in openRemarkEditor, which does nothing
                                                         // if no friend stands there any more.
                                                         if (self) self->openRemarkEditor(row);
                                                     })};
}

QStringList FriendTableViewController::sectionIndexTitlesForTableView(UITableView*)
{
    return m_indexCharArray;
}

int FriendTableViewController::sectionForSectionIndexTitle(UITableView*, const QString&, int index)
{
    // The index strip shows m_indexCharArray itself, fixed title included, so a title's position
    // is already its section number. Filtering the titles in sectionIndexTitlesForTableView would
    // require a real lookup here.
    return index;
}

void FriendTableViewController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.section == 0) {
        if (indexPath.row == 0) {
            startSearchViewController();
        } else {
            push(new GroupTableViewController());
        }
        return;
    }
    // The index may have been rebuilt since the row was drawn, so the friend can be missing.
    const FriendInfoPtr friendInfo = getSelectedFriendInfo(indexPath);
    if (!friendInfo) return;
    auto* screen = new FriendInfoViewController();
    screen->setFriendUserInfo(friendInfo);   // the store's own object
    push(screen);
}

#include "moc_FriendTableViewController.cpp"
