/*
 * Lists group notices as table rows: join requests, removals, departures, manager changes,
 * dismissals and join results. Loaded pages first pass preprocessMessageArray(), which drops
 * notices of groups the user no longer holds and deletes them from the message store in the
 * background. Rows then draw on three sources: the notice's payload, the user's group dictionary
 * in WholeUserInfoService and the request state in IMRequestService. Agreeing to a request goes
 * through the service and ends in a reload, which reads the stored state again. Buttons hold row
 * numbers, so changed rows need a reload.
 */
#include "chat/GroupNotificationConversationController.h"

#include "chat/NotificationListCells.h"
#include "chat/message/CustomMessages.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/im/IMKit.h"
#include "platform/im/ui/IMKitResources.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "session/db/IMRequestService.h"
#include "session/service/WholeUserInfoService.h"

namespace {
constexpr qint64 groupListKAgreed = 2;

GroupInfoPtr groupListLocalGroup(qint64 groupId)
{
    const auto& groups = WholeUserInfoService::getInstance().curUserGroupDict();
    // Null covers two cases: the group dictionary is not there yet, or it has no such group.
    // Callers have to test the result.
    return groups ? groups->value(groupId) : nullptr;
}

QString groupListLocalGroupName(qint64 groupId)
{
    const GroupInfoPtr group = groupListLocalGroup(groupId);
    // An unknown group and a group without a name both give an empty string, so row texts can take
    // the result directly.
    return group ? group->groupName.value_or(QString()) : QString();
}

bool groupListHoldsGroup(qint64 groupId)
{
    const auto& groups = WholeUserInfoService::getInstance().curUserGroupDict();
    // With no dictionary the answer is false, the same as for a group the user is not in.
    return groups && groups->contains(groupId);
}

// The stored state of a join request: pending while below 2, and when nothing is stored.
struct groupListJoinState {
    bool pending = true;
    // Stays 1 for every pending request, even if the stored value is 0; another value is set just
    // together with pending = false.
    qint64 status = 1;
    QString dealer;
};

groupListJoinState groupListJoinStateOf(qint64 reqId)
{
    groupListJoinState state;
    const std::optional<JoinGroupReqPO> po = IMRequestService::getInstance().getJoinGroupReqPOById(reqId);
    // All three conditions are needed to leave pending: a record, a status in it, and a status of
    // at least 2. Stored 1 keeps the defaults, while 3 gives pending = false and status 3.
    if (po && po->status && *po->status >= groupListKAgreed) {
        state.pending = false;
        state.status = *po->status;
        state.dealer = po->dealUserNickname.value_or(QString());
    }
    return state;
}

void groupListLoadPortrait(UIImageView* view, const std::optional<QString>& url, const QPixmap& placeholder)
{
    // A missing address and an empty one are treated alike, so no load is started for an empty
    // URL.
    const QString text = url.value_or(QString());
    if (text.isEmpty()) {
        view->setImage(placeholder);
    } else {
        view->setImageWithURL(QUrl(text), placeholder);
    }
}

QString groupListOrEmpty(const std::optional<QString>& text)
{
    return text.value_or(QString());
}
} // namespace

GroupNotificationConversationController::GroupNotificationConversationController(QObject* parent)
    : NotificationTableController(parent)
{
}

void GroupNotificationConversationController::viewDidLoad()
{
    NotificationTableController::viewDidLoad();
    tableView()->registerClass<GroupNotificationCell>(GroupNotificationCell::kReuseIdentifier);
    tableView()->registerClass<GroupNotification2Cell>(GroupNotification2Cell::kReuseIdentifier);
}

// Filters one loaded page, keeping its order. Four kinds of notice are tested against the user's
// groups; dismissals, the user's own removal and join results pass untested, since they can
// concern a group the user does not hold.
QList<IMMessage> GroupNotificationConversationController::preprocessMessageArray(const QList<IMMessage>& page)
{
    QList<IMMessage> kept;
    QList<qint64> gone;
    for (const IMMessage& message : page) {
        // Stays empty for kinds that are not tested and for notices without a payload, and an
        // empty id skips the group check below.
        std::optional<qint64> groupId;
        bool known = true;   // a notice without its payload has no group to test
        if (const auto* c = message.contentAs<JoinGroupRequestMessage>()) {
            if (c->joinGroupReq) groupId = c->joinGroupReq->groupId;
        } else if (const auto* c = message.contentAs<GroupKickMemberMessage>()) {
            if (c->groupKickMember) groupId = c->groupKickMember->groupId;
        } else if (const auto* c = message.contentAs<GroupMemberQuitMessage>()) {
            if (c->quitGroup) groupId = c->quitGroup->groupId;
        } else if (const auto* c = message.contentAs<GroupSetManagersMessage>()) {
            if (c->groupSetManager) groupId = c->groupSetManager->groupId;
        } else if (message.contentIs<JoinGroupRequestHandledMessage>()) {
            // Left out of the rows but not added to gone, so the stored message remains.
            continue;
        }
        // For example, a request for group 7 is kept while the dictionary has key 7 and dropped
        // once it has not.
        if (groupId) known = groupListHoldsGroup(*groupId);
        if (known) {
            kept << message;
        } else if (message.messageId > 0) {
            // Just messages with a positive id can be deleted by id; one with 0 or less is hidden
            // without being queued.
            gone << message.messageId;
        }
    }
    if (!gone.isEmpty()) {
        // A pass of its own on the pool; nothing waits for it, and a notice it misses is
        // hidden again on the next load.
        Dispatch::globalAsync([gone] { IMKit::getInstance().client().deleteMessages(gone); });
    }
    return kept;
}

// One height serves both cell classes, so GroupNotification2Cell rows are as tall as the others.
double GroupNotificationConversationController::rowHeight() const { return GroupNotificationCell::rowHeight(); }

// Picks the cell class by notice kind, clears the reused cell, then fills it from the first
// matching kind. A notice without its payload leaves the cell as reset() made it.
UITableViewCell* GroupNotificationConversationController::cellForRowAtIndexPath(UITableView* tv, const NSIndexPath& ip)
{
    const IMMessage* message = messageAt(ip.row);
    // Departures have no third line and no button to fill, so they use the other cell class and
    // return early. Rows without a message fall through to the common class.
    if (message && message->contentIs<GroupMemberQuitMessage>()) {
        auto* cell = tv->dequeueReusableCell<GroupNotification2Cell>(GroupNotification2Cell::kReuseIdentifier, ip);
        cell->reset();
        // contentIs() above has already confirmed the type, which is why contentAs() is
        // dereferenced without a test.
        const auto& quit = message->contentAs<GroupMemberQuitMessage>()->quitGroup;
        if (quit) {
            groupListLoadPortrait(cell->portraitView, quit->userInfo.userPortrait, IMKitResources::defaultUserPortrait());
            cell->nameLabel->setText(groupListOrEmpty(quit->userInfo.userNickName));
            // The name comes from the user's own group dictionary, as the payload is read just for
            // the group id here.
            cell->secLabel->setText(QStringLiteral("已退出 %1").arg(groupListLocalGroupName(quit->groupId)));
        }
        cell->layoutSubviews();
        return cell;
    }

    auto* cell = tv->dequeueReusableCell<GroupNotificationCell>(GroupNotificationCell::kReuseIdentifier, ip);
    cell->reset();
    const QPixmap userPlaceholder = IMKitResources::defaultUserPortrait();
    const QPixmap groupPlaceholder = IMKitResources::defaultGroupPortrait();
    if (!message) {
        return cell;
    }
    if (const auto* c = message->contentAs<JoinGroupRequestMessage>()) {
        if (const auto& req = c->joinGroupReq) {
            groupListLoadPortrait(cell->portraitView, req->userInfo.userPortrait, userPlaceholder);
            const QString nick = groupListOrEmpty(req->userInfo.userNickName);
            cell->nameLabel->setText(nick);
            cell->secLabel->setText(QStringLiteral("申请加入 %1").arg(groupListLocalGroupName(req->groupId)));
            // Read on each fill, so a reload is enough to turn a pending row into a handled one.
            const groupListJoinState state = groupListJoinStateOf(req->reqId);
            UIButton* button = cell->processBtn;
            button->show();
            if (state.pending) {
                const QString greeting = req->reqInfo.value_or(QString());
                // An empty greeting is replaced by a standard one built from the nickname: "Li"
                // gives "大家好,我是Li".
                cell->thirdLabel->setText(greeting.isEmpty() ? QStringLiteral("大家好,我是%1").arg(nick) : greeting);
                button->setTitle(QStringLiteral("同意"));
                button->setTitleColor(Palette::theme());
                // Set for the disabled state as well, so that the title keeps its colour whatever
                // the enabled flag.
                button->setTitleColor(Palette::theme(), UIControlState::Disabled);
                button->setEnabled(true);
                // The click handler keeps the number, not the message pointer, because the list
                // can change before the click. agreeToJoinGroup() looks the row up again.
                const int row = ip.row;
                // Becomes null with the controller's destruction, so the handler then does
                // nothing.
                QPointer<GroupNotificationConversationController> self(this);
                button->addTarget(this, [self, row] {
                    if (self) self->agreeToJoinGroup(row);
                });
            } else {
                cell->thirdLabel->setText(QStringLiteral("处理人 %1").arg(state.dealer));
                // In this branch the status is at least 2, so everything other than 2 shows as
                // refused.
                button->setTitle(state.status == groupListKAgreed ? QStringLiteral("已同意") : QStringLiteral("已拒绝"));
                button->setTitleColor(Palette::textLight());
                button->setTitleColor(Palette::textLight(), UIControlState::Disabled);
                button->setEnabled(false);
            }
        }
    } else if (const auto* c = message->contentAs<GroupDismissedMessage>()) {
        if (const auto& group = c->groupInfo) {
            // A dismissed group gets the default picture without any load; its name and owner come
            // from the payload, not from the dictionary.
            cell->portraitView->setImage(groupPlaceholder);
            cell->nameLabel->setText(groupListOrEmpty(group->groupName));
            cell->secLabel->setText(QStringLiteral("群组已经被解散"));
            cell->thirdLabel->setText(QStringLiteral("群主 %1").arg(groupListOrEmpty(group->crtUserName)));
        }
    } else if (const auto* c = message->contentAs<GroupKickMemberMessage>()) {
        if (const auto& kick = c->groupKickMember) {
            // The payload gives just the id and the people involved. If the group is not in the
            // dictionary, the row shows the placeholder and an empty name.
            const GroupInfoPtr group = groupListLocalGroup(kick->groupId);
            groupListLoadPortrait(cell->portraitView, group ? group->groupFlag : std::nullopt, groupPlaceholder);
            cell->nameLabel->setText(group ? groupListOrEmpty(group->groupName) : QString());
            cell->secLabel->setText(QStringLiteral("已将 %1 移出群").arg(groupListOrEmpty(kick->userInfo.userNickName)));
            cell->thirdLabel->setText(QStringLiteral("处理人 %1").arg(kick->dealUserNickName));
        }
    } else if (const auto* c = message->contentAs<GroupKickMessage>()) {
        if (const auto& kick = c->groupKick) {
            // Here the group details travel in the notice, so the row can be drawn after the user
            // has lost the group.
            groupListLoadPortrait(cell->portraitView, kick->groupInfo.groupFlag, groupPlaceholder);
            cell->nameLabel->setText(groupListOrEmpty(kick->groupInfo.groupName));
            cell->secLabel->setText(QStringLiteral("已将您移出群"));
            cell->thirdLabel->setText(QStringLiteral("处理人 %1").arg(kick->dealUserNickName));
        }
    } else if (const auto* c = message->contentAs<GroupSetManagersMessage>()) {
        if (const auto& set = c->groupSetManager) {
            const GroupInfoPtr group = groupListLocalGroup(set->groupId);
            groupListLoadPortrait(cell->portraitView, group ? group->groupFlag : std::nullopt, groupPlaceholder);
            cell->nameLabel->setText(group ? groupListOrEmpty(group->groupName) : QString());
            const QString member = groupListOrEmpty(set->groupUserInfo.userNickName);
            // Role 2 reads as an appointment, any other as a withdrawal. A missing role counts as
            // 0 and so shows "取消".
            cell->secLabel->setText(set->groupUserInfo.groupUserRole.value_or(0) == 2
                                        ? QStringLiteral("将 %1 设置为管理员").arg(member)
                                        : QStringLiteral("取消 %1 管理员身份").arg(member));
            // The person shown is the creator of the local group, not someone named in the notice;
            // an unknown group leaves the name blank.
            cell->thirdLabel->setText(QStringLiteral("处理人 %1").arg(group ? groupListOrEmpty(group->crtUserName) : QString()));
        }
    } else if (const auto* c = message->contentAs<JoinGroupRequestResultMessage>()) {
        if (const auto& result = c->joinGroupReqResult) {
            // The group is optional inside the result. Without it the picture and name fall back,
            // while the two text lines are still set.
            const std::optional<GroupInfoDTO>& group = result->groupInfo;
            groupListLoadPortrait(cell->portraitView, group ? group->groupFlag : std::nullopt, groupPlaceholder);
            cell->nameLabel->setText(group ? groupListOrEmpty(group->groupName) : QString());
            cell->secLabel->setText(QStringLiteral("同意了您的加群申请"));
            cell->thirdLabel->setText(QStringLiteral("处理人 %1").arg(result->dealUserNickName));
        }
    }
    // Runs after the texts and the button are set, so the layout works with the final content.
    cell->layoutSubviews();
    return cell;
}

void GroupNotificationConversationController::didSelectRowAtIndexPath(UITableView* tv, const NSIndexPath& ip)
{
    // Deselected first and without animation, so the highlight is cleared on every path below,
    // including the early returns.
    tv->deselectRowAtIndexPath(ip, false);
    const IMMessage* message = messageAt(ip.row);
    if (!message) return;
    ScreenRouter& router = ScreenRouter::current();
    if (const auto* c = message->contentAs<JoinGroupRequestMessage>()) {
        if (!c->joinGroupReq) return;
        // The stored state decides, as it does for the button: a pending request opens the request
        // screen, a handled one the applicant.
        if (groupListJoinStateOf(c->joinGroupReq->reqId).pending) {
            UIViewController* screen = router.makeJoinGroupRequest(*message);
            if (screen && navigationController()) {
                showViewController(screen, true);
            } else {
                // Reached when no screen was made or there is no navigation controller to show it.
                // In the second case the screen has no other owner, so it is deleted; deleting
                // null does nothing.
                delete screen;
            }
        } else {
            router.jumpFrom(this, c->joinGroupReq->userInfo, nullptr, nullptr);
        }
    } else if (message->contentIs<GroupDismissedMessage>()) {
        AlertUtil::alert(QStringLiteral("群组已经被解散"), this);
    } else if (const auto* c = message->contentAs<GroupKickMessage>()) {
        // The cast passes the group as its base type by reference, without making a copy.
        if (c->groupKick) router.jumpFrom(this, static_cast<const BaseGroupInfo&>(c->groupKick->groupInfo), nullptr, nullptr);
    } else if (const auto* c = message->contentAs<GroupMemberQuitMessage>()) {
        if (c->quitGroup) router.jumpFrom(this, c->quitGroup->userInfo, nullptr, nullptr);
    } else if (const auto* c = message->contentAs<GroupSetManagersMessage>()) {
        if (c->groupSetManager) {
            router.jumpFrom(this, static_cast<const BaseUserInfoBO&>(c->groupSetManager->groupUserInfo), nullptr, nullptr);
        }
    } else if (const auto* c = message->contentAs<JoinGroupRequestResultMessage>()) {
        if (c->joinGroupReqResult && c->joinGroupReqResult->groupInfo) {
            // The payload holds a transfer object, so it is converted first. The local keeps the
            // converted group alive for the whole router call.
            const GroupInfoBO group = c->joinGroupReqResult->groupInfo->toGroupInfoBO();
            router.jumpFrom(this, static_cast<const BaseGroupInfo&>(group), nullptr, nullptr);
        }
    }
    // A removal of a member, and any other notice, opens nothing.
}

// Runs from the row's button. The row is checked again, so a number that is out of date and now
// points to another kind of notice ends without a request.
void GroupNotificationConversationController::agreeToJoinGroup(int row)
{
    const IMMessage* message = messageAt(row);
    const auto* content = message ? message->contentAs<JoinGroupRequestMessage>() : nullptr;
    if (!content || !content->joinGroupReq) return;
    // Copied out of the list, so the values passed on do not depend on the row still being there.
    const JoinGroupReq req = *content->joinGroupReq;
    // Both callbacks hold a copy of this guard, and the success one uses it to learn whether the
    // screen still exists.
    const ScreenSave save(this);
    WholeUserInfoService::getInstance().dealJoinGroupReq(
        req.reqId, req.groupId, req.userInfo, groupListKAgreed,
        [this, save] {
            save.succeed(QStringLiteral("同意加群申请成功"));
            // The order in the condition matters: isLive() has to be true before tableView() is
            // called on this. The reload then replaces the button's "同意" according to the stored
            // state.
            if (save.isLive() && tableView()) tableView()->reloadData();
        },
        save.failed());
}

void GroupNotificationConversationController::receivedNotice(const IMMessage& message)
{
    // A handled-request notice is never a row; the dispatch stores its state, which the
    // reload shows on the request's row.
    if (!message.contentIs<JoinGroupRequestHandledMessage>()) rows().prepend(message);
    // Needed in both cases. After a prepend the old row 0 is row 1, and the buttons must capture
    // the new numbers; after a handled notice the rows are the same but their state may differ.
    tableView()->reloadData();
    // Jumps to the top without animation, also when no row was added.
    tableView()->setContentOffset(QPointF(0, 0), false);
}

#include "moc_GroupNotificationConversationController.cpp"
