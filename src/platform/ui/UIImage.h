#pragma once
// Pictures by name. A name is looked up as ":/images/<name>.svg", then ".png", ".jpg"
// (any qrc file of the project may add pictures under the prefix "/images"); SVG pictures are
// drawn at their own size in points.
//
//   QPixmap p = UIImage::imageNamed("CheckMark");
//   QPixmap small = UIImage::imageNamed("CheckMark", QSize(20, 20));
//   QPixmap scaled = UIImage::image(p, QSize(100, 1));   // stretched, aspect not kept
#include <QPixmap>
#include <QSize>

namespace UIImage {
// A null pixmap when no picture has that name.
QPixmap imageNamed(const QString& name, QSize size = QSize());
bool exists(const QString& name);
// A new picture of exactly `size` with `image` stretched over it (aspect ratio not kept).
QPixmap image(const QPixmap& image, const QSize& size);
// Picture of `size` filled with `color`.
QPixmap imageWithColor(const QColor& color, const QSize& size = QSize(1, 1));
// The picture used as a template: its shape (alpha) in `color`, as bars draw their icons.
QPixmap imageWithTintColor(const QPixmap& image, const QColor& color);
} // namespace UIImage
