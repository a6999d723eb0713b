/*
 * Gets pictures from the album or the camera by one of two roads: a provider function when one is
 * set, otherwise a dialog or screen. Either road ends in one of two callbacks, and a result with
 * nothing usable in it goes to the cancel callback. File reading for picks is pushed to the pool
 * and its answer posted back to the main queue. Settings and providers are process-wide globals
 * behind one mutex; they are copied out under the lock and used after it is released. The code
 * here calls done without testing it, while cancelled may be empty.
 */
#include "platform/media/MediaPicker.h"

#include "platform/dispatch/Dispatch.h"
#include "platform/media/CameraViewController.h"
#include "platform/media/MediaDecoding.h"
#include "platform/media/PhotoAlbumViewController.h"
#include "platform/media/PictureFileDialog.h"
#include "platform/store/AppPaths.h"
#include "platform/time/PlatformClock.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QImageReader>
#include <QMutex>
#include <QPointer>
#include <QSettings>
#include <QUuid>

namespace {

// Guards all the globals below. It is not recursive, so code that holds it must not call the
// getters and setters of this file, which lock it themselves.
QMutex g_mutex;
MediaPicker::Provider g_provider;
MediaPicker::CameraProvider g_cameraProvider;
MediaPicker::AlbumProvider g_albumProvider;
QString g_albumFolder;
bool g_cameraAvailable = true;
CameraAuthorizationStatus g_cameraStatus = CameraAuthorizationStatus::Authorized;
QString g_cameraScene;
QString g_cameraFolder;

// A cancel is always answered later, on the GUI thread, as the screens would.
void cancelOnMainQueue(const std::function<void()>& cancelled)
{
    // The callback is captured by value because the caller's frame is gone by the time the queue
    // runs it.
    Dispatch::mainAsync([cancelled] {
        if (cancelled) {
            cancelled();
        }
    });
}

// A pick beyond the maximum is refused as a whole, on every road, as the album screen refuses
// it: the user reads why (over the screen on top of `parent`'s window) and nothing is handed
// back; the pick counts as cancelled.
void refusePick(QWidget* parent, int picked, int maxCount, const std::function<void()>& cancelled)
{
    qWarning("pictures: %d picked, %d allowed; refused", picked, maxCount);
    // Without a parent, a window or a top screen there is no place for the alert; the refusal is
    // then only logged, and the cancel still goes out.
    UIWindow* window = parent ? UIWindow::windowOf(parent) : nullptr;
    if (UIViewController* top = window ? window->topViewController() : nullptr) {
        auto* alert = UIAlertController::alertControllerWithTitle(
            QStringLiteral("提示"), PhotoAlbumViewController::refusalText(maxCount), UIAlertControllerStyle::Alert);
        alert->addAction(UIAlertAction::actionWithTitle(QStringLiteral("确定"), UIAlertActionStyle::Default));
        top->presentViewController(alert, true);
    }
    // Queued at once, without waiting for the user to close the alert.
    cancelOnMainQueue(cancelled);
}

// Returns a copy so that the provider runs with the mutex free; one that calls hasProvider() from
// inside would otherwise deadlock.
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
            const QImage image = MediaDecoding::readUpright(file);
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

// Common road of pickPhotos and takePhoto. It calls done only with a list that has at least one
// picture, which takePhoto relies on when it takes the first one.
void choose(QWidget* parent, MediaSource source, int maxCount, MediaPicker::ImagesDone done,
            std::function<void()> cancelled)
{
    // Zero or a negative maximum is treated as a single pick.
    if (maxCount < 1) {
        maxCount = 1;
    }
    if (const MediaPicker::Provider p = provider()) {
        // The provider runs right here on the calling thread; only its answer is queued, so the
        // caller returns before hearing of it.
        QList<QImage> images = p(source, maxCount);
        // Counted before null images are removed: with a maximum of 3, four images of which one is
        // null are still refused. A camera answer skips this test and is cut further down instead.
        if (source == MediaSource::PhotoLibrary && images.size() > maxCount) {
            refusePick(parent, int(images.size()), maxCount, cancelled);
            return;
        }
        images.removeIf([](const QImage& image) { return image.isNull(); });
        if (images.size() > maxCount) {
            images = images.mid(0, maxCount);   // the camera's one shot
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
    auto* dialog = PictureFileDialog::create(parent, source == MediaSource::Camera ? QStringLiteral("拍照") : QStringLiteral("相册"),
                                             QString(), QString());
    // With a maximum of 1 the dialog itself allows one file only; above that it sets no upper
    // limit, so the count is checked once files are selected.
    dialog->setFileMode(maxCount > 1 ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("图片 (*.jpg *.jpeg *.png *.bmp *.gif *.webp *.heic)"));
    dialog->setDirectory(QDir::homePath());
    // Shared between the two handlers below, which each copy their captures. Once files were
    // selected, a later rejection must not answer a second time.
    auto finished = std::make_shared<bool>(false);
    // The parent may be destroyed while the dialog is open; the guard then turns null and a
    // refusal goes without its alert.
    QPointer<QWidget> parentGuard(parent);
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [=](const QStringList& files) {
        *finished = true;
        if (files.size() > maxCount) {
            refusePick(parentGuard, int(files.size()), maxCount, cancelled);
            return;
        }
        decodeFiles(files, done, cancelled);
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

// Asks for one picture, so the list handed over holds exactly one. The camera availability and
// authorization settings are not consulted on this road, only by presentCamera.
void MediaPicker::takePhoto(QWidget* parent, ImageDone done, std::function<void()> cancelled)
{
    choose(parent, MediaSource::Camera, 1, [done = std::move(done)](const QList<QImage>& images) { done(images.first()); },
           std::move(cancelled));
}

QString MediaPicker::photosAlbumFolder()
{
    QMutexLocker lock(&g_mutex);
    // An empty folder setting means the default, so setting an empty string brings the default
    // back.
    return g_albumFolder.isEmpty() ? AppPaths::dataRoot() + QStringLiteral("/PhotoAlbum") : g_albumFolder;
}

void MediaPicker::setPhotosAlbumFolder(const QString& folder)
{
    QMutexLocker lock(&g_mutex);
    g_albumFolder = folder;
}

// Creates the folder when needed, and may be called from code that does not hold the mutex, since
// photosAlbumFolder() locks it.
bool MediaPicker::saveImageToPhotosAlbum(const QImage& image)
{
    if (image.isNull()) {
        return false;
    }
    const QString folder = photosAlbumFolder();
    if (!QDir().mkpath(folder)) {
        return false;
    }
    // Encoded in memory first, so a picture that cannot be encoded fails before any file is
    // written.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 90)) {
        return false;
    }
    return AppPaths::writeFileAtomically(folder + QLatin1Char('/') + albumFileName(QStringLiteral("jpg")), bytes);
}

// The suffix is given without its dot. The random part is the first 8 hex digits of a new UUID.
QString MediaPicker::albumFileName(const QString& suffix)
{
    return QStringLiteral("IMG_%1_%2.%3")
        .arg(PlatformClock::now().toString(QStringLiteral("yyyyMMdd_HHmmsszzz")),
             QUuid::createUuid().toString(QUuid::Id128).left(8), suffix);
}

void MediaPicker::setProvider(Provider p)
{
    QMutexLocker lock(&g_mutex);
    g_provider = std::move(p);
}

// Tells only of the provider behind pickPhotos and takePhoto; the camera and album providers are
// separate.
bool MediaPicker::hasProvider()
{
    QMutexLocker lock(&g_mutex);
    return bool(g_provider);
}

void MediaPicker::setCameraProvider(CameraProvider p)
{
    QMutexLocker lock(&g_mutex);
    g_cameraProvider = std::move(p);
}

void MediaPicker::setAlbumProvider(AlbumProvider p)
{
    QMutexLocker lock(&g_mutex);
    g_albumProvider = std::move(p);
}

// ---- camera

bool MediaPicker::isCameraAvailable()
{
    QMutexLocker lock(&g_mutex);
    return g_cameraAvailable;
}

// A status of NotDetermined stays so until presentCamera runs with an available camera, which
// turns it into Authorized.
CameraAuthorizationStatus MediaPicker::cameraAuthorizationStatus()
{
    QMutexLocker lock(&g_mutex);
    return g_cameraStatus;
}

void MediaPicker::setCameraAvailable(bool available)
{
    QMutexLocker lock(&g_mutex);
    g_cameraAvailable = available;
}

void MediaPicker::setCameraAuthorizationStatus(CameraAuthorizationStatus status)
{
    QMutexLocker lock(&g_mutex);
    g_cameraStatus = status;
}

QString MediaPicker::cameraSceneFile()
{
    QMutexLocker lock(&g_mutex);
    return g_cameraScene;
}

void MediaPicker::setCameraSceneFile(const QString& path)
{
    QMutexLocker lock(&g_mutex);
    g_cameraScene = path;
}

QString MediaPicker::cameraFolder()
{
    QMutexLocker lock(&g_mutex);
    return g_cameraFolder;
}

void MediaPicker::setCameraFolder(const QString& folder)
{
    QMutexLocker lock(&g_mutex);
    g_cameraFolder = folder;
}

// A key that is absent leaves its current value alone, so a file may set just some of them. Values
// go through the public setters, each of which locks for itself, hence no lock is held here.
void MediaPicker::loadSettings(const QString& iniPath)
{
    QSettings s(iniPath, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) {
        return;
    }
    s.beginGroup(QStringLiteral("media"));
    if (s.contains(QStringLiteral("cameraAvailable"))) {
        // Text converts by Qt's rule: empty, "0" and "false" in any case give false, other text
        // gives true, so "no" would count as true.
        setCameraAvailable(s.value(QStringLiteral("cameraAvailable")).toBool());
    }
    if (s.contains(QStringLiteral("cameraAuthorization"))) {
        // Trimmed and lowered before comparing, so "notDetermined" matches "notdetermined". A word
        // that matches none of the four leaves the status as it was.
        const QString v = s.value(QStringLiteral("cameraAuthorization")).toString().trimmed().toLower();
        if (v == QLatin1String("notdetermined")) {
            setCameraAuthorizationStatus(CameraAuthorizationStatus::NotDetermined);
        } else if (v == QLatin1String("restricted")) {
            setCameraAuthorizationStatus(CameraAuthorizationStatus::Restricted);
        } else if (v == QLatin1String("denied")) {
            setCameraAuthorizationStatus(CameraAuthorizationStatus::Denied);
        } else if (v == QLatin1String("authorized")) {
            setCameraAuthorizationStatus(CameraAuthorizationStatus::Authorized);
        }
    }
    if (s.contains(QStringLiteral("cameraScene"))) {
        setCameraSceneFile(s.value(QStringLiteral("cameraScene")).toString());
    }
    if (s.contains(QStringLiteral("cameraFolder"))) {
        setCameraFolder(s.value(QStringLiteral("cameraFolder")).toString());
    }
}

// Done under a single lock, so another thread's getter cannot read a value between two of these
// resets. The album folder goes back to its default too.
void MediaPicker::resetSettings()
{
    QMutexLocker lock(&g_mutex);
    g_cameraAvailable = true;
    g_cameraStatus = CameraAuthorizationStatus::Authorized;
    g_cameraScene.clear();
    g_cameraFolder.clear();
    g_provider = nullptr;
    g_cameraProvider = nullptr;
    g_albumProvider = nullptr;
    g_albumFolder.clear();
}

// Checks availability, then authorization, then picks the test camera or the real screen. Each
// early exit answers through the queue, so cancelled does not run before this call returns.
void MediaPicker::presentCamera(UIViewController* presenter, const CameraOptions& options, CameraDone done,
                                std::function<void()> cancelled)
{
    auto cancelLater = [cancelled] { cancelOnMainQueue(cancelled); };
    if (!isCameraAvailable()) {
        cancelLater();
        return;
    }
    {
        QMutexLocker lock(&g_mutex);
        // The first use asks the user; on this machine the answer is yes.
        if (g_cameraStatus == CameraAuthorizationStatus::NotDetermined) {
            // The answer is stored, so later calls and cameraAuthorizationStatus() see Authorized.
            g_cameraStatus = CameraAuthorizationStatus::Authorized;
        }
        if (g_cameraStatus != CameraAuthorizationStatus::Authorized) {
            // Released early, so the cancel is queued with the mutex free.
            lock.unlock();
            cancelLater();
            return;
        }
    }
    CameraProvider cameraProvider;
    {
        QMutexLocker lock(&g_mutex);
        cameraProvider = g_cameraProvider;
    }
    if (cameraProvider) {
        // The test camera behaves as the camera screen does towards its caller: a screen is
        // presented over it (the caller disappears and, at the end, appears again), and it is
        // closed before the caller hears of the shot or the cancel.
        QPointer<UIViewController> shown;
        // A presenter is optional for the test camera: without one no screen is shown and the shot
        // is answered directly.
        if (presenter) {
            auto* screen = new UIViewController;
            screen->setTitle(QStringLiteral("相机"));
            presenter->presentViewController(screen, true);
            // A presenter that did not take the screen counts as a cancel, and the provider is
            // then not asked for a shot.
            if (presenter->presentedViewController() != screen) {
                cancelLater();
                return;
            }
            shown = screen;
        }
        // The shot is asked for in a later turn of the queue, after the presentation above was
        // started. The guarded pointer covers a screen destroyed in between.
        Dispatch::mainAsync([cameraProvider, done, cancelled, shown] {
            const std::optional<CameraShot> shot = cameraProvider();
            auto answer = [shot, done, cancelled] {
                if (shot && !shot->image.isNull()) {
                    done(shot->image, shot->orientation);
                } else if (cancelled) {
                    cancelled();
                }
            };
            // While the screen is still presented, the answer is the completion of its dismissal,
            // which keeps the order of closing first and answering second. If it has already gone,
            // nothing is left to wait for.
            if (shown && shown->presentingViewController()) {
                shown->dismissViewControllerAnimated(true, answer);
            } else {
                answer();
            }
        });
        return;
    }
    if (!presenter) {
        cancelLater();
        return;
    }
    // The cancel callback is copied, not moved.
    auto* camera = new CameraViewController(options, std::move(done), cancelled);
    presenter->presentViewController(camera, true);
    // The presenter did not take the camera, so it is still owned here and has to be deleted
    // before answering.
    if (presenter->presentedViewController() != camera) {
        // The presenter shows something already: the camera cannot open.
        delete camera;
        cancelLater();
    }
}

// ---- album

void MediaPicker::pickAssets(UIViewController* presenter, int maxCount, AssetsDone done, std::function<void()> cancelled)
{
    // Zero or less becomes 1, as in choose().
    maxCount = qMax(1, maxCount);
    AlbumProvider albumProvider;
    {
        QMutexLocker lock(&g_mutex);
        albumProvider = g_albumProvider;
    }
    if (albumProvider) {
        // Only the view is needed later, to find the window for a refusal alert, and it may be
        // gone by then; the guard covers that.
        QPointer<QWidget> presenterView(presenter ? presenter->view() : nullptr);
        Dispatch::mainAsync([albumProvider, maxCount, done, cancelled, presenterView] {
            const QStringList files = albumProvider(maxCount);
            QList<PhotoAsset> assets;
            // Files are counted before the non-pictures are skipped: with a maximum of 3, three
            // pictures and one text file are refused as four.
            if (files.size() > maxCount) {
                // As on the album screen: a pick beyond the maximum is refused, not cut.
                refusePick(presenterView, int(files.size()), maxCount, cancelled);
                return;
            } else {
                for (const QString& file : files) {
                    // Checks the file without decoding it; the pixels are read later, when
                    // requestImage is called, and that can still fail if the file has changed.
                    if (isAcceptablePicture(file)) {
                        assets << PhotoAsset(file);
                    } else {
                        qWarning("album: skipped %s, not a picture", qPrintable(QFileInfo(file).fileName()));
                    }
                }
            }
            if (!assets.isEmpty()) {
                done(assets);
            } else if (cancelled) {
                cancelled();
            }
        });
        return;
    }
    if (!presenter) {
        cancelOnMainQueue(cancelled);
        return;
    }
    // The album list at the root, opened on the camera roll.
    auto* list = new PhotoAlbumListViewController(maxCount, std::move(done), cancelled);
    auto* nav = new UINavigationController(list);
    // Opened before presenting and without animation, so the album is already in place when the
    // stack appears.
    list->openAlbum(MediaPicker::photosAlbumFolder(), QString(), false);
    presenter->presentViewController(nav, true);
    // Same test as for the camera: a presenter that did not take the stack leaves it to be deleted
    // here.
    if (presenter->presentedViewController() != nav) {
        delete nav;
        cancelOnMainQueue(cancelled);
    }
}

bool MediaPicker::isAcceptablePicture(const QString& path)
{
    return MediaDecoding::isAcceptable(path);
}

void PhotoAsset::requestImage(const QSize& targetSize, PhotoContentMode mode, std::function<void(const QImage&)> done) const
{
    // Copied out of the asset so the job does not refer to this object, which may be destroyed
    // before the job runs.
    const QString path = m_filePath;
    Dispatch::globalAsync([path, targetSize, mode, done = std::move(done)] {
        QImage image = MediaDecoding::readUpright(path);
        if (!image.isNull() && targetSize.isValid() && !targetSize.isEmpty()) {
            // For a 4000 x 3000 picture and a 400 x 400 target, fit gives 400 x 300 and fill gives
            // 533 x 400. Fill covers the target without cropping, so the result can exceed it on
            // one side.
            const QSize fitted = image.size().scaled(
                targetSize, mode == PhotoContentMode::AspectFit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
            // A 200 x 150 picture with that target would fit to 400 x 300; as 400 is not below 200
            // it stays as it is.
            if (fitted.width() < image.width()) {   // never enlarged
                image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            }
        }
        // Reached for an unreadable picture as well, whose null image skipped the scaling.
        Dispatch::mainAsync([image, done] { done(image); });
    });
}
