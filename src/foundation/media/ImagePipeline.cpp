/*
 * Turns, scales and encodes images for upload. The upload path encodes once to learn the size,
 * derives a whole-number divisor from it and, if that exceeds 1, encodes a smaller copy. Failures
 * come back as null images or empty bytes, which callers have to check.
 */
#include "foundation/media/ImagePipeline.h"

#include "platform/dispatch/Dispatch.h"

#include <QBuffer>
#include <QPainter>
#include <QTransform>
#include <cmath>

QImage ImagePipeline::upright(const QImage& image, UIImageOrientation orientation)
{
    // Each quarter turn swaps the sides: a 4000 x 3000 image becomes 3000 x 4000.
    const QTransform quarter = QTransform().rotate(90);   // a quarter turn clockwise
    switch (orientation) {
    case UIImageOrientation::Up:
        return image;
    case UIImageOrientation::UpMirrored:
        return image.mirrored(true, false);
    case UIImageOrientation::Down:
        return image.mirrored(true, true);
    case UIImageOrientation::DownMirrored:
        return image.mirrored(false, true);
    case UIImageOrientation::Right:   // stored a quarter turn counter-clockwise of upright
        return image.transformed(quarter);
    case UIImageOrientation::Left:
        return image.transformed(QTransform().rotate(270));
    case UIImageOrientation::LeftMirrored:   // transposed
        // The order matters: flipping top to bottom and then turning clockwise moves pixel (x, y)
        // to (y, x). Turning first would give the other diagonal.
        return image.mirrored(false, true).transformed(quarter);
    case UIImageOrientation::RightMirrored:  // transversed
        return image.mirrored(true, false).transformed(quarter);
    }
    return image;
}

QByteArray ImagePipeline::jpegData(const QImage& image, double quality)
{
    QByteArray bytes;
    if (image.isNull()) {
        return bytes;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality is a fraction: 0.5 becomes 50, and 1.2 is held at 100.
    const int q = qBound(0, int(std::lround(quality * 100)), 100);
    // JPEG has no alpha: flatten onto white so that transparent parts do not turn black.
    QImage opaque = image;
    if (image.hasAlphaChannel()) {
        opaque = QImage(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        // The painter ends with this block, so drawing is finished before the image is saved.
        QPainter p(&opaque);
        p.drawImage(0, 0, image);
    }
    if (!opaque.save(&buffer, "JPEG", q)) {
        return {};
    }
    return bytes;
}

QByteArray ImagePipeline::pngData(const QImage& image)
{
    QByteArray bytes;
    if (image.isNull()) {
        return bytes;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        // Drops whatever a failed save may already have written.
        return {};
    }
    return bytes;
}

QImage ImagePipeline::redraw(const QImage& image, const QSize& size)
{
    if (image.isNull() || size.isEmpty()) {
        return {};
    }
    QImage out = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Scaling keeps the source's pixel ratio; resetting it makes the size count in plain pixels.
    out.setDevicePixelRatio(1.0);
    return out;
}

QRect ImagePipeline::centredSquare(const QSize& size)
{
    const int s = qMax(0, qMin(size.width(), size.height()));
    // For 400 x 300 this gives a side of 300 at (50, 0). An odd remainder leaves the extra pixel
    // on the right or bottom.
    return QRect((size.width() - s) / 2, (size.height() - s) / 2, s, s);
}

int ImagePipeline::shrinkFactor(qint64 byteCount, int step)
{
    if (step <= 0 || byteCount <= 0) {
        return 1;
    }
    // The step counts thousands of bytes, and the remainder is dropped first. With step 200,
    // 200999 bytes give 200 and k = 1, while 201000 give 201 and (201 + 199) / 200 = 2.
    const qint64 thousands = byteCount / 1000;
    const qint64 k = (thousands + step - 1) / step;   // ceil for whole numbers
    return int(qMax<qint64>(1, k));
}

QImage ImagePipeline::shrunk(const QImage& image, int k)
{
    if (k <= 1 || image.isNull()) {
        return image;
    }
    // Both sides are divided, so k = 2 leaves about a quarter of the pixels. The minimum of 1
    // keeps a very thin image from vanishing.
    return redraw(image, QSize(qMax(1, image.width() / k), qMax(1, image.height() / k)));
}

QByteArray ImagePipeline::uploadData(const QImage& image, double quality, int shrinkStep)
{
    const QByteArray first = jpegData(image, quality);
    if (first.isEmpty() || shrinkStep <= 0) {
        return first;
    }
    const int k = shrinkFactor(first.size(), shrinkStep);
    if (k <= 1) {
        return first;
    }
    // Encodes from the original image, not from the first JPEG, so losses do not add up. The new
    // size is not measured again.
    return jpegData(shrunk(image, k), quality);
}

void ImagePipeline::uploadDataAsync(const QImage& image, double quality, int shrinkStep,
                                    std::function<void(const QByteArray& data)> done)
{
    // Everything is captured by value, so the caller's variables may go away before the worker
    // runs.
    Dispatch::globalAsync([image, quality, shrinkStep, done = std::move(done)] {
        const QByteArray data = uploadData(image, quality, shrinkStep);
        Dispatch::mainAsync([data, done] { done(data); });
    });
}
