/*
 * Reads a picture file in two passes of checking: the reader's reported size is tested first, then
 * the decoded image, with one shared routine behind both the upright and the as-stored reading.
 */
#include "platform/media/MediaDecoding.h"

#include "platform/media/MediaPicker.h"

#include <QImageReader>

namespace {

// The product is taken in 64 bits: 50000 x 50000 is 2,500,000,000, which would overflow an int.
bool sizeAcceptable(const QSize& size)
{
    return size.isValid() && !size.isEmpty() && qint64(size.width()) * size.height() <= MediaPicker::kMaxPixels;
}

QImage read(const QString& path, bool autoTransform, UIImageOrientation* orientation)
{
    if (path.isEmpty()) {
        return {};
    }
    QImageReader reader(path);
    reader.setAutoTransform(autoTransform);
    if (!reader.canRead()) {
        return {};
    }
    // Checked before decoding, so that a huge picture is never allocated.
    if (!sizeAcceptable(reader.size())) {
        return {};
    }
    if (orientation) {
        *orientation = ImageOrientation::fromTransformation(reader.transformation());
    }
    QImage image = reader.read();
    // Tested again because the first check relied on the size the reader reported, not on decoded
    // pixels.
    if (image.isNull() || !sizeAcceptable(image.size())) {
        return {};
    }
    return image;
}

} // namespace

namespace MediaDecoding {

bool isAcceptable(const QString& path)
{
    QImageReader reader(path);
    return !path.isEmpty() && reader.canRead() && sizeAcceptable(reader.size());
}

QImage readUpright(const QString& path)
{
    return read(path, true, nullptr);
}

QImage readAsStored(const QString& path, UIImageOrientation* orientation)
{
    // Set first, so a path that fails early still leaves a defined value.
    if (orientation) {
        *orientation = UIImageOrientation::Up;
    }
    return read(path, false, orientation);
}

} // namespace MediaDecoding
