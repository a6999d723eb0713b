#pragma once
// The unread count of the session's messages, kept in one place: which conversations count
// (private, group and system: the conversations the messages tab lists for people and notices,
// not discussions or service accounts) and the one badge that shows it, the messages tab's
// item. The app icon's number, as the app goes to the background, is the same count.
//
//   MessagesBadge::getInstance().attach(messagesNav->tabBarItem());   // the tab bar, once
//   MessagesBadge::getInstance().refresh();                           // a screen about to show
//   AppDelegate: setApplicationIconBadgeNumber(MessagesBadge::count());
//
// The badge follows the messaging kit's unread changes by itself (they may be reported on any
// thread; the item is written on the main queue): no screen writes it.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class UITabBarItem;

class MessagesBadge : public QObject {
    Q_OBJECT
public:
    static MessagesBadge& getInstance();

    // The conversation types whose unread messages count.
    static QList<int> countedConversationTypes();
    // The messaging kit's unread count over them, read now.
    static int count();
    // The badge for a count: none below 1, else the count in decimal.
    static QString badgeText(int count);

    // The item that shows the count (the messages tab's); it is written at once and on every
    // change from now on.
    void attach(UITabBarItem* item);
    UITabBarItem* item() const { return m_item; }
    // Reads the count again and writes the item: at once on the main thread, else on the main
    // queue.
    void refresh();

private:
    MessagesBadge();
    void write();
    QPointer<UITabBarItem> m_item;
};
