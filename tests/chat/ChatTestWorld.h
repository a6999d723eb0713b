#pragma once
// Two users of the chat relay for the chat screen suites: "me" (10001, the app's kit client)
// and a peer (10002, a second kit that records what it receives), plus what the screens need
// around them: a window with the messages tab's navigation stack inside a tab bar.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "MessagesTab.h"

#include "chat/ConversationListViewController.h"
#include "chat/message/CustomMessages.h"
#include "devserver/ChatRelay.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "platform/im/IMBuiltinMessages.h"
#include "platform/im/IMKit.h"
#include "platform/time/PlatformClock.h"
#include "platform/im/IMWebSocketTransport.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBarController.h"

#include <QMutex>
#include <atomic>

namespace ChatTestWorld {

inline const QString kMe = QStringLiteral("10001");
inline const QString kPeer = QStringLiteral("10002");

struct Peer : IMReceiveMessageDelegate {
    std::unique_ptr<IMClient> client;
    mutable QMutex mutex;
    QList<IMMessage> received;
    void onReceived(const IMMessage& message, int) override
    {
        QMutexLocker l(&mutex);
        received << message;
    }
    QList<IMMessage> messages() const
    {
        QMutexLocker l(&mutex);
        return received;
    }
    void clear()
    {
        QMutexLocker l(&mutex);
        received.clear();
    }
};

inline std::unique_ptr<IMClient> connectedClient(ChatRelay& relay, const QString& userId, IMReceiveMessageDelegate* delegate)
{
    auto client = std::make_unique<IMClient>(std::make_unique<IMWebSocketTransport>(relay.url()));
    client->setTimeout(3000);
    client->setReceiveMessageDelegate(delegate);
    std::atomic<int> outcome{0};
    client->connectWithToken(relay.tokenForUser(userId.toLongLong()), [&](const QString&) { outcome = 1; },
                             [&] { outcome = 2; }, [&](int) { outcome = 3; });
    TestSupport::waitFor([&] { return outcome != 0; });
    if (outcome != 1) {
        qWarning() << "connect failed" << userId << int(outcome);
    }
    return client;
}

// Sends from `from` and waits until `to`'s store holds one more message of the conversation.
inline bool sendAndWait(IMClient& from, IMClient& to, int type, const QString& target, const QString& seenAs,
                        IMMessageContentPtr content)
{
    const int before = to.getMessageCount(type, seenAs);
    std::atomic<bool> sent{false};
    from.sendMessage(type, target, content, {}, {}, [&](qint64) { sent = true; }, [](int, qint64) {});
    return TestSupport::waitFor([&] { return sent.load(); })
        && TestSupport::waitFor([&] { return to.getMessageCount(type, seenAs) > before; });
}

// Unread received text messages put straight into the client's store.
inline bool addUnread(IMClient& client, int type, const QString& target, int count)
{
    static int serial = 0;
    for (int i = 0; i < count; ++i) {
        IMMessage m;
        m.conversationType = type;
        m.targetId = target;
        m.senderUserId = target;
        m.messageDirection = IMMessageDirectionReceive;
        m.receivedStatus = IMReceivedStatusUnread;
        m.sentTime = m.receivedTime = PlatformClock::systemNow().toMSecsSinceEpoch();
        m.content = IMTextMessage::messageWithContent(QStringLiteral("未读%1").arg(++serial));
        m.objectName = m.content->objectName();
        m.messageUId = QStringLiteral("test-unread-%1").arg(serial);
        if (!client.messageStore().insertMessage(m)) {
            return false;
        }
    }
    return true;
}

// The text of a screen's left item built like ViewUtil's back item.
inline QString backTitle(UIViewController* vc)
{
    UIBarButtonItem* item = vc->navigationItem()->leftBarButtonItem();
    QWidget* view = item ? item->customView() : nullptr;
    auto* label = view ? view->findChild<UILabel*>() : nullptr;
    return label ? label->text() : QString();
}

// A window whose root is a tab bar with the messages tab's stack (a plain root screen).
struct TabWindow {
    UIWindow window;
    UITabBarController* tabs = new UITabBarController;
    UINavigationController* nav = new UINavigationController(new UIViewController);
    TabWindow()
    {
        nav->viewControllers().first()->setTitle(QStringLiteral("消息"));
        NavigationBarStyle::apply(nav);   // the app's green bar
        tabs->setViewControllers({nav});
        window.setRootViewController(tabs);
        window.show();
    }
};

} // namespace ChatTestWorld
