/*
 * Finds pictures by name or path, turns them into pixmaps, and derives new ones by stretching,
 * filling or tinting. imageNamed gets its path from pathFor, draws or loads the picture and keeps
 * it per name and size. The path table is locked but the pixmap cache is not, so imageNamed
 * belongs on the GUI thread, as QPixmap itself does.
 */
#include "platform/ui/UIImage.h"
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

// Stands outside the namespace because Q_INIT_RESOURCE declares its function where it is used and
// links only at global scope.
static void initUiResources()
{
    static bool done = [] {
        Q_INIT_RESOURCE(ui);
        return true;
    }();
    Q_UNUSED(done);
}

namespace UIImage {
namespace {
QString pathFor(const QString& name)
{
    initUiResources();
    if (name.startsWith(QLatin1Char(':')) || name.startsWith(QLatin1Char('/')))
        return QFile::exists(name) ? name : QString();
    // Compiled-in pictures do not go away: a name found once is not probed again (rows ask
    // for their placeholder pictures each time they are reused).
    static QMutex lock;
    static QHash<QString, QString> found;
    {
        QMutexLocker locked(&lock);
        if (auto it = found.constFind(name); it != found.constEnd())
            return *it;
    }
    // Probed without the lock: two threads may look for the same name, and both then store the
    // same path. A miss is not stored, so it costs three probes again next time.
    for (const char* ext : {".svg", ".png", ".jpg"}) {
        const QString p = QStringLiteral(":/images/") + name + QLatin1String(ext);
        if (QFile::exists(p)) {
            QMutexLocker locked(&lock);
            found.insert(name, p);
            return p;
        }
    }
    return {};
}
} // namespace

bool exists(const QString& name) { return !pathFor(name).isEmpty(); }

QPixmap imageNamed(const QString& name, QSize size)
{
    static QHash<QString, QPixmap> cache;
    const QString key = name + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x') +
                        QString::number(size.height());
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    const QString path = pathFor(name);
    QPixmap out;
    if (path.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer r(path);
        QSize s = size.isValid() ? size : r.defaultSize();
        if (s.isEmpty())
            s = QSize(22, 22);
        // Drawn at two pixels per point: a 20x20 request gives a 40x40 image, and the ratio of 2.0
        // set below makes it count as 20x20 again.
        QImage img(s * 2, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        r.render(&p);
        p.end();
        out = QPixmap::fromImage(img);
        out.setDevicePixelRatio(2.0);
    } else if (!path.isEmpty()) {
        out.load(path);
        if (size.isValid())
            out = out.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (!out.isNull())
        cache.insert(key, out);
    return out;
}

QPixmap image(const QPixmap& src, const QSize& size)
{
    if (size.isEmpty())
        return {};
    QPixmap out(size);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRect(QPoint(0, 0), size), src);
    return out;
}

QPixmap imageWithColor(const QColor& color, const QSize& size)
{
    QPixmap out(size.isEmpty() ? QSize(1, 1) : size);
    out.fill(color);
    return out;
}

QPixmap imageWithTintColor(const QPixmap& src, const QColor& color)
{
    if (src.isNull())
        return {};
    QPixmap out(src.size());
    out.setDevicePixelRatio(src.devicePixelRatio());
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawPixmap(0, 0, src);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // SourceIn keeps the alpha already drawn and takes the colour from the fill. The painter
    // counts in points, so a 40x40 picture at ratio 2.0 is covered by a 20x20 rectangle.
    p.fillRect(QRect(QPoint(0, 0), src.deviceIndependentSize().toSize()), color);
    return out;
}

} // namespace UIImage
