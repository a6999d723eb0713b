#pragma once
// How a photo's pixels are stored relative to the way it is meant to be seen: the eight EXIF
// orientations under the names the camera screens use. "Up" needs no turn.
#include <QImageIOHandler>

enum class UIImageOrientation {
    Up,             // EXIF 1
    Down,           // EXIF 3: turned by 180 degrees
    Left,           // EXIF 8: turned 90 degrees clockwise when seen (stored turned counter-clockwise)
    Right,          // EXIF 6: turned 90 degrees counter-clockwise when seen (stored turned clockwise)
    UpMirrored,     // EXIF 2
    DownMirrored,   // EXIF 4
    LeftMirrored,   // EXIF 5
    RightMirrored,  // EXIF 7
};

namespace ImageOrientation {

// The EXIF tag value (1 to 8) of an orientation.
inline int exifTag(UIImageOrientation o)
{
    switch (o) {
    case UIImageOrientation::Up: return 1;
    case UIImageOrientation::UpMirrored: return 2;
    case UIImageOrientation::Down: return 3;
    case UIImageOrientation::DownMirrored: return 4;
    case UIImageOrientation::LeftMirrored: return 5;
    case UIImageOrientation::Right: return 6;
    case UIImageOrientation::RightMirrored: return 7;
    case UIImageOrientation::Left: return 8;
    }
    return 1;
}

// Any value outside 1 to 8 counts as up.
inline UIImageOrientation fromExifTag(int tag)
{
    switch (tag) {
    case 2: return UIImageOrientation::UpMirrored;
    case 3: return UIImageOrientation::Down;
    case 4: return UIImageOrientation::DownMirrored;
    case 5: return UIImageOrientation::LeftMirrored;
    case 6: return UIImageOrientation::Right;
    case 7: return UIImageOrientation::RightMirrored;
    case 8: return UIImageOrientation::Left;
    default: return UIImageOrientation::Up;
    }
}

// The orientation a picture file records, as Qt's image reader reports it.
inline UIImageOrientation fromTransformation(QImageIOHandler::Transformations t)
{
    switch (int(t)) {
    case QImageIOHandler::TransformationMirror: return UIImageOrientation::UpMirrored;
    case QImageIOHandler::TransformationRotate180: return UIImageOrientation::Down;
    case QImageIOHandler::TransformationFlip: return UIImageOrientation::DownMirrored;
    case QImageIOHandler::TransformationFlipAndRotate90: return UIImageOrientation::LeftMirrored;
    case QImageIOHandler::TransformationRotate90: return UIImageOrientation::Right;
    case QImageIOHandler::TransformationMirrorAndRotate90: return UIImageOrientation::RightMirrored;
    case QImageIOHandler::TransformationRotate270: return UIImageOrientation::Left;
    default: return UIImageOrientation::Up;
    }
}

} // namespace ImageOrientation
