#pragma once
// The base of the six notice conversations (school notices, dormitory checks, trial signs,
// activities, courses, leave): the messaging kit's conversation screen, read-only, whose rows
// are the feature's notice cards.
//
// What it does for every one of them:
//  - on load: the back item "返回(n)" (ChatBackTitle) rebuilt on the GUI thread whenever the kit
//    reports an unread change; the navigation bar shown; the tab bar hidden while the screen
//    and what it opens are shown; photos saved, the new-message indicator on, no user names;
//    a plain "返回" back item for the screens it pushes; a white tint; no right item; the
//    kit's cell for undecodable messages registered;
//  - on each appearance: no input bar, the message list under the bar over the whole width
//    and the rest of the height;
//  - back pops and shows the tab bar again;
//  - undecodable messages take the kit's cell, 66 points high.
// A subclass registers its cards (registerNoticeCells), chooses a card per row
// (cellForCustomMessageAtIndexPath / sizeForCustomMessageAtIndexPath) and handles taps
// (didTapMessageCell). Screens of other features open through the router: pushFromNotice()
// pushes what the router made and does nothing for nullptr.
//
//   auto* screen = new DormNotificationConversationController;
//   screen->setConversationType(IMConversationTypePrivate);
//   screen->setTargetId("103");
//   screen->setTitle("查寝通知");
//   showViewController(screen, true);
//
// No request is sent and nothing is stored, apart from the kit's own read state.
#include "platform/im/ui/IMConversationViewController.h"

class NoticeConversationController : public IMConversationViewController {
    Q_OBJECT
public:
    static constexpr int kCardHeight = 80;
    static constexpr int kReSignCardHeight = 90;
    static constexpr int kUnknownMessageHeight = 66;

    explicit NoticeConversationController(QObject* parent = nullptr);

    // Kit hooks shared by the six screens.
    void notifyUpdateUnreadMessageCount() override;
    void leftBarButtonItemPressed() override;
    QSize sizeForUnknownMessageAtIndexPath(const NSIndexPath& indexPath, double width) override;

    // The row's model, or nullptr outside the list.
    const IMMessageModel* modelAt(const NSIndexPath& indexPath) const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The screen's own cards, registered under their reuse identifiers.
    virtual void registerNoticeCells() = 0;
    // Whether the screen hides the tab bar at load and shows it at back (the course screen
    // leaves it alone).
    virtual bool managesTabBar() const { return true; }
    // A dequeued card given the row's model.
    IMMessageBaseCell* noticeCell(const QString& identifier, const NSIndexPath& indexPath);
    // Pushes a screen that a card opens (made by the router); nothing for nullptr.
    void pushFromNotice(UIViewController* screen);
};
