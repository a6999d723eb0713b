#include "platform/media/MediaPicker.h"

#include "platform/dispatch/Dispatch.h"
#include "platform/store/AppPaths.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QMutex>
#include <QPointer>
#include <QUuid>

namespace {

QMutex g_mutex;
MediaPicker::Provider g_provider;
QString g_albumFolder;

MediaPicker::Provider provider()
{
    QMutexLocker lock(&g_mutex);
    return g_provider;
}

// Decodes the chosen files on the pool and hands the pictures back on the GUI thread.
void decodeFiles(const QStringList& files, MediaPicker::ImagesDone done, std::function<void()> cancelled)
{
    Dispatch::globalAsync([files, done = std::move(done), cancelled = std::move(cancelled)] {
        QList<QImage> images;
        for (const QString& file : files) {
            QImageReader reader(file);
            reader.setAutoTransform(true);
            QImage image = reader.read();
            if (!image.isNull()) {
                images << image;
            }
        }
        Dispatch::mainAsync([images, done, cancelled] {
            if (!images.isEmpty()) {
                done(images);
            } else if (cancelled) {
                cancelled();
            }
        });
    });
}

void choose(QWidget* parent, MediaSource source, int maxCount, MediaPicker::ImagesDone done,
            std::function<void()> cancelled)
{
    if (maxCount < 1) {
        maxCount = 1;
    }
    if (const MediaPicker::Provider p = provider()) {
        QList<QImage> images = p(source, maxCount);
        images.removeIf([](const QImage& image) { return image.isNull(); });
        if (images.size() > maxCount) {
            images = images.mid(0, maxCount);
        }
        Dispatch::mainAsync([images, done = std::move(done), cancelled = std::move(cancelled)] {
            if (!images.isEmpty()) {
                done(images);
            } else if (cancelled) {
                cancelled();
            }
        });
        return;
    }
    auto* dialog = new QFileDialog(parent, source == MediaSource::Camera ? QStringLiteral("拍照") : QStringLiteral("相册"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(maxCount > 1 ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("图片 (*.jpg *.jpeg *.png *.bmp *.gif *.webp *.heic)"));
    dialog->setDirectory(QDir::homePath());
    auto finished = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [=](const QStringList& files) {
        *finished = true;
        decodeFiles(files.mid(0, maxCount), done, cancelled);
    });
    QObject::connect(dialog, &QFileDialog::rejected, dialog, [=] {
        if (!*finished && cancelled) {
            cancelled();
        }
    });
    dialog->open();
}

} // namespace

void MediaPicker::pickPhotos(QWidget* parent, int maxCount, ImagesDone done, std::function<void()> cancelled)
{
    choose(parent, MediaSource::PhotoLibrary, maxCount, std::move(done), std::move(cancelled));
}

void MediaPicker::takePhoto(QWidget* parent, ImageDone done, std::function<void()> cancelled)
{
    choose(parent, MediaSource::Camera, 1, [done = std::move(done)](const QList<QImage>& images) { done(images.first()); },
           std::move(cancelled));
}

QString MediaPicker::photosAlbumFolder()
{
    QMutexLocker lock(&g_mutex);
    return g_albumFolder.isEmpty() ? AppPaths::dataRoot() + QStringLiteral("/PhotoAlbum") : g_albumFolder;
}

void MediaPicker::setPhotosAlbumFolder(const QString& folder)
{
    QMutexLocker lock(&g_mutex);
    g_albumFolder = folder;
}

bool MediaPicker::saveImageToPhotosAlbum(const QImage& image)
{
    if (image.isNull()) {
        return false;
    }
    const QString folder = photosAlbumFolder();
    if (!QDir().mkpath(folder)) {
        return false;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 90)) {
        return false;
    }
    const QString name = QStringLiteral("IMG_%1_%2.jpg")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmsszzz")),
                                  QUuid::createUuid().toString(QUuid::Id128).left(8));
    return AppPaths::writeFileAtomically(folder + QLatin1Char('/') + name, bytes);
}

void MediaPicker::setProvider(Provider p)
{
    QMutexLocker lock(&g_mutex);
    g_provider = std::move(p);
}

bool MediaPicker::hasProvider()
{
    QMutexLocker lock(&g_mutex);
    return bool(g_provider);
}
