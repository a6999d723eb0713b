/*
 * Turns the built-in message contents into compact JSON bodies and back, and scales and stores
 * their pictures. The JSON encoders and decoders share the helpers at the top, so an empty text is
 * left out of the body and an absent key reads as empty or zero. A picture message changes form on
 * its way: the factory fills its JPEG bytes, encode writes them into the body, and storeMediaIn
 * swaps them for a file address. A body meant to carry the picture must be encoded before that
 * swap.
 */
#include "platform/im/IMBuiltinMessages.h"

#include "platform/store/AppPaths.h"

#include <QBuffer>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// Broken JSON or a top-level array gives an empty object, so a decoder fed with it resets its
// fields instead of failing.
QJsonObject objectOf(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    return error.error == QJsonParseError::NoError && doc.isObject() ? doc.object() : QJsonObject{};
}

QByteArray bytesOf(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// An empty value adds no key; the decoders read an absent key as an empty string, so the two sides
// agree.
void putText(QJsonObject& object, const char* key, const QString& value)
{
    if (!value.isEmpty()) {
        object.insert(QLatin1String(key), value);
    }
}

// A null image cannot be saved, so the result is then an empty array.
QByteArray jpegOf(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

// Shrinks until the longer side equals `side` and never enlarges: with side 1600, 3200x2400
// becomes 1600x1200, while 1000x800 comes back as it is.
QImage fitted(const QImage& image, int side)
{
    if (image.width() <= side && image.height() <= side) {
        return image;
    }
    return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QString thumbnailText(const QImage& image)
{
    return image.isNull() ? QString() : QString::fromLatin1(jpegOf(image, 70).toBase64());
}

// Missing bytes, or bytes that cannot be read as an image, give a null image.
QImage thumbnailFrom(const QJsonObject& object)
{
    const QByteArray bytes = QByteArray::fromBase64(object.value(QLatin1String("content")).toString().toLatin1());
    return bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
}

} // namespace

std::shared_ptr<IMTextMessage> IMTextMessage::messageWithContent(const QString& content)
{
    auto message = std::make_shared<IMTextMessage>();
    message->content = content;
    return message;
}

// The content key is written even for an empty text; only extra can be left out.
QByteArray IMTextMessage::encode() const
{
    QJsonObject object{{QStringLiteral("content"), content}};
    putText(object, "extra", extra);
    return bytesOf(object);
}

void IMTextMessage::decodeWithData(const QByteArray& data)
{
    const QJsonObject object = objectOf(data);
    content = object.value(QLatin1String("content")).toString();
    extra = object.value(QLatin1String("extra")).toString();
}

std::shared_ptr<IMImageMessage> IMImageMessage::messageWithImage(const QImage& image)
{
    auto message = std::make_shared<IMImageMessage>();
    if (!image.isNull()) {
        message->originalImageData = jpegOf(fitted(image, kMaxImageSide), 85);
        message->thumbnailImage = fitted(image, kThumbnailSide);
    }
    return message;
}

// The body holds the full picture only while originalImageData is filled. Base64 makes it a third
// longer: 300000 JPEG bytes become 400000 characters.
QByteArray IMImageMessage::encode() const
{
    QJsonObject object;
    putText(object, "content", thumbnailText(thumbnailImage));
    putText(object, "imageUri", imageUri);
    if (!originalImageData.isEmpty()) {
        object.insert(QStringLiteral("imageData"), QString::fromLatin1(originalImageData.toBase64()));
    }
    putText(object, "extra", extra);
    return bytesOf(object);
}

void IMImageMessage::decodeWithData(const QByteArray& data)
{
    const QJsonObject object = objectOf(data);
    thumbnailImage = thumbnailFrom(object);
    imageUri = object.value(QLatin1String("imageUri")).toString();
    extra = object.value(QLatin1String("extra")).toString();
    // fromBase64 skips invalid characters without reporting them, so a non-empty result alone does
    // not prove a picture.
    const QByteArray bytes = QByteArray::fromBase64(object.value(QLatin1String("imageData")).toString().toLatin1());
    // Only bytes that really hold a picture are kept; anything else would end up as a file.
    originalImageData = !bytes.isEmpty() && !QImage::fromData(bytes).isNull() ? bytes : QByteArray();
}

QString IMImageMessage::conversationDigest() const
{
    return QStringLiteral("[图片]");
}

void IMImageMessage::storeMediaIn(const QString& folder, const QString& baseName)
{
    // Nothing to move: a message already stored keeps the imageUri it has.
    if (originalImageData.isEmpty()) {
        return;
    }
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(baseName + QStringLiteral(".jpg"));
    // The bytes are dropped only after the file is written. If writing fails, they stay and encode
    // still includes them.
    if (AppPaths::writeFileAtomically(path, originalImageData)) {
        imageUri = QUrl::fromLocalFile(path).toString();
        originalImageData.clear();
    }
}

// The map picture may be twice the usual thumbnail side, 480, so 960x640 becomes 480x320.
std::shared_ptr<IMLocationMessage> IMLocationMessage::messageWithLocationImage(const QImage& image, double latitude,
                                                                              double longitude, const QString& locationName)
{
    auto message = std::make_shared<IMLocationMessage>();
    message->thumbnailImage = image.isNull() ? QImage() : fitted(image, IMImageMessage::kThumbnailSide * 2);
    message->latitude = latitude;
    message->longitude = longitude;
    message->locationName = locationName;
    return message;
}

// The coordinates are written even when they are 0, unlike the texts; decoding also gives 0 for a
// missing coordinate.
QByteArray IMLocationMessage::encode() const
{
    QJsonObject object{{QStringLiteral("latitude"), latitude}, {QStringLiteral("longitude"), longitude}};
    putText(object, "poi", locationName);
    putText(object, "content", thumbnailText(thumbnailImage));
    putText(object, "extra", extra);
    return bytesOf(object);
}

void IMLocationMessage::decodeWithData(const QByteArray& data)
{
    const QJsonObject object = objectOf(data);
    latitude = object.value(QLatin1String("latitude")).toDouble();
    longitude = object.value(QLatin1String("longitude")).toDouble();
    locationName = object.value(QLatin1String("poi")).toString();
    thumbnailImage = thumbnailFrom(object);
    extra = object.value(QLatin1String("extra")).toString();
}

QString IMLocationMessage::conversationDigest() const
{
    return QStringLiteral("[位置]");
}

QByteArray IMContactNotificationMessage::encode() const
{
    QJsonObject object;
    putText(object, "operation", operation);
    putText(object, "sourceUserId", sourceUserId);
    putText(object, "targetUserId", targetUserId);
    putText(object, "message", message);
    putText(object, "extra", extra);
    return bytesOf(object);
}

void IMContactNotificationMessage::decodeWithData(const QByteArray& data)
{
    const QJsonObject object = objectOf(data);
    operation = object.value(QLatin1String("operation")).toString();
    sourceUserId = object.value(QLatin1String("sourceUserId")).toString();
    targetUserId = object.value(QLatin1String("targetUserId")).toString();
    message = object.value(QLatin1String("message")).toString();
    extra = object.value(QLatin1String("extra")).toString();
}

QString IMUnknownMessage::conversationDigest() const
{
    return QStringLiteral("当前版本暂不支持查看此消息");
}
