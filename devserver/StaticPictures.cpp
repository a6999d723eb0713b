#include "StaticPictures.h"
#include "DevServer.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace StaticPictures {

namespace {
QByteArray mimeFor(const QString& suffix)
{
    const QString s = suffix.toLower();
    if (s == QLatin1String("png")) return "image/png";
    if (s == QLatin1String("jpg") || s == QLatin1String("jpeg")) return "image/jpeg";
    if (s == QLatin1String("svg")) return "image/svg+xml";
    if (s == QLatin1String("html")) return "text/html;charset=UTF-8";
    return "application/octet-stream";
}

// The drawing rendered at its own size into PNG or JPEG bytes (empty when it cannot be read).
QByteArray render(const QString& svgPath, const char* format)
{
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid()) {
        return {};
    }
    QSize size = renderer.defaultSize();
    if (size.isEmpty()) {
        size = QSize(200, 200);
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(qstrcmp(format, "JPG") == 0 ? Qt::white : Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

// Each drawing is rendered once per format, on threads of its own: the server of the tests
// answers on the GUI thread, which should neither paint for it nor compete with the client for
// the global pool. Waiting for a render needs nothing of the GUI thread or the global pool.
QByteArray renderedOnce(const QString& svgPath, const QByteArray& format)
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool();   // lives until the process ends, like the renders
        p->setMaxThreadCount(1);
        return p;
    }();
    static QMutex mutex;
    static QHash<QString, QFuture<QByteArray>> renders;
    QFuture<QByteArray> future;
    {
        QMutexLocker lock(&mutex);
        const QString key = format + QLatin1Char(':') + svgPath;
        auto it = renders.find(key);
        if (it == renders.end()) {
            it = renders.insert(key, QtConcurrent::run(pool, [svgPath, format] {
                return render(svgPath, format.constData());
            }));
        }
        future = *it;
    }
    return future.result();
}

DevReply fileReply(const QByteArray& bytes, const QByteArray& mime)
{
    if (bytes.isEmpty()) {
        return DevReply::raw("not found", 404);
    }
    DevReply reply = DevReply::raw(bytes);
    reply.contentType = mime;
    return reply;
}

void serveFile(DevServer& server, const QString& urlPath, const QString& filePath)
{
    const QString suffix = QFileInfo(filePath).suffix();
    server.setHandler(urlPath, [filePath, suffix](const DevRequest&) {
        QFile f(filePath);
        return fileReply(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), mimeFor(suffix));
    });
}

void serveRendered(DevServer& server, const QString& urlPath, const QString& svgPath, const char* format)
{
    const QByteArray fmt(format);
    server.setHandler(urlPath, [svgPath, fmt](const DevRequest&) {
        // Drawing text needs the fonts of a GUI application; the server program is a console
        // one, so there the drawing goes out as it is (picture decoders read SVG by content).
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QFile f(svgPath);
            return fileReply(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), "image/svg+xml");
        }
        return fileReply(renderedOnce(svgPath, fmt), fmt == "PNG" ? "image/png" : "image/jpeg");
    });
}
} // namespace

QString defaultDirFor(const QString& fixtureDir)
{
    return QDir::cleanPath(QDir(fixtureDir).filePath(QStringLiteral("../static")));
}

int install(DevServer& server, const QString& dir)
{
    const QDir root(dir);
    if (dir.isEmpty() || !root.exists()) {
        return 0;
    }
    int served = 0;
    QDirIterator it(root.absolutePath(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString filePath = it.next();
        const QString rel = root.relativeFilePath(filePath);
        if (rel.contains(QLatin1String(".."))) {
            continue;
        }
        QStringList urls;
        if (rel.startsWith(QLatin1String("site/"))) {
            urls << rel.mid(5);
        } else {
            urls << QStringLiteral("static/") + rel;
            if (rel.startsWith(QLatin1String("images/"))) {
                urls << QStringLiteral("velmora-webapp/static/") + rel;
            }
        }
        const QFileInfo info(filePath);
        for (const QString& url : std::as_const(urls)) {
            serveFile(server, url, filePath);
            ++served;
            if (info.suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
                const QString base = url.left(url.size() - 3);
                serveRendered(server, base + QStringLiteral("png"), filePath, "PNG");
                serveRendered(server, base + QStringLiteral("jpg"), filePath, "JPG");
                served += 2;
            }
        }
    }
    return served;
}

} // namespace StaticPictures
