/*
 * Builds the whole screen from a role and a shared group object. The role picks an entry of a
 * static rules table, and the rows, the second button and the leave flow read that entry instead
 * of testing the role themselves. Cells are made from the group on request, so a reload is enough
 * to show a change. Notifications come back through the main queue, and m_leaving tells the
 * screen's own removal of the group from one made elsewhere. The group has to be set before the
 * view loads, because the user's member record is looked up once, at that point.
 */
#include "contacts/JoinedGroupInfoController.h"
#include "contacts/ContactsButtonFooter.h"
#include "contacts/ContactsResources.h"
#include "contacts/FriendInfoHeadCell.h"
#include "contacts/GroupMemberTableController.h"
#include "contacts/GroupSettingViewController.h"
#include "contacts/GroupSurveyCells.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/editors/TextEditViewController.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/im/IMMessage.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

#include <memory>

namespace {
// Too small to see but above 0, for the sections that carry no buttons.
constexpr double kJoinedHiddenFooter = 0.00001;

// Gives 0 when the session has no current user or that user has no id; a member lookup with it
// then asks for key 0.
qint64 sessionUserId()
{
    const UserInfoPtr me = WholeUserInfoService::getInstance().curUserInfo();
    return me ? me->userId.value_or(0) : 0;
}
} // namespace

// The initialisers follow the field order of RoleRules, so a new field has to be added to all
// three. The manager's true, false, false, for example, means: edits the profile, does not reload
// on appearing, leaves rather than dismisses. The entries are function statics, so references and
// pointers to them stay valid while the program runs.
const JoinedGroupInfoController::RoleRules& JoinedGroupInfoController::rulesOf(Role role)
{
    static const RoleRules owner{true, true, true, QStringLiteral("解散该群"), QStringLiteral("解散群组成功"), false};
    static const RoleRules manager{true, false, false, QStringLiteral("退出群组"), QStringLiteral("退出群组成功"), false};
    static const RoleRules member{false, false, false, QStringLiteral("退出群组"), QStringLiteral("退出群组成功"), true};
    switch (role) {
    case Role::Owner: return owner;
    case Role::Manager: return manager;
    // Leaves the switch for the return below it, so a value outside the enum also gets the
    // member's rules, which do not allow editing or dismissing.
    case Role::Member: break;
    }
    return member;
}

// Starts with an empty group instead of a null pointer: groupInfoBO() and the table callbacks
// dereference m_groupInfoBO without a check.
JoinedGroupInfoController::JoinedGroupInfoController(Role role, QObject* parent)
    : BaseTableViewController(parent), m_role(role), m_groupInfoBO(std::make_shared<GroupInfoBO>())
{
    ContactsResources::ensureLoaded();
}

void JoinedGroupInfoController::setGroupInfoBO(const GroupInfoBO& group)
{
    const auto& groups = WholeUserInfoService::getInstance().curUserGroupDict();
    // A missing dictionary and an id that is not in it both end in null, which leads to the copy
    // on the next line.
    const GroupInfoPtr held = groups ? groups->value(group.groupId.value_or(0)) : nullptr;
    setGroupInfoBO(held ? held : std::make_shared<GroupInfoBO>(group));
}

void JoinedGroupInfoController::setGroupInfoBO(GroupInfoPtr group)
{
    // Null is turned into an empty group, which keeps the pointer non-null as the constructor left
    // it.
    m_groupInfoBO = group ? std::move(group) : std::make_shared<GroupInfoBO>();
}

const GroupInfoBO& JoinedGroupInfoController::groupInfoBO() const
{
    return *m_groupInfoBO;
}

void JoinedGroupInfoController::viewDidLoad()
{
    // The user's own member record first: the base builds the table, which asks for its rows.
    if (m_groupInfoBO->groupMemberDict) {
        // value() gives null when the user is not among the members; the card row then shows "未设置"
        // and the card editor opens empty.
        m_curGroupUserInfo = m_groupInfoBO->groupMemberDict->value(sessionUserId());
    }
    BaseTableViewController::viewDidLoad();
    navigationItem()->setBackBarButtonItem(new UIBarButtonItem(QStringLiteral("返回")));
}

void JoinedGroupInfoController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // Only the owner's rules ask for this reload; a manager's or member's screen is refreshed by
    // notifications.
    if (rules().reloadsOnAppear && tableView()) tableView()->reloadData();
}

QStringList JoinedGroupInfoController::notificationNameArray() const
{
    return {UserInfoNotifications::kAddUserInfo, UserInfoNotifications::kUpdateUserInfo,
            UserInfoNotifications::kDeleteUserInfo, UserInfoNotifications::kUpdateGroupInfo,
            UserInfoNotifications::kUpdateGroupUserInfo, UserInfoNotifications::kDeleteGroupInfo};
}

void JoinedGroupInfoController::recvNotification(const Notification& notification)
{
    // Both blocks below run later, when the screen may already be deleted. The QPointer is null by
    // then, where a captured this would dangle.
    QPointer<JoinedGroupInfoController> self(this);
    if (notification.name == UserInfoNotifications::kDeleteGroupInfo) {
        // The id is read out now and captured by value, since the notification is only a reference
        // and may not last until the block runs.
        const qint64 removed = notification.object.toLongLong();
        Dispatch::mainAsync([self, removed] {
            // While m_leaving is set, the removal is this screen's own doing, and leaveOrDismiss
            // closes it in its own way. Closing it here as well would cut that short.
            if (self && !self->m_leaving && removed == self->m_groupInfoBO->groupId.value_or(0)) {
                self->groupRemovedElsewhere();
            }
        });
        return;
    }
    Dispatch::mainAsync([self] {
        if (!self) return;
        // The other five names are not filtered by group or user: each of them refreshes the title
        // and the rows.
        self->setTitle(self->m_groupInfoBO->groupName.value_or(QString()));
        if (self->tableView()) self->tableView()->reloadData();
    });
}

void JoinedGroupInfoController::groupRemovedElsewhere()
{
    // The group is no longer the user's: its screen (and whatever was opened from it) closes.
    popWithScreensAbove();
}

// ---- table ----

int JoinedGroupInfoController::numberOfSectionsInTableView(UITableView*)
{
    return 3;
}

// Section 0 is the head, section 1 the members, tags and introduction, section 2 the card name
// and, for roles that edit the profile, the editor row. The height and highlight code ask this
// method for the size of section 2, so the role's effect on it is decided here.
int JoinedGroupInfoController::numberOfRowsInSection(UITableView*, int section)
{
    switch (section) {
    case 0: return 1;
    case 1: return 3;
    case 2: return mayEditProfile() ? 2 : 1;
    default: return 0;
    }
}

// Rows are told apart by section and row. heightForRowAtIndexPath, shouldHighlightRowAtIndexPath
// and didSelectRowAtIndexPath test the same positions, so a row that is added or moved has to be
// changed there too.
UITableViewCell* JoinedGroupInfoController::cellForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    const GroupInfoBO& group = *m_groupInfoBO;
    // A new cell for every request: the cells take their data once.
    UITableViewCell* made = nullptr;
    if (indexPath.section == 0 && indexPath.row == 0) {
        auto* cell = new FriendInfoHeadCell();
        cell->setGroup(group);
        made = cell;
    } else if (indexPath.section == 1 && indexPath.row == 0) {
        auto* cell = new GroupMemberSurveyCell();
        cell->headLabel->setText(QStringLiteral("群成员"));
        // A group whose members are not loaded gives the cell an empty dictionary.
        cell->setDataWithDict(group.groupMemberDict.value_or(GroupInfoBO::MemberDict()));
        made = cell;
    } else if (indexPath.section == 1 && indexPath.row == 1) {
        auto* cell = new GroupTagSurveyCell();
        cell->headLabel->setText(QStringLiteral("兴趣标签"));
        cell->setData(group.tagKeys());
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        made = cell;
    } else if (indexPath.section == 1 && indexPath.row == 2) {
        auto* cell = new TextHeadWithTextContentCell();
        cell->headLabel->setText(QStringLiteral("群介绍"));
        cell->setContent(group.groupDesc.value_or(QString()));
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        made = cell;
    } else if (indexPath.section == 2 && indexPath.row == 0) {
        auto* cell = new MyInfoTextCell();
        cell->headLabel->setText(QStringLiteral("修改群名片"));
        // No member record, no card name and an empty card name all end as an empty string here,
        // and so show the same placeholder.
        const QString card = m_curGroupUserInfo ? m_curGroupUserInfo->groupUserDesc.value_or(QString()) : QString();
        cell->contentLabel->setText(card.isEmpty() ? QStringLiteral("未设置") : card);
        cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
        made = cell;
    } else if (indexPath.section == 2 && indexPath.row == 1 && mayEditProfile()) {
        auto* cell = new TextContentCell();
        cell->contentLabel->setText(QStringLiteral("编辑群资料"));
        cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
        made = cell;
    } else {
        // An unexpected position still gets a plain cell, because the pointer is dereferenced
        // right below.
        made = new UITableViewCell();
    }
    made->layoutSubviews();
    return made;
}

double JoinedGroupInfoController::heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    if (indexPath.section == 0 && indexPath.row == 0) return 80;
    if (indexPath.section == 1 && indexPath.row == 0) return 70;
    if (indexPath.section == 1 && indexPath.row == 1) return 44;
    if (indexPath.section == 1 && indexPath.row == 2) {
        // Measured on a freshly built cell of the row.
        return TextCellMetrics::measuredRowHeight<TextHeadWithTextContentCell>(cellForRowAtIndexPath(tableView, indexPath));
    }
    // A member has one row here, so row 0 gets 44 and row 1 falls through to 0; with two rows, for
    // owner and manager, both get 44.
    if (indexPath.section == 2 && indexPath.row < numberOfRowsInSection(tableView, 2)) return 44;
    return 0;
}

double JoinedGroupInfoController::heightForHeaderInSection(UITableView*, int section)
{
    return section == 0 ? 17 : 22;
}

double JoinedGroupInfoController::heightForFooterInSection(UITableView*, int section)
{
    return section == 2 ? ContactsButtonFooter::kTwoButtonHeight : kJoinedHiddenFooter;
}

// Every call for section 2 builds a new footer with new buttons, and m_firstBtn and m_secBtn move
// on to the latest pair. They are QPointers, so they turn null once a footer is deleted with its
// buttons.
QWidget* JoinedGroupInfoController::viewForFooterInSection(UITableView*, int section)
{
    if (section != 2) return nullptr;
    UIButton* first = ContactsButtonFooter::makeButton(QStringLiteral("发消息"), Palette::theme(), nullptr);
    UIButton* second = ContactsButtonFooter::makeButton(rules().leaveTitle, Palette::destructive(), nullptr);
    auto* footer = new ContactsButtonFooter(first, second);
    // The footer gets the screen's width and the height that heightForFooterInSection reports
    // before its buttons are laid out.
    footer->resize(view()->width(), int(ContactsButtonFooter::kTwoButtonHeight));
    footer->layoutButtons();
    QPointer<JoinedGroupInfoController> self(this);
    first->addTarget(this, [self] {
        if (self) self->firstButtonClicked();
    });
    second->addTarget(this, [self] {
        if (self) self->secondButtonClicked();
    });
    m_firstBtn = first;
    m_secBtn = second;
    return footer;
}

// Only rows that didSelectRowAtIndexPath acts on light up: the members row, the card name and,
// where the role has it, the profile editor.
bool JoinedGroupInfoController::shouldHighlightRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    if (indexPath.section == 1) return indexPath.row == 0;
    if (indexPath.section == 2) return indexPath.row < numberOfRowsInSection(tableView, 2);
    return false;
}

void JoinedGroupInfoController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    // Done before the check for a navigation controller, so the row does not stay selected when
    // nothing can be opened.
    tableView->deselectRowAtIndexPath(indexPath, false);
    UINavigationController* nav = navigationController();
    if (!nav) return;
    if (indexPath.section == 1 && indexPath.row == 0) {
        auto* members = new GroupMemberTableController();
        // The next screen is handed the shared pointer rather than the group by value.
        members->setGroupInfoBO(m_groupInfoBO);
        showViewController(members, true);
    } else if (indexPath.section == 2 && indexPath.row == 0) {
        openCardEditor();
    } else if (indexPath.section == 2 && indexPath.row == 1 && mayEditProfile()) {
        auto* setting = new GroupSettingViewController();
        setting->setGroupInfoBO(m_groupInfoBO);
        showViewController(setting, true);
    }
}

// ---- card name ----

void JoinedGroupInfoController::openCardEditor()
{
    auto* editor = new TextEditViewController();
    editor->setTitle(QStringLiteral("群名片"));
    editor->setTextPlaceHolder(QStringLiteral("请输入群名片"));
    editor->setContentString(m_curGroupUserInfo ? m_curGroupUserInfo->groupUserDesc.value_or(QString()) : QString());
    editor->setInputMaxLength(10);
    QPointer<JoinedGroupInfoController> self(this);
    // The editor only collects the text. Its button calls back to this screen, which stays below
    // it in the stack, and the QPointer makes the button do nothing if this screen has gone.
    editor->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("完成"), [self] {
        if (self) self->changeGroupDesc();
    }));
    showViewController(editor, true);
}

void JoinedGroupInfoController::changeGroupDesc()
{
    UINavigationController* nav = navigationController();
    // No pointer to the editor is kept: it is taken from the top of the stack. qobject_cast gives
    // null for another kind of screen, so a call made while something else is on top saves
    // nothing.
    auto* editor = nav ? qobject_cast<TextEditViewController*>(nav->topViewController()) : nullptr;
    if (!editor || !editor->editTextField()) return;
    // Without a member record, the id of the session's user is used instead.
    const qint64 memberId = m_curGroupUserInfo ? m_curGroupUserInfo->userId.value_or(0) : sessionUserId();
    // The editor saves: its overlay, and it closes.
    const ScreenSave save(editor);
    // The text goes as typed: nothing is trimmed, an empty text clears the card name.
    WholeUserInfoService::getInstance().changeGroupUserDesc(
        editor->editTextField()->text(), m_groupInfoBO->groupId.value_or(0), memberId, memberId,
        save.succeeded(QStringLiteral("修改群名片成功"), save.leave()), save.failed());
}

// ---- buttons ----

bool JoinedGroupInfoController::openedFromConversation() const
{
    UINavigationController* nav = navigationController();
    if (!nav) return false;
    const QList<UIViewController*> stack = nav->viewControllers();
    // The screen below is counted from the top of the stack: in root, chat, info the size is 3 and
    // index 1 is the chat. The answer therefore holds only while this screen is the top one.
    if (stack.size() < 2) return false;
    const UIViewController* below = stack.at(stack.size() - 2);
    // The exact class name is compared, so a subclass of the chat screen with its own Q_OBJECT
    // would not match.
    return qstrcmp(below->metaObject()->className(), ScreenRouter::kConversationClassName) == 0;
}

void JoinedGroupInfoController::firstButtonClicked()
{
    UINavigationController* nav = navigationController();
    if (!nav) return;
    // The chat lies right below, so going back to it avoids stacking a second conversation for the
    // group.
    if (openedFromConversation()) {
        popIfOnTop();
        return;
    }
    ScreenRouter& router = ScreenRouter::current();
    // The conversation is addressed by the group's id written as text, with the group's name
    // passed along.
    UIViewController* chat = router.makeConversation(IMConversationTypeGroup,
                                                     QString::number(m_groupInfoBO->groupId.value_or(0)),
                                                     m_groupInfoBO->groupName.value_or(QString()));
    if (chat) router.jumpToConversationController(this, chat);
}

void JoinedGroupInfoController::secondButtonClicked()
{
    leaveOrDismiss();
}

// Raises m_leaving, sends one of two requests and leaves the rest to the callbacks: done closes
// the screen, failed lets it go on as before.
void JoinedGroupInfoController::leaveOrDismiss()
{
    const ScreenSave save(this);
    const RoleRules* rules = &this->rules();   // a static table: outlives the request
    // Set before the request goes out, so that a removal notification arriving ahead of the reply
    // is already ignored by recvNotification.
    m_leaving = true;
    const auto done = [this, save, rules] {
        // The lambda holds a plain this, so save is asked first, before any member is used.
        if (!save.isLive()) return;
        // Read before anything is popped, since popping changes the stack it looks at. The toast's
        // callback gets the stored answer.
        const bool fromConversation = openedFromConversation();
        if (rules->quietLeaveFromChat && fromConversation) {
            // Back to the root at once, without a toast: the conversation below is gone.
            if (save.overlay()) save.overlay()->hideAnimated(false);
            popToRootIfOnTop();
            return;
        }
        // An owner or manager who came from the chat sees the toast first and then goes to the
        // root, skipping the chat; from elsewhere just this screen is popped.
        save.succeed(rules->leaveToast, [this, fromConversation] {
            if (fromConversation) popToRootIfOnTop();
            else popIfOnTop();
        });
    };
    // After a failure the group is still there, so the flag is lowered and a later removal made
    // elsewhere closes the screen again.
    const auto failed = save.failed([this] { m_leaving = false; });
    const qint64 groupId = m_groupInfoBO->groupId.value_or(0);
    if (rules->dismisses) {
        WholeUserInfoService::getInstance().dismissGroup(groupId, done, failed);
    } else {
        WholeUserInfoService::getInstance().quitGroup(groupId, done, failed);
    }
}

#include "moc_JoinedGroupInfoController.cpp"
