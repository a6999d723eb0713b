/*
 * Shows friend requests and their answers as table rows and lets the user agree from the row
 * itself. A row's look and its tap both depend on the status stored in IMRequestService, read
 * afresh each time, not on the notice. Agreeing goes through WholeUserInfoService, and its success
 * callback reloads the table so that the rows read the status again. Buttons keep a row number, so
 * a change to the rows has to be followed by a reload.
 */
#include "chat/FriendNotificationConversationController.h"

#include "chat/NotificationListCells.h"
#include "chat/message/CustomMessages.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/im/ui/IMKitResources.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "session/db/IMRequestService.h"
#include "session/service/WholeUserInfoService.h"

namespace {
constexpr qint64 friendListKAgreed = 2;

// The stored request's status; 1 (pending) when none is stored.
qint64 friendListStoredStatus(qint64 reqId)
{
    const std::optional<AddFriendReqPO> po = IMRequestService::getInstance().getAddFriendReqPOById(reqId);
    // A record without a status counts as pending too: a null status gives 1 and a stored 0 gives
    // 0, both below friendListKAgreed.
    return po && po->status ? *po->status : 1;
}

void friendListShowPortrait(UIImageView* view, const std::optional<QString>& url)
{
    // The placeholder is the final picture for a missing or empty address, and is handed to the
    // URL load otherwise.
    const QPixmap placeholder = IMKitResources::defaultUserPortrait();
    const QString text = url.value_or(QString());
    if (text.isEmpty()) {
        view->setImage(placeholder);
    } else {
        view->setImageWithURL(QUrl(text), placeholder);
    }
}
} // namespace

FriendNotificationConversationController::FriendNotificationConversationController(QObject* parent)
    : NotificationTableController(parent)
{
}

void FriendNotificationConversationController::viewDidLoad()
{
    NotificationTableController::viewDidLoad();
    tableView()->registerClass<FriendNotificationCell>(FriendNotificationCell::kReuseIdentifier);
}

UITableViewCell* FriendNotificationConversationController::cellForRowAtIndexPath(UITableView* tv, const NSIndexPath& ip)
{
    auto* cell = tv->dequeueReusableCell<FriendNotificationCell>(FriendNotificationCell::kReuseIdentifier, ip);
    // Cells are reused, so the former row's content is cleared first. The branches below fill just
    // what their notice has, and a row without a message returns right after this.
    cell->reset();
    const IMMessage* message = messageAt(ip.row);
    if (!message) return cell;
    if (const auto* c = message->contentAs<AddFriendRequestMessage>()) {
        if (const auto& req = c->request) {
            friendListShowPortrait(cell->portraitView, req->userInfo.userPortrait);
            cell->nameLabel->setText(req->userInfo.userNickName.value_or(QString()));
            cell->secLabel->setText(QStringLiteral("请求加您为好友"));
            UIButton* button = cell->processBtn;
            button->show();
            const qint64 status = friendListStoredStatus(req->reqId);
            if (status < friendListKAgreed) {
                button->setTitle(QStringLiteral("同意"));
                button->setTitleColor(Palette::theme());
                // The disabled state gets the same colour, so the title looks alike whether or not
                // the button is enabled.
                button->setTitleColor(Palette::theme(), UIControlState::Disabled);
                button->setEnabled(true);
                // The row is kept by value and looked up again on the click; no pointer into the
                // message list is held.
                const int row = ip.row;
                // QPointer turns null when the controller is destroyed, which makes a late click
                // do nothing.
                QPointer<FriendNotificationConversationController> self(this);
                button->addTarget(this, [self, row] {
                    if (self) self->agreeFriendReq(row);
                });
            } else {
                // Any status above 2 reads as refused: 2 gives "已同意", 3 gives "已拒绝".
                button->setTitle(status == friendListKAgreed ? QStringLiteral("已同意") : QStringLiteral("已拒绝"));
                button->setTitleColor(Palette::textLight());
                button->setTitleColor(Palette::textLight(), UIControlState::Disabled);
                button->setEnabled(false);
            }
        }
    } else if (const auto* c = message->contentAs<AddFriendRequestResultMessage>()) {
        if (const auto& result = c->result) {
            // A result without user info falls back to an empty user: placeholder portrait and
            // blank name, but the answer text is still set.
            const BaseUserInfoBO user = result->userInfo.value_or(BaseUserInfoBO());
            friendListShowPortrait(cell->portraitView, user.userPortrait);
            cell->nameLabel->setText(user.userNickName.value_or(QString()));
            cell->secLabel->setText(result->dealStatus == friendListKAgreed ? QStringLiteral("同意了您的好友申请")
                                                                  : QStringLiteral("拒绝了您的好友申请"));
        }
    }
    cell->layoutSubviews();
    return cell;
}

void FriendNotificationConversationController::didSelectRowAtIndexPath(UITableView*, const NSIndexPath& ip)
{
    // The selection stays until the next reload clears it.
    const IMMessage* message = messageAt(ip.row);
    if (!message) return;
    ScreenRouter& router = ScreenRouter::current();
    if (const auto* c = message->contentAs<AddFriendRequestMessage>()) {
        if (!c->request) return;
        // The same test as in the cell, so a row offering "同意" is also the one that opens the
        // request screen.
        if (friendListStoredStatus(c->request->reqId) < friendListKAgreed) {
            UIViewController* screen = router.makeAddFriendRequest(*message);
            if (screen && navigationController()) {
                showViewController(screen, true);
            } else {
                // Without a navigation controller nobody takes over the new screen, so it is freed
                // here; deleting null is harmless.
                delete screen;
            }
        } else {
            router.jumpFrom(this, c->request->userInfo, nullptr, nullptr);
        }
    } else if (const auto* c = message->contentAs<AddFriendRequestResultMessage>()) {
        if (c->result && c->result->userInfo) router.jumpFrom(this, *c->result->userInfo, nullptr, nullptr);
    }
}

void FriendNotificationConversationController::agreeFriendReq(int row)
{
    const IMMessage* message = messageAt(row);
    const auto* content = message ? message->contentAs<AddFriendRequestMessage>() : nullptr;
    if (!content || !content->request) return;
    // A copy, so the request does not depend on the row staying in the list during the service
    // call.
    const AddFriendReq req = *content->request;
    const ScreenSave save(this);
    WholeUserInfoService::getInstance().dealFriendReq(
        req.reqId, friendListKAgreed, req.userInfo,
        [this, save] {
            // isLive() comes first, so tableView() is not called on this once the screen is gone.
            if (save.isLive() && tableView()) tableView()->reloadData();
            save.succeed(QStringLiteral("同意好友申请成功"));
        },
        save.failed());
}

void FriendNotificationConversationController::receivedNotice(const IMMessage& message)
{
    rows().prepend(message);
    // Prepending moves the old row 0 to row 1; the reload fills the cells again, so their buttons
    // capture the new numbers.
    tableView()->reloadData();
    tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), UITableViewScrollPosition::Top, true);
}

#include "moc_FriendNotificationConversationController.cpp"
