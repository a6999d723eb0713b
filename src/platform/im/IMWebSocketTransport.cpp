/*
 * Carries JSON objects as text messages over a socket that is replaced at each opening. `m_socket`
 * names the current one, and the handlers act only while the socket they were connected for is
 * still that one. A socket leaves either through `dispose`, which is silent, or through its own
 * disconnection, which is reported as `closed`.
 */
#include "platform/im/IMWebSocketTransport.h"

#include <QJsonDocument>
#include <QWebSocket>

namespace {
// Frames larger than this are refused: a picture travels inside its message.
constexpr qint64 kMaxFrameBytes = 16 * 1024 * 1024;
}

IMWebSocketTransport::IMWebSocketTransport(const QUrl& url, QObject* parent) : IMTransport(parent), m_url(url) {}

IMWebSocketTransport::~IMWebSocketTransport()
{
    dispose();
}

void IMWebSocketTransport::dispose()
{
    if (m_socket) {
        // Disconnecting comes first because `abort` can emit `disconnected` at once, which would
        // report a deliberate close as a loss. Deletion is deferred since the error handler gets
        // here while the socket is still emitting.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
}

void IMWebSocketTransport::open()
{
    dispose();
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_socket->setMaxAllowedIncomingMessageSize(kMaxFrameBytes);
    QWebSocket* socket = m_socket;
    connect(socket, &QWebSocket::connected, this, [this, socket] {
        if (socket == m_socket) {
            emit opened();
        }
    });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        if (socket == m_socket) {
            // Cleared before the signal, so a slot that reopens at once starts with no old socket
            // to dispose of.
            m_socket = nullptr;
            socket->deleteLater();
            emit closed(QStringLiteral("disconnected"));
        }
    });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this, socket](QAbstractSocket::SocketError) {
        // A failed opening ends here (there was no connection to lose).
        if (socket == m_socket && socket->state() != QAbstractSocket::ConnectedState) {
            dispose();
            emit closed(QStringLiteral("unreachable"));
        }
    });
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& text) {
        if (socket != m_socket) {
            return;
        }
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
        // Anything but a JSON object is not a frame of the protocol; it is ignored.
        if (doc.isObject()) {
            emit frameReceived(doc.object());
        }
    });
    socket->open(m_url);
}

void IMWebSocketTransport::close()
{
    dispose();
}

bool IMWebSocketTransport::sendFrame(const QJsonObject& frame)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        return false;
    }
    const QByteArray bytes = QJsonDocument(frame).toJson(QJsonDocument::Compact);
    // The limit applies to the UTF-8 size, not the character count: exactly 16,777,216 bytes still
    // pass, one more is refused.
    if (bytes.size() > kMaxFrameBytes) {
        return false;
    }
    return m_socket->sendTextMessage(QString::fromUtf8(bytes)) > 0 || bytes.isEmpty();
}

#include "moc_IMWebSocketTransport.cpp"
