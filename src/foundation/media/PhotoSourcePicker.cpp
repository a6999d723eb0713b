/*
 * Gets one picture from the camera or the album and passes it to onImage. Camera photos go from
 * takePhoto() straight to hand() once upright, while album pictures go from pickFromAlbum()
 * through openCrop() and its crop screen first. Both roads are asynchronous, so callbacks hold the
 * picker weakly and do nothing once it is gone. m_pickRun and m_cropOpened together let only one
 * delivery of the latest album pick through.
 */
#include "foundation/media/PhotoSourcePicker.h"

#include "foundation/media/ImagePipeline.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/media/ImageCropViewController.h"
#include "platform/media/MediaPicker.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UINavigationController.h"

// The host is also the QObject parent, so the picker is deleted with its screen; m_host itself
// owns nothing.
PhotoSourcePicker::PhotoSourcePicker(UIViewController* host) : QObject(host), m_host(host) {}

ImageCropViewController* PhotoSourcePicker::cropController() const
{
    return m_crop;
}

void PhotoSourcePicker::showSheet()
{
    if (!m_host) return;
    QPointer<PhotoSourcePicker> self(this);
    auto* sheet = UIAlertController::alertControllerWithTitle(QString(), QString(), UIAlertControllerStyle::ActionSheet);
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("取消"), UIAlertActionStyle::Cancel));
    if (onNoCamera || MediaPicker::isCameraAvailable()) {
        sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("拍照"), UIAlertActionStyle::Default,
                                                        [self](UIAlertAction*) {
                                                            if (self) self->takePhoto();
                                                        }));
    }
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("从相册中选择"), UIAlertActionStyle::Default,
                                                    [self](UIAlertAction*) {
                                                        if (self) self->pickFromAlbum();
                                                    }));
    UINavigationController* nav = m_host->navigationController();
    // Presented from the top of the navigation stack, which may be another screen than the host;
    // without a stack the host presents it.
    UIViewController* top = nav ? nav->topViewController() : m_host.data();
    (top ? top : m_host.data())->presentViewController(sheet, true);
}

void PhotoSourcePicker::takePhoto()
{
    if (!m_host) return;
    if (!MediaPicker::isCameraAvailable()) {
        if (onNoCamera) onNoCamera();
        return;
    }
    QPointer<PhotoSourcePicker> self(this);
    MediaPicker::presentCamera(m_host, CameraOptions(), [self](const QImage& photo, UIImageOrientation orientation) {
        if (self) self->hand(ImagePipeline::upright(photo, orientation));
    });
}

void PhotoSourcePicker::pickFromAlbum()
{
    if (!m_host) return;
    QPointer<PhotoSourcePicker> self(this);
    // Each pick gets its own number: if pick 1 delivers after pick 2 has started, openCrop()
    // compares 1 with 2 and drops the image.
    const int run = ++m_pickRun;
    m_cropOpened = false;
    MediaPicker::pickAssets(m_host, 1, [self, run](const QList<PhotoAsset>& assets) {
        if (!self || assets.isEmpty()) return;
        // The picture at its own size; it arrives later.
        assets.first().requestImage(QSize(), PhotoContentMode::AspectFill, [self, run](const QImage& image) {
            // Deliveries may come from another thread, and more than once: the first one, on the
            // GUI thread, opens the crop screen.
            Dispatch::onMain([self, run, image] {
                if (self) self->openCrop(image, run);
            });
        });
    });
}

void PhotoSourcePicker::openCrop(const QImage& image, int run)
{
    if (run != m_pickRun || m_cropOpened || !m_host) return;
    // Set before the null check, so a null first delivery uses up the pick too and a later one
    // cannot hand over a second picture.
    m_cropOpened = true;
    if (image.isNull()) {
        hand(image);
        return;
    }
    auto* crop = new ImageCropViewController(image);
    crop->setTitle(QStringLiteral("图片剪裁"));
    crop->setKeepingCropAspectRatio(true);
    crop->setToolbarHidden(true);
    // A 4000 x 3000 picture starts with a 3000 square at x = 500, y = 0; the locked ratio keeps it
    // square while the user resizes it.
    crop->setCropRect(ImagePipeline::centredSquare(image.size()));
    QPointer<PhotoSourcePicker> self(this);
    // The callbacks are stored in the crop screen itself, so they refer to it weakly.
    QPointer<ImageCropViewController> cropGuard(crop);
    crop->onFinished = [self, cropGuard](const QImage& cropped) {
        if (cropGuard) cropGuard->dismissStack(true);
        // After the current event, so that the dismissal starts first.
        Dispatch::mainAsync([self, cropped] {
            // Checked again here, because the picker may be destroyed between queuing this call
            // and running it.
            if (self) self->hand(cropped);
        });
    };
    crop->onCancelled = [cropGuard] {
        if (cropGuard) cropGuard->dismissStack(true);
    };
    m_crop = crop;
    // The crop screen comes in a navigation stack of its own, standing for the album's.
    ImageCropViewController::present(m_host, crop);
}

void PhotoSourcePicker::hand(const QImage& image)
{
    if (onImage) onImage(image);
}

#include "moc_PhotoSourcePicker.cpp"
