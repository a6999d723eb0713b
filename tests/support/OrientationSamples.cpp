/*
 * Builds test photos by working backwards from the upright picture. seenPicture paints four
 * coloured quadrants, storedPixels rearranges them into what a given orientation tag expects to
 * find in the file, and withExifOrientation splices that tag into the encoded bytes. cameraJpeg
 * chains these steps for one image and writeSet repeats it for tags 1 to 8. A reader that applies
 * the tag gets the quadrants back in their places, which near can check despite JPEG loss.
 */
#include "support/OrientationSamples.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace OrientationSamples {

QImage seenPicture(const QSize& size, const QString& label)
{
    QImage image(size, QImage::Format_RGB32);
    // The right and bottom quadrants take the odd pixel: a width of 5 splits into 2 and 3, so no
    // column or row stays unpainted in the uninitialised image.
    const int w = size.width(), h = size.height();
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, kTopLeft);
    p.fillRect(w / 2, 0, w - w / 2, h / 2, kTopRight);
    p.fillRect(0, h / 2, w / 2, h - h / 2, kBottomLeft);
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, kBottomRight);
    if (!label.isEmpty()) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath arrow;
        const double cx = w / 2.0, top = h * 0.12, s = qMin(w, h) * 0.12;
        arrow.moveTo(cx, top);
        arrow.lineTo(cx + s, top + s);
        arrow.lineTo(cx + s * 0.35, top + s);
        arrow.lineTo(cx + s * 0.35, top + s * 3);
        arrow.lineTo(cx - s * 0.35, top + s * 3);
        arrow.lineTo(cx - s * 0.35, top + s);
        arrow.lineTo(cx - s, top + s);
        arrow.closeSubpath();
        p.fillPath(arrow, Qt::white);
        QFont f;
        f.setPixelSize(int(qMin(w, h) * 0.07));
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, int(h * 0.55), w, int(h * 0.3)), Qt::AlignCenter, label);
    }
    return image;
}

QImage storedPixels(const QImage& seen, int tag)
{
    // For each tag: the stored size and, for a stored pixel, the seen pixel it shows.
    const int w = seen.width(), h = seen.height();
    // Tags 5 to 8 include a quarter turn, so the stored width is the seen height: a seen 4x2
    // picture is stored as 2x4.
    const bool swaps = tag >= 5 && tag <= 8;
    const QSize size = swaps ? QSize(h, w) : QSize(w, h);
    // Maps a stored pixel to its seen one, so every stored pixel is filled exactly once. With tag
    // 6 and a seen 4x2 picture, stored (0,0) reads seen (3,0), the top right corner, and stored
    // (0,3) reads seen (0,0).
    std::function<QPoint(int, int)> from;
    switch (tag) {
    case 2: from = [=](int x, int y) { return QPoint(w - 1 - x, y); }; break;
    case 3: from = [=](int x, int y) { return QPoint(w - 1 - x, h - 1 - y); }; break;
    case 4: from = [=](int x, int y) { return QPoint(x, h - 1 - y); }; break;
    case 5: from = [=](int x, int y) { return QPoint(y, x); }; break;                  // transposed
    case 6: from = [=](int x, int y) { return QPoint(w - 1 - y, x); }; break;          // shown turned a quarter clockwise
    case 7: from = [=](int x, int y) { return QPoint(w - 1 - y, h - 1 - x); }; break;  // transversed
    case 8: from = [=](int x, int y) { return QPoint(y, h - 1 - x); }; break;          // a quarter counter-clockwise
    // Tag 1 needs no change, and a tag outside 1 to 8 is treated the same way.
    default: return seen;
    }
    QImage stored(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QPoint s = from(x, y);
            stored.setPixel(x, y, seen.pixel(s));
        }
    }
    return stored;
}

QByteArray withExifOrientation(const QByteArray& jpeg, int tag)
{
    // Bytes that do not begin with the JPEG start marker FF D8 come back unchanged, an empty array
    // included.
    if (jpeg.size() < 2 || uchar(jpeg[0]) != 0xFF || uchar(jpeg[1]) != 0xD8) {
        return jpeg;
    }
    // APP1 "Exif": a big-endian TIFF header and one IFD with the orientation entry.
    QByteArray tiff;
    // The explicit lengths matter: these literals hold zero bytes, at which a plain C string would
    // end.
    tiff += QByteArray("MM\x00\x2A\x00\x00\x00\x08", 8);
    tiff += QByteArray("\x00\x01", 2);                                        // one entry
    tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8);                // 0x0112, SHORT, 1
    tiff += char(0);
    tiff += char(tag & 0xFF);
    // A SHORT fills only the first two bytes of the entry's four-byte value field; these two pad
    // it.
    tiff += QByteArray("\x00\x00", 2);
    tiff += QByteArray("\x00\x00\x00\x00", 4);                                // no next IFD
    QByteArray app1 = QByteArray("Exif\x00\x00", 6) + tiff;
    // The segment length counts its own two bytes but not the marker: 6 for the Exif header, 26 of
    // TIFF and 2 give 34, written high byte first as 00 22.
    const int length = int(app1.size()) + 2;
    QByteArray segment;
    segment += char(0xFF);
    segment += char(0xE1);
    segment += char((length >> 8) & 0xFF);
    segment += char(length & 0xFF);
    segment += app1;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray cameraJpeg(const QImage& seen, int tag, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    storedPixels(seen, tag).save(&buffer, "JPEG", quality);
    return withExifOrientation(bytes, tag);
}

bool writeSet(const QString& folder, const QSize& seenSize)
{
    if (!QDir().mkpath(folder)) {
        return false;
    }
    // The first failure ends the loop, and files already written stay in the folder.
    for (int tag = 1; tag <= 8; ++tag) {
        QFile f(QDir(folder).filePath(QStringLiteral("orientation_%1.jpg").arg(tag)));
        const QImage seen = seenPicture(seenSize, QStringLiteral("EXIF %1").arg(tag));
        if (!f.open(QIODevice::WriteOnly) || f.write(cameraJpeg(seen, tag, 85)) < 0) {
            return false;
        }
    }
    return true;
}

bool near(const QColor& color, const QColor& expected, int tolerance)
{
    // Each channel must pass on its own. At the default tolerance of 40 no colour can match two
    // quadrants, since any two of them differ by at least 170 in some channel.
    return qAbs(color.red() - expected.red()) <= tolerance && qAbs(color.green() - expected.green()) <= tolerance &&
           qAbs(color.blue() - expected.blue()) <= tolerance;
}

} // namespace OrientationSamples
