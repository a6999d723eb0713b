#pragma once
// The phone's camera and photo album, as the screens use them.
//
// Chat (pictures decoded upright, handed back at once):
//   MediaPicker::pickPhotos(view(), 9, [guard = QPointer(this)](const QList<QImage>& images) {
//       if (!guard) return;
//       for (const QImage& image : images) guard->send(image);   // in the order picked
//   });
//   MediaPicker::takePhoto(view(), [](const QImage& photo) { ... });
//   MediaPicker::saveImageToPhotosAlbum(photo);
// On this machine both are a file chooser for pictures; files that are not pictures are
// skipped. Pictures are decoded off the GUI thread and handed back on it. Cancelling calls
// `cancelled` (when given) and never `done`.
//
// Camera (photo as shot, with its orientation):
//   if (!MediaPicker::isCameraAvailable()) ...;
//   switch (MediaPicker::cameraAuthorizationStatus()) { ... }
//   CameraOptions options;
//   options.overlay = UIImage::imageNamed("kuang");       // laid over the camera's whole view
//   MediaPicker::presentCamera(this, options,
//       [](const QImage& photo, UIImageOrientation o) { ... },   // pixels as stored, not turned
//       [] { ... });                                             // cancelled
// Here the camera is a modal screen of ours: the "shot" is a picture file (the [media]
// cameraScene file, or one chosen from disk), read without applying its EXIF orientation, shown
// under the overlay with "拍照" and "取消". An unavailable or refused camera answers cancel.
//
// Album (assets, picked in order, at most `maxCount`):
//   MediaPicker::pickAssets(this, 3, [](const QList<PhotoAsset>& assets) {
//       assets.first().requestImage(QSize(375, 667), PhotoContentMode::AspectFit,
//                                   [](const QImage& image) { ... });   // null: unreadable
//   });
// Here the album is a screen of ours over photosAlbumFolder() (where saveImageToPhotosAlbum
// writes), with a way to add pictures from disk. A pick beyond the maximum is refused.
//
// Tests (and demos) replace the screens with providers that answer at once:
//   MediaPicker::setProvider([](MediaSource source, int maxCount) { return QList<QImage>{fixed}; });
//   MediaPicker::setCameraProvider([] { return CameraShot{image, UIImageOrientation::Right}; });
//   MediaPicker::setAlbumProvider([](int maxCount) { return QStringList{a, b}; });   // files
// An empty answer counts as cancelling. Setting an empty provider restores the screens.
// Camera availability and authorization come from the [media] settings
// (loadSettings(iniPath): cameraAvailable=true|false, cameraAuthorization=notDetermined|
// restricted|denied|authorized, cameraScene=FILE, cameraFolder=DIR) and can be forced in tests.
#include "platform/media/UIImageOrientation.h"
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;
class UIViewController;

enum class MediaSource { PhotoLibrary, Camera };
enum class CameraAuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };
enum class PhotoContentMode { AspectFit, AspectFill };

struct CameraShot {
    QImage image;                                          // pixels as stored
    UIImageOrientation orientation = UIImageOrientation::Up;
};

struct CameraOptions {
    QImage overlay;             // stretched over the camera's whole view
    // The camera always hands back the original photo; editing is not offered.
    bool allowsEditing = false;
};

// A handle of a picture picked from the album.
class PhotoAsset {
public:
    PhotoAsset() = default;
    explicit PhotoAsset(const QString& filePath) : m_filePath(filePath) {}
    QString filePath() const { return m_filePath; }
    bool isNull() const { return m_filePath.isEmpty(); }

    // Decodes the picture upright on the pool, sized to `targetSize` (fit: within it; fill: covering
    // it; an empty size keeps the picture's own size) and answers exactly once on the GUI thread;
    // a picture that can no longer be read answers a null image.
    void requestImage(const QSize& targetSize, PhotoContentMode mode, std::function<void(const QImage&)> done) const;

    friend bool operator==(const PhotoAsset& a, const PhotoAsset& b) { return a.m_filePath == b.m_filePath; }

private:
    QString m_filePath;
};

class MediaPicker {
public:
    using Provider = std::function<QList<QImage>(MediaSource source, int maxCount)>;
    using CameraProvider = std::function<std::optional<CameraShot>()>;
    using AlbumProvider = std::function<QStringList(int maxCount)>;
    using ImagesDone = std::function<void(const QList<QImage>& images)>;
    using ImageDone = std::function<void(const QImage& image)>;
    using CameraDone = std::function<void(const QImage& photo, UIImageOrientation orientation)>;
    using AssetsDone = std::function<void(const QList<PhotoAsset>& assets)>;

    // Up to `maxCount` pictures from the album, in the order the user picked them.
    static void pickPhotos(QWidget* parent, int maxCount, ImagesDone done, std::function<void()> cancelled = {});
    // One picture from the camera.
    static void takePhoto(QWidget* parent, ImageDone done, std::function<void()> cancelled = {});

    // Camera.
    static bool isCameraAvailable();
    static CameraAuthorizationStatus cameraAuthorizationStatus();
    static void presentCamera(UIViewController* presenter, const CameraOptions& options, CameraDone done,
                              std::function<void()> cancelled = {});

    // Album: `maxCount` pictures at most (1 for a single pick), in the order picked.
    static void pickAssets(UIViewController* presenter, int maxCount, AssetsDone done,
                           std::function<void()> cancelled = {});

    // Writes the picture as a new JPEG file of the photo album folder; false when it cannot.
    static bool saveImageToPhotosAlbum(const QImage& image);
    // The name of a new picture of the album: "IMG_", the moment it is taken on the app's clock
    // (PlatformClock, "yyyyMMdd_HHmmsszzz"), "_", a random part (two in one millisecond differ)
    // and ".suffix".
    static QString albumFileName(const QString& suffix);
    // The album folder (default "PhotoAlbum" under the app's data folder).
    static QString photosAlbumFolder();
    static void setPhotosAlbumFolder(const QString& folder);

    // Whether `path` holds a picture the kit accepts (readable, not empty, within the size limit).
    static bool isAcceptablePicture(const QString& path);
    // Largest picture the kit decodes, in pixels.
    static constexpr qint64 kMaxPixels = 64LL * 1000 * 1000;

    // Settings.
    static void loadSettings(const QString& iniPath);
    static void setCameraAvailable(bool available);
    static void setCameraAuthorizationStatus(CameraAuthorizationStatus status);
    static QString cameraSceneFile();
    static void setCameraSceneFile(const QString& path);
    static QString cameraFolder();
    static void setCameraFolder(const QString& folder);
    // Back to the defaults (camera available and authorized, no scene, no providers).
    static void resetSettings();

    static void setProvider(Provider provider);
    static bool hasProvider();
    static void setCameraProvider(CameraProvider provider);
    static void setAlbumProvider(AlbumProvider provider);

    MediaPicker() = delete;
};
