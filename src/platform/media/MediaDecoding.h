#pragma once
// Reading picture files for the kit's screens and assets: what counts as a picture (readable,
// not empty, within the size limit), decoding upright or as stored with its orientation.
// Safe on any thread.
#include "platform/media/UIImageOrientation.h"
#include <QImage>
#include <QString>

namespace MediaDecoding {
bool isAcceptable(const QString& path);
// Decoded and turned upright by its EXIF orientation; null when not acceptable.
QImage readUpright(const QString& path);
// Decoded as stored; `orientation` gets what the file records. Null when not acceptable.
QImage readAsStored(const QString& path, UIImageOrientation* orientation);
} // namespace MediaDecoding
