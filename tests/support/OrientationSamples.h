#pragma once
// Sample photos of our own for the eight EXIF orientations: a picture as it is meant to be
// seen (four coloured quadrants, an arrow pointing up), the pixels a camera would store for
// each orientation tag, and JPEG files carrying the tag in an EXIF block.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace OrientationSamples {
// Quadrant colours of the seen picture.
inline const QColor kTopLeft = QColor(220, 30, 30);
inline const QColor kTopRight = QColor(30, 180, 40);
inline const QColor kBottomLeft = QColor(30, 60, 220);
inline const QColor kBottomRight = QColor(240, 200, 20);

// The picture as seen: `size` pixels, quadrants as above; with `label` an up arrow and text.
QImage seenPicture(const QSize& size, const QString& label = QString());
// The pixels stored under EXIF `tag` (1 to 8) so that the tag's turn gives `seen` back.
QImage storedPixels(const QImage& seen, int tag);
// `jpeg` with an EXIF block holding the orientation `tag` inserted after its start marker.
QByteArray withExifOrientation(const QByteArray& jpeg, int tag);
// A JPEG of `seen` as a camera with orientation `tag` would write it.
QByteArray cameraJpeg(const QImage& seen, int tag, int quality = 95);
// Writes "orientation_<tag>.jpg" for the eight tags; false on a write error.
bool writeSet(const QString& folder, const QSize& seenSize);
// Whether `color` is within `tolerance` of `expected` in every channel (JPEG is lossy).
bool near(const QColor& color, const QColor& expected, int tolerance = 40);
} // namespace OrientationSamples
