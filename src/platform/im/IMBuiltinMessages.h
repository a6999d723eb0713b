#pragma once
// The contents the kit itself knows: text, picture, location, contact notification, and the
// stand-in for bodies of unregistered types.
#include "platform/im/IMMessageContent.h"

#include <QImage>

class IMTextMessage : public IMMessageContent {
    IM_MESSAGE_CONTENT_TYPE("IM:TxtMsg", IMMessagePersistentCounted)
public:
    static std::shared_ptr<IMTextMessage> messageWithContent(const QString& content);
    QByteArray encode() const override;
    void decodeWithData(const QByteArray& data) override;
    QString conversationDigest() const override { return content; }

    QString content;
    QString extra;
};

// A picture. Sending carries the picture's bytes inside the body; the receiving kit moves them
// into a file of its media folder, so `imageUri` is then a "file:" address on both sides.
class IMImageMessage : public IMMessageContent {
    IM_MESSAGE_CONTENT_TYPE("IM:ImgMsg", IMMessagePersistentCounted)
public:
    // Largest side of the picture that is sent, and of its thumbnail.
    static constexpr int kMaxImageSide = 1600;
    static constexpr int kThumbnailSide = 240;

    static std::shared_ptr<IMImageMessage> messageWithImage(const QImage& image);
    QByteArray encode() const override;
    void decodeWithData(const QByteArray& data) override;
    QString conversationDigest() const override;
    void storeMediaIn(const QString& folder, const QString& baseName) override;

    QString imageUri;            // the picture's address ("file:" URL or web address)
    QImage thumbnailImage;
    QByteArray originalImageData; // JPEG bytes while the picture travels; empty once stored
    QString extra;
};

class IMLocationMessage : public IMMessageContent {
    IM_MESSAGE_CONTENT_TYPE("IM:LBSMsg", IMMessagePersistentCounted)
public:
    static std::shared_ptr<IMLocationMessage> messageWithLocationImage(const QImage& image, double latitude,
                                                                      double longitude, const QString& locationName);
    QByteArray encode() const override;
    void decodeWithData(const QByteArray& data) override;
    QString conversationDigest() const override;

    QImage thumbnailImage;
    double latitude = 0;
    double longitude = 0;
    QString locationName;
    QString extra;
};

// The kit's own notice of a contact operation (a friend request and the like).
class IMContactNotificationMessage : public IMMessageContent {
    IM_MESSAGE_CONTENT_TYPE("IM:ContactNtf", IMMessagePersistentCounted)
public:
    QByteArray encode() const override;
    void decodeWithData(const QByteArray& data) override;
    QString conversationDigest() const override { return message; }

    QString operation;
    QString sourceUserId;
    QString targetUserId;
    QString message;
    QString extra;
};

// A body whose object name is not registered: the name and the bytes are kept unchanged,
// so a later version that knows the type can still read it from the store.
class IMUnknownMessage : public IMMessageContent {
public:
    IMUnknownMessage() = default;
    IMUnknownMessage(const QString& name, const QByteArray& data) : name(name), rawData(data) {}

    QString objectName() const override { return name; }
    int messagePersistent() const override { return IMMessagePersistentCounted; }
    QByteArray encode() const override { return rawData; }
    void decodeWithData(const QByteArray& data) override { rawData = data; }
    QString conversationDigest() const override;

    QString name;
    QByteArray rawData;
};
