#pragma once
// The face photo of the sign-in screens, on disk only between the shot and its upload:
// stored upright as JPEG of quality 0.5 in the Documents folder under the screen's file name,
// readable by its owner only, read back for the upload and removed once the upload has ended
// (successfully or not).
//
//   FacePhotoStore::storeAndPrepareAsync(shot, orientation, FacePhotoStore::kSignFaceFileName,
//       [](const QByteArray& data) { upload(data, [] { FacePhotoStore::remove(kSignFaceFileName); }); });
#include "platform/media/UIImageOrientation.h"
#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>

class FacePhotoStore {
public:
    // The names the screens use: course, trial, dormitory and activity sign-in; the older
    // course answering screen; the prototype answering screen.
    static inline const QString kSignFaceFileName = QStringLiteral("test_test_face");
    static inline const QString kOlderSignFaceFileName = QStringLiteral("test");
    static inline const QString kPrototypeFaceFileName = QStringLiteral("test_test");

    // The file's path in the Documents folder; empty for a name that is not one of the above.
    static QString path(const QString& fileName);
    // Writes the photo upright as JPEG of quality 0.5, replacing the old file; owner-only.
    static bool store(const QImage& photo, UIImageOrientation orientation, const QString& fileName);
    // The bytes to upload: the stored JPEG, or with 201000 bytes and more the photo shrunk
    // once by the face rule and encoded as JPEG of quality 0.5. Empty when the file is missing
    // or not a picture.
    static QByteArray uploadData(const QString& fileName);
    static void remove(const QString& fileName);
    static bool exists(const QString& fileName);

    // Stores the photo and prepares its upload bytes on the pool; `done` runs once on the GUI
    // thread (empty bytes when either step failed).
    static void storeAndPrepareAsync(const QImage& photo, UIImageOrientation orientation, const QString& fileName,
                                     std::function<void(const QByteArray& data)> done);

    FacePhotoStore() = delete;
};
