#pragma once
// The messaging kit's own store for the app tests: opened in the test's data folder, and
// unread received messages put into it.
#include "platform/im/IMBuiltinMessages.h"
#include "platform/im/IMKit.h"
#include "platform/time/PlatformClock.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

namespace KitTestStore {

inline bool open()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir().mkpath(folder)
        && IMKit::getInstance().client().messageStore().open(QDir(folder).filePath(QStringLiteral("kit.db")));
}

// `count` unread text messages received in the conversation; false when one is not stored.
inline bool addUnread(int conversationType, const QString& targetId, int count)
{
    static int serial = 0;
    for (int i = 0; i < count; ++i) {
        IMMessage m;
        m.conversationType = conversationType;
        m.targetId = targetId;
        m.senderUserId = targetId;
        m.messageDirection = IMMessageDirectionReceive;
        m.receivedStatus = IMReceivedStatusUnread;
        m.sentTime = m.receivedTime = PlatformClock::systemNow().toMSecsSinceEpoch();
        m.content = IMTextMessage::messageWithContent(QStringLiteral("消息%1").arg(++serial));
        m.objectName = m.content->objectName();
        m.messageUId = QStringLiteral("unread-%1").arg(serial);
        if (!IMKit::getInstance().client().messageStore().insertMessage(m)) {
            return false;
        }
    }
    return true;
}

} // namespace KitTestStore
