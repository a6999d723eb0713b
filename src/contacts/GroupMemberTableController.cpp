/*
 * Sorts a group's members into titled sections, shows them in a table and lets the owner or a
 * manager change or remove them. The path runs from m_groupInfoBO through buildSections into the
 * key list, the title list and the member dictionary, which the table callbacks then read by
 * section and row. These three are refilled together by initData, so the table must be reloaded
 * after it. A tap stores the member in m_selectedMemberInfo before the person screen opens, and
 * the sheet actions started from that screen work on the stored member. The static rule methods
 * depend only on their arguments and decide which rows can be swiped and which actions are
 * offered.
 */
#include "contacts/GroupMemberTableController.h"
#include "contacts/ContactsResources.h"
#include "foundation/ui/ShellResources.h"
#include "contacts/GroupSurveyCells.h"
#include "contacts/MemberTableCell.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

#include <algorithm>

namespace {
const QString kMemberMemberCellId = QStringLiteral("member_cell");
const QString kMemberOtherKey = QStringLiteral("#");
constexpr double kMemberRowHeight = 53;
constexpr double kMemberHeaderHeight = 21;
constexpr double kMemberHiddenFooter = 0.00001;
constexpr int kMemberHeaderTitleLeft = 18;

// These titles also identify the actions: presentSheet picks the style by comparing them, and
// runSheetAction picks the request. They must therefore stay different from one another.
const QString kMemberCancel = QStringLiteral("取消");
const QString kMemberPromote = QStringLiteral("提升管理员");
const QString kMemberRevoke = QStringLiteral("撤销管理员");
const QString kMemberRemove = QStringLiteral("删除成员");

// Role badges: the owner's gold and the managers' green.
QColor ownerBadge() { return Palette::badgeOwner(); }
QColor managerBadge() { return Palette::badgeManager(); }

qint64 roleOf(const GroupUserInfoBO& member)
{
    // A member without a role counts as a plain member.
    return member.groupUserRole.value_or(GroupMemberTableController::kRoleMember);
}
} // namespace

// The other section keys are one character long, so this word can't collide with them.
const QString GroupMemberTableController::kManagersKey = QStringLiteral("managers");

GroupMemberTableController::GroupMemberTableController(QObject* parent) : BaseTableViewController(parent)
{
    ContactsResources::ensureLoaded();
}

// ---- rules ----

bool GroupMemberTableController::matchLetter(const QString& text)
{
    // The check must come first, because at(0) isn't allowed on an empty string.
    if (text.isEmpty()) return false;
    const QChar first = text.toLower().at(0);
    // "Zhang" gives 'z' and passes; "9" or a Chinese character falls outside the range and fails.
    return first >= QLatin1Char('a') && first <= QLatin1Char('z');
}

void GroupMemberTableController::buildSections(const GroupInfoBO& group, QStringList& indexArray,
                                               QStringList& indexDisplayArray, SectionDict& memberSectionDict)
{
    // Only the dictionary needs clearing here, as the two lists are refilled further down. A group
    // without a member dictionary ends with all three empty.
    memberSectionDict.clear();
    if (group.groupMemberDict) {
        for (const GroupUserInfoPtr& member : *group.groupMemberDict) {
            if (!member) continue;
            // The fallback 0 is neither the owner's nor a manager's role, so a member without a
            // role is sorted by letter.
            const qint64 role = member->groupUserRole.value_or(0);
            if (role == kRoleOwner || role == kRoleManager) {
                // The subscript creates the list on first use, so a section exists only when it
                // has at least one member.
                QList<GroupUserInfoPtr>& managers = memberSectionDict[kManagersKey];
                if (role == kRoleOwner) {
                    // The owner goes to the front whenever it turns up in the loop. canSwipe
                    // relies on this when it treats row 0 of section 0 as the owner's.
                    managers.prepend(member);
                } else {
                    managers.append(member);
                }
                continue;
            }
            // By the nick name's letters only, whatever name the row shows.
            const QString latin = member->getNicknamePinyin();
            // "lisi" goes under "L"; an empty text, or one that starts with a digit, goes under
            // "#".
            const QString key = matchLetter(latin) ? latin.left(1).toUpper() : kMemberOtherKey;
            memberSectionDict[key].append(member);
        }
    }
    indexArray = memberSectionDict.keys();
    // QMap returns its keys in ascending order, which would put the lower-case "managers" after
    // "Z", so the keys are sorted again. For example "#", "B", "managers" becomes "managers", "#",
    // "B".
    std::sort(indexArray.begin(), indexArray.end(), [](const QString& a, const QString& b) {
        // When both keys are the managers' key this returns false, as std::sort requires of equal
        // elements.
        if (a == kManagersKey || b == kManagersKey) return a == kManagersKey && b != kManagersKey;
        return QString::compare(a, b, Qt::CaseSensitive) < 0;   // "#" before "A"
    });
    indexDisplayArray.clear();
    for (const QString& key : std::as_const(indexArray)) {
        // Titles are added in the order of indexArray, so one section number fits both lists.
        // Three members under "L" give "L(3人)".
        const qsizetype count = memberSectionDict.value(key).size();
        indexDisplayArray << (key == kManagersKey ? QStringLiteral("群主、管理员(%1人)").arg(count)
                                                  : QStringLiteral("%1(%2人)").arg(key).arg(count));
    }
}

bool GroupMemberTableController::canSwipe(qint64 myRole, const NSIndexPath& indexPath)
{
    // The role isn't looked up for the row; its position decides. That holds because buildSections
    // puts the owner first and the managers after it in section 0, and because myRole reads the
    // same member dictionary.
    if (myRole == kRoleOwner) return !(indexPath.section == 0 && indexPath.row == 0);
    if (myRole == kRoleManager) return indexPath.section != 0;
    return false;
}

bool GroupMemberTableController::offersMenu(qint64 myRole, qint64 targetRole)
{
    // For the owner this is true whatever the target's role, the own row included;
    // didSelectRowAtIndexPath sorts out the own row separately.
    return myRole == kRoleOwner || (myRole == kRoleManager && targetRole == kRoleMember);
}

QStringList GroupMemberTableController::sheetActions(qint64 myRole, qint64 targetRole)
{
    if (myRole == kRoleOwner) {
        if (targetRole == kRoleManager) return {kMemberCancel, kMemberRevoke, kMemberRemove};
        if (targetRole == kRoleMember) return {kMemberCancel, kMemberPromote, kMemberRemove};
        // An empty list makes presentSheet show nothing.
        return {};
    }
    if (myRole == kRoleManager && targetRole == kRoleMember) return {kMemberCancel, kMemberRemove};
    return {};
}

QString GroupMemberTableController::shownName(const GroupUserInfoBO& member)
{
    return GroupMemberSurveyCell::memberName(member);
}

qint64 GroupMemberTableController::myRole() const
{
    const UserInfoPtr me = WholeUserInfoService::getInstance().curUserInfo();
    // Without a session user, a group or a member dictionary the viewer gets the role that has no
    // rights, so no row can be swiped and no menu appears.
    if (!me || !m_groupInfoBO || !m_groupInfoBO->groupMemberDict) return kRoleMember;
    const GroupUserInfoPtr mine = m_groupInfoBO->groupMemberDict->value(me->userId.value_or(0));
    return mine ? roleOf(*mine) : kRoleMember;
}

void GroupMemberTableController::initData()
{
    if (m_groupInfoBO) {
        buildSections(*m_groupInfoBO, m_indexArray, m_indexDisplayArray, m_memberSectionDict);
    } else {
        // All three are emptied together; leaving one filled would let titles or rows of an
        // earlier group remain.
        m_indexArray.clear();
        m_indexDisplayArray.clear();
        m_memberSectionDict.clear();
    }
}

GroupUserInfoPtr GroupMemberTableController::getSelectedMemberInfo(const NSIndexPath& indexPath) const
{
    // An index path can be older than the last rebuild and point past the current lists. Such a
    // path gives null, which the callers check before they use the member.
    if (indexPath.section < 0 || indexPath.section >= m_indexArray.size()) return nullptr;
    const QList<GroupUserInfoPtr> list = m_memberSectionDict.value(m_indexArray.at(indexPath.section));
    return indexPath.row >= 0 && indexPath.row < list.size() ? list.at(indexPath.row) : nullptr;
}

// ---- screen ----

void GroupMemberTableController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("群成员"));
    tableView()->setBackgroundColor(Palette::background());
    tableView()->registerClass<MemberTableCell>(kMemberMemberCellId);
    // The sections must be built before the reload, since the table takes its counts from them.
    initData();
    tableView()->reloadData();
}

QStringList GroupMemberTableController::notificationNameArray() const
{
    return {UserInfoNotifications::kUpdateUserInfo, UserInfoNotifications::kUpdateGroupUserInfo,
            UserInfoNotifications::kDeleteUserInfo};
}

void GroupMemberTableController::recvNotification(const Notification&)
{
    QPointer<GroupMemberTableController> self(this);
    // The rebuild is queued for the main thread, and the list may be gone by the time it runs,
    // hence the check of self. The notification's content isn't looked at: whichever one arrives,
    // all sections are built again.
    Dispatch::mainAsync([self] {
        if (self) self->rebuild();
    });
}

void GroupMemberTableController::rebuild()
{
    initData();
    if (tableView()) tableView()->reloadData();
}

// ---- table ----

int GroupMemberTableController::numberOfSectionsInTableView(UITableView*)
{
    return int(m_indexArray.size());
}

int GroupMemberTableController::numberOfRowsInSection(UITableView*, int section)
{
    if (section < 0 || section >= m_indexArray.size()) return 0;
    return int(m_memberSectionDict.value(m_indexArray.at(section)).size());
}

UITableViewCell* GroupMemberTableController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<MemberTableCell>(kMemberMemberCellId, indexPath);
    const GroupUserInfoPtr member = getSelectedMemberInfo(indexPath);
    if (!member) return cell;
    const qint64 role = member->groupUserRole.value_or(0);
    if (role == kRoleOwner || role == kRoleManager) {
        cell->roleLabel->setText(role == kRoleOwner ? QStringLiteral("群主") : QStringLiteral("管理员"));
        cell->setRoleColor(role == kRoleOwner ? ownerBadge() : managerBadge());
        cell->showRoleLabel(true);
    } else {
        // Cells are reused, so the badge has to be hidden explicitly or one from an earlier owner
        // or manager row would stay.
        cell->showRoleLabel(false);
    }
    ViewUtil::setImageWithAddress(cell->portraitImageView, member->userPortrait.value_or(QString()),
                                  UIImage::imageNamed(ContactsResources::kDefaultUserPortrait));
    cell->nameLabel->setText(shownName(*member));
    const QString tel = member->userTel.value_or(QString());
    cell->telLabel->setText(tel.isEmpty() ? QStringLiteral("未填写联系方式") : tel);
    const UserInfoPtr me = WholeUserInfoService::getInstance().curUserInfo();
    // The two fallbacks differ on purpose of the comparison: if both ids are missing, 0 is
    // compared with -1 and the row isn't marked as the viewer's own.
    const bool mine = me && me->userId.value_or(0) == member->userId.value_or(-1);
    cell->meLabel->setText(mine ? QStringLiteral("我") : QString());
    cell->meLabel->setVisible(mine);
    cell->layoutSubviews();
    return cell;
}

double GroupMemberTableController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return kMemberRowHeight;
}

double GroupMemberTableController::heightForHeaderInSection(UITableView*, int)
{
    return kMemberHeaderHeight;
}

double GroupMemberTableController::heightForFooterInSection(UITableView*, int)
{
    return kMemberHiddenFooter;
}

QString GroupMemberTableController::titleForHeaderInSection(UITableView*, int section)
{
    // QStringList::value returns an empty string for an index out of range, so no bounds check is
    // needed.
    return m_indexDisplayArray.value(section);
}

QWidget* GroupMemberTableController::viewForHeaderInSection(UITableView* tableView, int section)
{
    auto* header = ViewUtil::panel(nullptr, Palette::background());
    auto* label = new UILabel(titleForHeaderInSection(tableView, section), header);
    label->setObjectName(QStringLiteral("sectionTitle"));
    label->setFont(UIFont::systemFontOfSize(13));
    label->setTextColor(Qt::black);
    label->sizeToFit();
    // sizeToFit has to run first, because the label's height enters the centring: a label 15 high
    // in the 21-high header sits at (21 - 15) / 2 = 3.
    label->move(kMemberHeaderTitleLeft, (int(kMemberHeaderHeight) - label->height()) / 2);
    return header;
}

bool GroupMemberTableController::canEditRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    // The role is read again on each query, so a changed role in the group's data counts without a
    // rebuild.
    return getSelectedMemberInfo(indexPath) && canSwipe(myRole(), indexPath);
}

void GroupMemberTableController::commitEditingStyle(UITableView*, UITableViewCellEditingStyle style,
                                                    const NSIndexPath& indexPath)
{
    if (style != UITableViewCellEditingStyle::Delete) return;
    const GroupUserInfoPtr member = getSelectedMemberInfo(indexPath);
    if (!member) return;
    QPointer<GroupMemberTableController> self(this);
    // The closure keeps the member and not the index path: a rebuild while the question is open
    // can move the rows, and the path would then name somebody else.
    AlertUtil::alertWithCancel(QStringLiteral("确定将该用户移出么?"), this, [self, member] {
        if (self) self->removeBySwipe(member);
    });
}

void GroupMemberTableController::removeBySwipe(GroupUserInfoPtr member)
{
    if (!m_groupInfoBO || !member) return;
    // Here the list itself is the screen that saves; runSheetAction uses the screen on top
    // instead.
    const ScreenSave save(this);
    WholeUserInfoService::getInstance().kickMemberFromGroup(
        m_groupInfoBO->groupId.value_or(0), member->userId.value_or(0),
        save.succeeded(QStringLiteral("删除成员成功"), [this] { rebuild(); }), save.failed());
}

void GroupMemberTableController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    const GroupUserInfoPtr member = getSelectedMemberInfo(indexPath);
    if (!member) return;
    // This must be set before the jump, since the menu on the person screen later acts on this
    // member and not on a row.
    m_selectedMemberInfo = member;
    ScreenRouter& router = ScreenRouter::current();
    const UserInfoPtr me = WholeUserInfoService::getInstance().curUserInfo();
    const bool mine = me && me->userId.value_or(0) == member->userId.value_or(-1);
    const qint64 mineRole = myRole();
    // The own row, or a target the viewer has no rights over, opens the person screen without a
    // menu.
    if (mine || !offersMenu(mineRole, roleOf(*member))) {
        router.jumpFrom(this, static_cast<const BaseUserInfoBO&>(*member), nullptr, nullptr);
        return;
    }
    QPointer<GroupMemberTableController> self(this);
    // The viewer's role is fixed at the time of the tap, while showCreatorActionSheet reads the
    // target's role when the menu is pressed.
    auto* menu = new UIBarButtonItem(UIImage::imageNamed(ShellResources::kMenu, QSize(24, 24)), [self, mineRole] {
        if (!self) return;
        if (mineRole == kRoleOwner) {
            self->showCreatorActionSheet();
        } else {
            // Only a manager gets here, because offersMenu lets nobody but the owner and managers
            // through.
            self->showManagerActionSheet();
        }
    });
    menu->setTintColor(Qt::white);
    router.jumpFrom(this, static_cast<const BaseUserInfoBO&>(*member), nullptr, menu);
}

// ---- sheets ----

void GroupMemberTableController::showCreatorActionSheet()
{
    if (!m_selectedMemberInfo) return;
    // A target that is neither manager nor plain member gets no sheet.
    const qint64 role = roleOf(*m_selectedMemberInfo);
    if (role == kRoleManager) {
        showCreatorWithDemotionActionSheet();
    } else if (role == kRoleMember) {
        showCreatorWithPromotionActionSheet();
    }
}

void GroupMemberTableController::showCreatorWithPromotionActionSheet()
{
    presentSheet(sheetActions(kRoleOwner, kRoleMember));
}

void GroupMemberTableController::showCreatorWithDemotionActionSheet()
{
    presentSheet(sheetActions(kRoleOwner, kRoleManager));
}

void GroupMemberTableController::showManagerActionSheet()
{
    // The target role can be fixed here, as a manager is offered the menu only for plain members.
    presentSheet(sheetActions(kRoleManager, kRoleMember));
}

void GroupMemberTableController::presentSheet(const QStringList& titles)
{
    UINavigationController* nav = navigationController();
    // The person screen covers this list when the menu is pressed, so the sheet is presented from
    // the top of the stack.
    UIViewController* top = nav ? nav->topViewController() : nullptr;
    if (!top || titles.isEmpty()) return;
    auto* sheet = UIAlertController::alertControllerWithTitle(QString(), QString(), UIAlertControllerStyle::ActionSheet);
    QPointer<GroupMemberTableController> self(this);
    for (const QString& title : titles) {
        const UIAlertActionStyle style = title == kMemberCancel   ? UIAlertActionStyle::Cancel
                                         : title == kMemberRemove ? UIAlertActionStyle::Destructive
                                                            : UIAlertActionStyle::Default;
        // The handler stays empty for the cancel action, so choosing it starts no request.
        std::function<void(UIAlertAction*)> handler;
        if (title != kMemberCancel) {
            handler = [self, title](UIAlertAction*) {
                if (self) self->runSheetAction(title);
            };
        }
        sheet->addAction(UIAlertAction::actionWithTitle(title, style, handler));
    }
    top->presentViewController(sheet, true);
}

void GroupMemberTableController::runSheetAction(const QString& title)
{
    UINavigationController* nav = navigationController();
    UIViewController* top = nav ? nav->topViewController() : nullptr;
    const GroupUserInfoPtr member = m_selectedMemberInfo;
    if (!top || !member || !m_groupInfoBO) return;
    // The person screen on top saves.
    const ScreenSave save(top);
    WholeUserInfoService& svc = WholeUserInfoService::getInstance();
    const qint64 groupId = m_groupInfoBO->groupId.value_or(0);
    const qint64 memberId = member->userId.value_or(0);
    if (title == kMemberRemove) {
        // Back to the list, when the person screen is still on top.
        svc.kickMemberFromGroup(groupId, memberId, save.succeeded(QStringLiteral("删除成员成功"), save.leave()),
                                save.failed());
        return;
    }
    // Removal has returned above, so what remains is promoting or revoking. Both use the same call
    // and differ in the role sent: 2 to promote, 3 to revoke. Note the argument order: the
    // member's id comes first here, the group's id first in kickMemberFromGroup.
    const bool promote = title == kMemberPromote;
    svc.promoteMember(memberId, groupId, promote ? kRoleManager : kRoleMember,
                      save.succeeded(promote ? QStringLiteral("提升管理员成功") : QStringLiteral("撤销管理员成功")),
                      save.failed());
}

#include "moc_GroupMemberTableController.cpp"
