#pragma once
// The transport to the development server's chat relay: JSON text frames over a WebSocket.
#include "platform/im/IMTransport.h"

#include <QUrl>

class QWebSocket;

class IMWebSocketTransport : public IMTransport {
    Q_OBJECT
public:
    explicit IMWebSocketTransport(const QUrl& url, QObject* parent = nullptr);
    ~IMWebSocketTransport() override;

    void open() override;
    void close() override;
    bool sendFrame(const QJsonObject& frame) override;
    QUrl url() const { return m_url; }

private:
    void dispose();

    QUrl m_url;
    QWebSocket* m_socket = nullptr;
};
