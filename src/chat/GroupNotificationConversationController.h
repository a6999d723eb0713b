#pragma once
// The group notice list: the notices of the system account that sends group notices, newest
// first. Join requests to a group of the user (with "同意" while pending), results of the
// user's own join requests, members removed, the user removed, members who left, managers set
// or withdrawn and groups dismissed. Notices of a group the user no longer holds (requests,
// removals, departures, manager changes) are hidden and deleted from the kit's store as pages
// load, off the GUI thread and without waiting; handled-request notices are never shown.
//
// Rows: a join request reads the applicant, "申请加入 <group>" and the greeting while pending
// (or "大家好,我是<nick>" without one) with "同意" in the green; handled, "处理人 <nick>" and an
// inactive grey "已同意" / "已拒绝". A request with no stored state counts as pending. A row of
// a kind the list has no cell for, or of a notice without its payload, is empty and does
// nothing. Taps: a pending request opens the join request screen (through the router), a
// handled one the applicant; a dismissal alerts "群组已经被解散"; a removal of a member opens
// nothing; the others open the user or group screen.
#include "chat/NotificationTableController.h"

class GroupNotificationConversationController : public NotificationTableController {
    Q_OBJECT
public:
    explicit GroupNotificationConversationController(QObject* parent = nullptr);

    void viewDidLoad() override;
    // As high as the three-line rows need (GroupNotificationCell::rowHeight).
    double rowHeight() const override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    // The row's button: agrees to the join request of that row through the session service.
    void agreeToJoinGroup(int row);
    // The page's notices to show; starts the deletion of those of groups no longer held.
    QList<IMMessage> preprocessMessageArray(const QList<IMMessage>& page) override;

protected:
    void receivedNotice(const IMMessage& message) override;
};
