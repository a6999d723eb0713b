/*
 * An in-memory channel that stands in for the relay: frames sent while it is open are recorded and
 * can be answered by a responder. State sits behind one mutex, while the signals are emitted from
 * queued calls, so they arrive later from the event loop on the object's own thread and never from
 * inside the call that caused them. A reply therefore goes from the responder through `deliver`
 * and the event loop to `frameReceived`.
 */
#include "platform/im/IMTransport.h"

#include "platform/time/PlatformClock.h"

#include <QUuid>

IMLoopbackTransport::IMLoopbackTransport(QObject* parent) : IMTransport(parent) {}

void IMLoopbackTransport::open()
{
    // The outcome is fixed here, so a `setReachable` call made before the queued answer runs
    // affects only the next opening. Refused openings are counted too.
    bool reachable;
    {
        QMutexLocker lock(&m_mutex);
        reachable = m_reachable;
        m_open = reachable;
        ++m_openCount;
    }
    // Answer asynchronously, as a network would.
    QMetaObject::invokeMethod(this, [this, reachable] {
        if (reachable) {
            emit opened();
        } else {
            emit closed(QStringLiteral("unreachable"));
        }
    }, Qt::QueuedConnection);
}

void IMLoopbackTransport::close()
{
    QMutexLocker lock(&m_mutex);
    m_open = false;
}

bool IMLoopbackTransport::sendFrame(const QJsonObject& frame)
{
    Responder responder;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_open) {
            return false;
        }
        m_sent.append(frame);
        // The responder is copied so it can run without the lock. The mutex is not recursive, so a
        // responder calling `isOpen` or `sentFrames` under it would deadlock.
        responder = m_responder;
    }
    if (responder) {
        responder(frame, *this);
    }
    return true;
}

void IMLoopbackTransport::setResponder(Responder responder)
{
    QMutexLocker lock(&m_mutex);
    m_responder = std::move(responder);
}

void IMLoopbackTransport::acceptTokens(const QHash<QString, QString>& tokenToUserId)
{
    // The table is captured by value, so later changes to the caller's hash have no effect. This
    // takes the place of any responder set earlier.
    setResponder([tokenToUserId](const QJsonObject& frame, IMLoopbackTransport& transport) {
        const QString type = frame.value(QLatin1String("type")).toString();
        if (type == QLatin1String("auth")) {
            const QString token = frame.value(QLatin1String("token")).toString();
            if (tokenToUserId.contains(token)) {
                transport.deliver({{QStringLiteral("type"), QStringLiteral("auth_ok")},
                                   {QStringLiteral("userId"), tokenToUserId.value(token)}});
            } else {
                transport.deliver({{QStringLiteral("type"), QStringLiteral("auth_fail")},
                                   {QStringLiteral("code"), 31004}});
            }
        } else if (type == QLatin1String("send")) {
            // The ack echoes the frame's `seq` and gets a fresh id each time, so sending the same
            // frame twice yields two different ids.
            transport.deliver({{QStringLiteral("type"), QStringLiteral("ack")},
                               {QStringLiteral("seq"), frame.value(QLatin1String("seq"))},
                               {QStringLiteral("messageUId"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                               {QStringLiteral("sentTime"), double(PlatformClock::currentMSecsSinceEpoch())}});
        }
    });
}

void IMLoopbackTransport::setReachable(bool reachable)
{
    QMutexLocker lock(&m_mutex);
    m_reachable = reachable;
}

void IMLoopbackTransport::deliver(const QJsonObject& frame)
{
    // Openness is tested when the queued call runs, so a frame still waiting when the channel
    // closes is discarded.
    QMetaObject::invokeMethod(this, [this, frame] {
        if (isOpen()) {
            emit frameReceived(frame);
        }
    }, Qt::QueuedConnection);
}

void IMLoopbackTransport::drop()
{
    // Two drops in a row give one `closed`: the second finds the channel already shut and returns.
    // The lock ends before the signal, so a slot may call `open` directly.
    QMetaObject::invokeMethod(this, [this] {
        {
            QMutexLocker lock(&m_mutex);
            if (!m_open) {
                return;
            }
            m_open = false;
        }
        emit closed(QStringLiteral("dropped"));
    }, Qt::QueuedConnection);
}

QList<QJsonObject> IMLoopbackTransport::sentFrames() const
{
    QMutexLocker lock(&m_mutex);
    return m_sent;
}

QList<QJsonObject> IMLoopbackTransport::sentFrames(const QString& type) const
{
    QList<QJsonObject> list;
    // Filters a copy taken under the lock, so the loop itself runs unlocked.
    for (const QJsonObject& frame : sentFrames()) {
        if (frame.value(QLatin1String("type")).toString() == type) {
            list.append(frame);
        }
    }
    return list;
}

bool IMLoopbackTransport::isOpen() const
{
    QMutexLocker lock(&m_mutex);
    return m_open;
}

int IMLoopbackTransport::openCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_openCount;
}

#include "moc_IMTransport.cpp"
