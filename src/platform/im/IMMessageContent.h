#pragma once
// The content of a chat message. Each content type is known on the wire by its object name;
// the client keeps a registry from object name to type (IMClient::registerMessageType) and
// builds the content of a received body from it. A body whose name is not registered becomes
// an IMUnknownMessage that keeps its bytes, so nothing received is lost.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

// Whether a message of a type is kept in its conversation and counted as unread.
enum IMMessagePersistent : int {
    IMMessagePersistentNone = 0,      // travels through the receive path only
    IMMessagePersistentPersisted = 1, // stored, never unread
    IMMessagePersistentCounted = 3,   // stored and counted as unread
};

class IMMessageContent {
public:
    virtual ~IMMessageContent() = default;

    // The type's object name and storage flag, as its class answers them.
    virtual QString objectName() const = 0;
    virtual int messagePersistent() const = 0;

    // The body on the wire and in the store; empty when there is nothing to send.
    virtual QByteArray encode() const = 0;
    // Fills the content from a body. Bad input leaves the fields empty; it never throws.
    virtual void decodeWithData(const QByteArray& data) = 0;
    // One-line summary for conversation rows and notifications.
    virtual QString conversationDigest() const { return {}; }

    // Media contents move their bytes into a file of the kit's media folder before the
    // message is stored, so the store keeps a file address instead of the picture.
    virtual void storeMediaIn(const QString& folder, const QString& baseName) {}
};

using IMMessageContentPtr = std::shared_ptr<IMMessageContent>;

// Declares the class-level members of a content type: `getObjectName()` and
// `persistentFlag()`, plus the instance overrides that answer them.
#define IM_MESSAGE_CONTENT_TYPE(NAME, FLAG)                                      \
public:                                                                         \
    static QString getObjectName() { return QStringLiteral(NAME); }             \
    static int persistentFlag() { return (FLAG); }                               \
    QString objectName() const override { return getObjectName(); }             \
    int messagePersistent() const override { return persistentFlag(); }

// The registry of content types by object name. Thread-safe; one per process, shared by
// every client instance.
class IMContentRegistry {
public:
    using Factory = std::function<IMMessageContentPtr()>;

    static IMContentRegistry& getInstance();
    IMContentRegistry(const IMContentRegistry&) = delete;
    IMContentRegistry& operator=(const IMContentRegistry&) = delete;

    // A later registration of the same name replaces the earlier one.
    void registerType(const QString& objectName, int persistentFlag, Factory factory);
    bool isRegistered(const QString& objectName) const;
    // The storage flag of a registered type; -1 for an unknown name.
    int persistentFlag(const QString& objectName) const;
    // A new content decoded from `data`, or an IMUnknownMessage holding the bytes.
    IMMessageContentPtr decode(const QString& objectName, const QByteArray& data) const;

    template <class T>
    void registerType()
    {
        registerType(T::getObjectName(), T::persistentFlag(), [] { return std::make_shared<T>(); });
    }

private:
    IMContentRegistry();
    struct Private;
    std::unique_ptr<Private> d;
};
