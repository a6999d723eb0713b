/*
 * Keeps a face photo on disk between shot and upload and prepares the bytes to send. Each file
 * operation first asks path() for the location, so a name outside the fixed set reaches no file.
 * The asynchronous entry stores and reads back on a worker, then reports on the main thread;
 * removing the file is left to the caller.
 */
#include "foundation/media/FacePhotoStore.h"

#include "foundation/media/ImagePipeline.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/store/AppPaths.h"

#include <QFile>

QString FacePhotoStore::path(const QString& fileName)
{
    if (fileName != kSignFaceFileName && fileName != kOlderSignFaceFileName && fileName != kPrototypeFaceFileName) {
        return {};
    }
    return AppPaths::documentPath(fileName);
}

bool FacePhotoStore::store(const QImage& photo, UIImageOrientation orientation, const QString& fileName)
{
    const QString file = path(fileName);
    if (file.isEmpty() || photo.isNull()) {
        return false;
    }
    // The turn is done on the pixels before encoding, because jpegData takes no orientation.
    const QByteArray jpeg = ImagePipeline::jpegData(ImagePipeline::upright(photo, orientation),
                                                    ImagePipeline::kFacePhotoQuality);
    return !jpeg.isEmpty() && AppPaths::writeFileAtomically(file, jpeg, true);
}

QByteArray FacePhotoStore::uploadData(const QString& fileName)
{
    const QString file = path(fileName);
    if (file.isEmpty()) {
        return {};
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray stored = f.readAll();
    QImage image;
    // Decoding also proves that the file is a picture, even when its bytes are returned unchanged
    // below.
    if (stored.isEmpty() || !image.loadFromData(stored) || image.isNull()) {
        return {};
    }
    const int k = ImagePipeline::shrinkFactor(stored.size(), ImagePipeline::kFaceShrinkStep);
    if (k <= 1) {
        // Small files go out as stored, which spares them a second lossy encoding.
        return stored;
    }
    return ImagePipeline::jpegData(ImagePipeline::shrunk(image, k), ImagePipeline::kFacePhotoQuality);
}

void FacePhotoStore::remove(const QString& fileName)
{
    const QString file = path(fileName);
    if (!file.isEmpty()) {
        QFile::remove(file);
    }
}

bool FacePhotoStore::exists(const QString& fileName)
{
    const QString file = path(fileName);
    return !file.isEmpty() && QFile::exists(file);
}

void FacePhotoStore::storeAndPrepareAsync(const QImage& photo, UIImageOrientation orientation,
                                          const QString& fileName, std::function<void(const QByteArray& data)> done)
{
    Dispatch::globalAsync([photo, orientation, fileName, done = std::move(done)] {
        QByteArray data;
        // Reading back only after a successful store keeps an older photo under the same name from
        // being passed off as the new one.
        if (store(photo, orientation, fileName)) {
            data = uploadData(fileName);
        }
        Dispatch::mainAsync([data, done] { done(data); });
    });
}
