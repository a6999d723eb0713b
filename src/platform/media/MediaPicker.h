#pragma once
// The phone's camera and photo album, as the screens use them.
//
//   MediaPicker::pickPhotos(view(), 9, [guard = QPointer(this)](const QList<QImage>& images) {
//       if (!guard) return;
//       for (const QImage& image : images) guard->send(image);   // in the order picked
//   });
//   MediaPicker::takePhoto(view(), [](const QImage& photo) { ... });
//   MediaPicker::saveImageToPhotosAlbum(photo);
//
// On this machine both the album and the camera are a file chooser for pictures; files that
// are not pictures are skipped. Pictures are decoded off the GUI thread and handed back on it.
// Cancelling calls `cancelled` (when given) and never `done`.
//
// Tests (and demos) replace the choosers with a provider that answers at once:
//   MediaPicker::setProvider([](MediaSource source, int maxCount) { return QList<QImage>{fixed}; });
// An empty answer counts as cancelling. MediaPicker::setProvider({}) restores the choosers.
#include <QImage>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

enum class MediaSource { PhotoLibrary, Camera };

class MediaPicker {
public:
    using Provider = std::function<QList<QImage>(MediaSource source, int maxCount)>;
    using ImagesDone = std::function<void(const QList<QImage>& images)>;
    using ImageDone = std::function<void(const QImage& image)>;

    // Up to `maxCount` pictures from the album, in the order the user picked them.
    static void pickPhotos(QWidget* parent, int maxCount, ImagesDone done, std::function<void()> cancelled = {});
    // One picture from the camera.
    static void takePhoto(QWidget* parent, ImageDone done, std::function<void()> cancelled = {});

    // Writes the picture as a new JPEG file of the photo album folder; false when it cannot.
    static bool saveImageToPhotosAlbum(const QImage& image);
    // The album folder (default "PhotoAlbum" under the app's data folder).
    static QString photosAlbumFolder();
    static void setPhotosAlbumFolder(const QString& folder);

    static void setProvider(Provider provider);
    static bool hasProvider();

    MediaPicker() = delete;
};
