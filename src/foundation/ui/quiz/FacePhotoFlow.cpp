/*
 * Leads the user from the offer sheet through the camera to a stored photo, or out through
 * onLeave. Sheets, alerts and the camera answer through callbacks that hold a QPointer to the
 * flow, since they may come after it has been destroyed. One shared atomic flag, m_holdsPhoto,
 * ties the steps together: taking a photo sets it, and the end of the upload, of the session or of
 * the flow clears it. While it is set, no second photo can be started, so the screen must call
 * uploadEnded() after each onPhotoReady.
 */
#include "foundation/ui/quiz/FacePhotoFlow.h"

#include "foundation/media/FacePhotoStore.h"
#include "foundation/net/AFNHttpTool.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/media/MediaPicker.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIViewController.h"

// Q_INIT_RESOURCE has to be used outside any namespace, hence a static function at file level. The
// static local makes the registration run once, however often the overlay is asked for.
static void initQuizResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(quiz);
        return true;
    }();
    Q_UNUSED(done);
}

// The flow is a child of the screen and is destroyed with it. The observer captures the flag and
// the file name instead of the flow, so it touches no member of an object that may be going away
// on another thread.
FacePhotoFlow::FacePhotoFlow(UIViewController* screen, const QString& fileName)
    : QObject(screen), m_screen(screen), m_fileName(fileName)
{
    // An ended session calls neither of the upload's callbacks.
    NotificationCenter::defaultCenter().addObserver(
        this, kGoBackToLoginNotification, [holds = m_holdsPhoto, fileName](const Notification&) {
            // exchange() returns the former value, so if the session's end and forgetPhoto()
            // coincide, just one of them removes the file.
            if (holds->exchange(false)) {
                FacePhotoStore::remove(fileName);
            }
        });
}

FacePhotoFlow::~FacePhotoFlow() { forgetPhoto(); }

// Does nothing when no photo is held. If the photo is still being stored, the file may appear
// after this removal; the callback in openCamera() then removes it again.
void FacePhotoFlow::forgetPhoto()
{
    if (m_holdsPhoto->exchange(false)) {
        FacePhotoStore::remove(m_fileName);
    }
}

QImage FacePhotoFlow::facePictureOverlay()
{
    initQuizResources();
    return UIImage::imageNamed(QStringLiteral("kuang")).toImage();
}

// Calling an empty std::function would throw, so a screen without a handler is simply left as it
// is.
void FacePhotoFlow::leave()
{
    if (onLeave) {
        onLeave();
    }
}

void FacePhotoFlow::offer()
{
    if (!m_screen || refusesSecondPhoto()) {
        return;
    }
    QPointer<FacePhotoFlow> self(this);
    auto* sheet = UIAlertController::alertControllerWithTitle(QStringLiteral("选择"), QString(),
                                                              UIAlertControllerStyle::ActionSheet);
    if (MediaPicker::isCameraAvailable()) {
        sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("照相"), UIAlertActionStyle::Default,
                                                        [self](UIAlertAction*) {
                                                            if (self) {
                                                                self->openCamera();
                                                            }
                                                        }));
        sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("取消"), UIAlertActionStyle::Cancel,
                                                        [self](UIAlertAction*) {
                                                            if (self) {
                                                                self->askGiveUp(false);
                                                            }
                                                        }));
    } else {
        // Read each time the sheet is built, so the screen can change the titles up to the call of
        // offer(). The title makes no difference to what a button does.
        for (const QString& title : std::as_const(noCameraActions)) {
            sheet->addAction(UIAlertAction::actionWithTitle(title, UIAlertActionStyle::Default, [self](UIAlertAction*) {
                if (self) {
                    self->leave();
                }
            }));
        }
    }
    m_screen->presentViewController(sheet, true);
}

// afterCamera tells where refusing to give up leads: back to the sheet after a cancelled camera,
// or to the camera after a cancelled sheet.
void FacePhotoFlow::askGiveUp(bool afterCamera)
{
    if (!m_screen) {
        return;
    }
    QPointer<FacePhotoFlow> self(this);
    auto* alert = UIAlertController::alertControllerWithTitle(QString(), QStringLiteral("你是否放弃上传图片"),
                                                              UIAlertControllerStyle::Alert);
    alert->addAction(UIAlertAction::actionWithTitle(QStringLiteral("确定"), UIAlertActionStyle::Default,
                                                    [self](UIAlertAction*) {
                                                        if (self) {
                                                            self->leave();
                                                        }
                                                    }));
    alert->addAction(UIAlertAction::actionWithTitle(QStringLiteral("取消"), UIAlertActionStyle::Default,
                                                    [self, afterCamera](UIAlertAction*) {
                                                        if (!self) {
                                                            return;
                                                        }
                                                        if (afterCamera) {
                                                            self->offer();
                                                        } else {
                                                            self->openCamera();
                                                        }
                                                    }));
    m_screen->presentViewController(alert, true);
}

bool FacePhotoFlow::refusesSecondPhoto() const
{
    // One photo at a time: while the first is stored and uploaded (under the screen's upload
    // HUD), no sheet or camera opens for a second, whose upload could only be lost or cross
    // the first's outcome. The first upload's outcome is what the user sees next.
    return m_holdsPhoto->load();
}

void FacePhotoFlow::openCamera()
{
    if (!m_screen || refusesSecondPhoto()) {
        return;
    }
    const CameraAuthorizationStatus status = MediaPicker::cameraAuthorizationStatus();
    // Any other status goes on to the camera.
    if (status == CameraAuthorizationStatus::Restricted || status == CameraAuthorizationStatus::Denied) {
        leave();
        return;
    }
    CameraOptions options;
    options.overlay = facePictureOverlay();
    QPointer<FacePhotoFlow> self(this);
    // Copied because the file may have to be removed when the flow, and its member, no longer
    // exist.
    const QString fileName = m_fileName;
    // Set before the call, so that an answer from the camera always finds it set and clears it
    // last.
    m_cameraOpen = true;
    MediaPicker::presentCamera(
        m_screen, options,
        [self, fileName](const QImage& photo, UIImageOrientation orientation) {
            if (self) self->m_cameraOpen = false;
            // Tests and claims the flag in one step: of two shots, the second finds it already
            // true and is dropped. The flow is checked first, as the flag is reached through it.
            if (!self || self->m_holdsPhoto->exchange(true)) {
                // The flow went, or a photo is already on its way: this shot is not stored.
                return;
            }
            FacePhotoStore::storeAndPrepareAsync(photo, orientation, fileName, [self, fileName](const QByteArray& data) {
                // A cleared flag means the file was already removed once, perhaps before it had
                // been written, so it is removed again and no upload starts.
                if (!self || !self->m_holdsPhoto->load()) {
                    // The flow went, or the session ended, while the photo was being stored.
                    FacePhotoStore::remove(fileName);
                    return;
                }
                if (self->onPhotoReady) {
                    self->onPhotoReady(data);
                }
            });
        },
        [self] {
            // Asked once the camera has gone, on the main queue.
            Dispatch::mainAsync([self] {
                if (self) {
                    self->m_cameraOpen = false;
                    if (self->onCameraCancelled) self->onCameraCancelled();
                    // Checked again because onCameraCancelled may have destroyed the flow, for
                    // instance by closing its screen.
                    if (self) self->askGiveUp(true);
                }
            });
        });
}

// Clears the flag so that offer() and openCamera() work again. The removal does not depend on the
// flag, which the end of the session may already have cleared.
void FacePhotoFlow::uploadEnded()
{
    m_holdsPhoto->store(false);
    FacePhotoStore::remove(m_fileName);
}

#include "moc_FacePhotoFlow.cpp"
