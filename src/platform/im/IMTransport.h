#pragma once
// The channel between the kit and the chat relay: JSON frames both ways. The client opens it,
// authenticates over it and reconnects through it; a transport only carries frames.
// A transport lives on the client's own thread (the client moves it there).
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QObject>
#include <functional>

class IMTransport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~IMTransport() override = default;

    // Opens the channel; `opened` or `closed` follows. Opening an open channel reopens it.
    virtual void open() = 0;
    // Closes without a `closed` signal.
    virtual void close() = 0;
    virtual bool sendFrame(const QJsonObject& frame) = 0;

signals:
    void opened();
    void frameReceived(const QJsonObject& frame);
    // The channel went away (or could not be opened) without `close()` being called.
    void closed(const QString& reason);
};

// An in-process transport for tests: records every frame the client sends and lets the test
// deliver frames as the relay would. A responder, when set, answers each sent frame (it runs
// on the transport's thread). Thread-safe.
class IMLoopbackTransport : public IMTransport {
    Q_OBJECT
public:
    using Responder = std::function<void(const QJsonObject& frame, IMLoopbackTransport& transport)>;

    explicit IMLoopbackTransport(QObject* parent = nullptr);

    void open() override;
    void close() override;
    bool sendFrame(const QJsonObject& frame) override;

    void setResponder(Responder responder);
    // Answers auth frames: a token of the table gives "auth_ok" with its user id, any other
    // "auth_fail"; and acknowledges every "send" frame. The usual set-up of client tests.
    void acceptTokens(const QHash<QString, QString>& tokenToUserId);
    // Refuse to open (the relay cannot be reached).
    void setReachable(bool reachable);

    // Delivers a frame to the client as the relay would (from any thread).
    void deliver(const QJsonObject& frame);
    // Drops the channel as a network failure would (from any thread).
    void drop();

    QList<QJsonObject> sentFrames() const;
    QList<QJsonObject> sentFrames(const QString& type) const;
    bool isOpen() const;
    int openCount() const;

private:
    mutable QMutex m_mutex;
    Responder m_responder;
    QList<QJsonObject> m_sent;
    bool m_open = false;
    bool m_reachable = true;
    int m_openCount = 0;
};
