#pragma once
// The chat screen of one conversation: a private chat, a group chat, or the conversation of a
// system account. It is the messaging kit's conversation screen with what the app adds:
//  - the back item "返回(n)" with the user's unread count elsewhere (ChatBackTitle), rebuilt
//    whenever the kit reports a change; back pops and shows the tab bar again;
//  - in groups the right button "GroupIcon" opening the group, portrait taps opening the user,
//    and names above others' messages (off in private chats);
//  - read-only conversations of system accounts (a private target id of 9999 or less): no
//    input bar;
//  - the e-mail binding card (BindEmailCell) and a plain card for other system notices;
//  - the location item of the input panel (the picker "选取位置"), the location view
//    ("位置信息") and the picture viewer behind taps on messages;
//  - camera photos go to the photo album once sent.
//
//   auto* chat = new ConversationViewController;
//   chat->setConversationType(IMConversationTypePrivate);
//   chat->setTargetId("10002");
//   chat->setTitle("李四");
//   showViewController(chat, true);
//
// The screen registers itself as the application's current screen once, when it loads; the
// received-message dispatch closes it (by exact class) when its friend or group goes away.
#include "chat/IMLocationController.h"
#include "chat/ShowBigPictureView.h"
#include "platform/im/ui/IMConversationViewController.h"
#include "platform/ui/UIButton.h"

#include <QPointer>

class ConversationViewController : public IMConversationViewController,
                                   public ShowBigPictureViewDelegate,
                                   public IMLocationDelegate {
    Q_OBJECT
public:
    static constexpr int kBindEmailHeight = 96;
    static constexpr int kUnknownMessageHeight = 66;

    explicit ConversationViewController(QObject* parent = nullptr);
    ConversationViewController(int conversationType, const QString& targetId, QObject* parent = nullptr);

    void hideTabBar();
    void showTabBar();
    // Opens the information screen of the conversation's group.
    void startGroupInfoController();
    // Sends each image as one picture message, in order, with an empty push text.
    void sendImageMessage(const QList<QImage>& images);

    // ShowBigPictureViewDelegate: the navigation bar hides while the viewer shows.
    void bigPictureWillAppear(ShowBigPictureView* view) override;
    void bigPictureWillDisappear(ShowBigPictureView* view) override;
    // IMLocationDelegate: sends the chosen place as a location message.
    void doneSelectLocation(const IMLocation& location, const QImage& image) override;

    // What the screen shows (read by tests).
    UIButton* groupButton() const { return m_groupButton; }
    ShowBigPictureView* bigPictureView() const { return m_bigPicture; }

    // Kit hooks.
    void notifyUpdateUnreadMessageCount() override;
    void leftBarButtonItemPressed() override;
    void didTapCellPortrait(const QString& userId) override;
    void presentImagePreviewController(const IMMessageModel& model) override;
    void presentLocationViewController(const IMLocationMessage& location) override;
    void pluginBoardViewDidClickItemWithTag(int tag) override;
    void saveNewPhotoToLocalSystemAfterSendingSuccess(const QImage& image) override;
    IMMessageBaseCell* cellForCustomMessageAtIndexPath(const NSIndexPath& indexPath) override;
    QSize sizeForCustomMessageAtIndexPath(const NSIndexPath& indexPath, double width) override;
    QSize sizeForUnknownMessageAtIndexPath(const NSIndexPath& indexPath, double width) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QPointer<UIButton> m_groupButton;
    QPointer<ShowBigPictureView> m_bigPicture;
};
