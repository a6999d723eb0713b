#include "profile/social/BigPortraitController.h"

#include "foundation/ui/ShellResources.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/media/ImageCropViewController.h"
#include "platform/media/MediaPicker.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "profile/ProfileResources.h"
#include "session/service/IMHttpTool.h"

namespace {
const QString kUploadFailed = QStringLiteral("图片上传失败");
const QString kSaveFailed = QStringLiteral("设置头像失败");
const QString kSaved = QStringLiteral("设置头像成功");
} // namespace

BigPortraitController::BigPortraitController(QObject* parent) : BaseViewController(parent)
{
    ShellResources::ensureLoaded();
    ProfileResources::ensureLoaded();
}

void BigPortraitController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_curUserInfo = WholeUserInfoService::getInstance().curUserInfo();
    setTitle(QStringLiteral("我的头像"));
    QPointer<BigPortraitController> self(this);
    m_moreButton = new UIButton();
    m_moreButton->setImage(UIImage::imageNamed(QStringLiteral("More")));
    m_moreButton->setImageSize(QSize(17, 17));
    m_moreButton->resize(17, 17);
    m_moreButton->addTarget(this, [self] {
        if (self) self->showActionSheet();
    });
    auto* more = new UIBarButtonItem(m_moreButton);
    more->setTintColor(Qt::white);
    navigationItem()->setRightBarButtonItem(more);

    m_bigImageView = new UIImageView(view());
    m_bigImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_bigImageView->setBackgroundColor(Qt::white);
    m_bigImageView->setGeometry(view()->rect());
    m_bigImageView->show();
    const QString portrait = m_curUserInfo ? m_curUserInfo->userPortrait.value_or(QString()) : QString();
    if (!portrait.isEmpty()) {
        m_bigImageView->setImageWithURL(QUrl(portrait));
    }
}

void BigPortraitController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (m_bigImageView) m_bigImageView->setGeometry(view()->rect());
}

void BigPortraitController::showActionSheet()
{
    QPointer<BigPortraitController> self(this);
    auto* sheet = UIAlertController::alertControllerWithTitle(QString(), QString(), UIAlertControllerStyle::ActionSheet);
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("取消"), UIAlertActionStyle::Cancel));
    // The machine's camera stands in for the phone's; where there is none the choice is left out.
    if (MediaPicker::isCameraAvailable()) {
        sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("拍照"), UIAlertActionStyle::Default,
                                                        [self](UIAlertAction*) {
                                                            if (self) self->takePhoto();
                                                        }));
    }
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("从相册中选择"), UIAlertActionStyle::Default,
                                                    [self](UIAlertAction*) {
                                                        if (self) self->pickFromAlbum();
                                                    }));
    UIViewController* top = navigationController() ? navigationController()->topViewController() : this;
    (top ? top : this)->presentViewController(sheet, true);
}

void BigPortraitController::takePhoto()
{
    QPointer<BigPortraitController> self(this);
    // The photo as the camera took it, uncropped; cancelling sends nothing.
    MediaPicker::presentCamera(this, CameraOptions(), [self](const QImage& photo, UIImageOrientation orientation) {
        if (self) self->uploadPortrait(ImagePipeline::upright(photo, orientation));
    });
}

void BigPortraitController::pickFromAlbum()
{
    QPointer<BigPortraitController> self(this);
    const int run = ++m_pickRun;
    m_cropOpened = false;
    MediaPicker::pickAssets(this, 1, [self, run](const QList<PhotoAsset>& assets) {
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

void BigPortraitController::openCrop(const QImage& image, int run)
{
    if (run != m_pickRun || m_cropOpened) return;
    m_cropOpened = true;
    if (image.isNull()) {
        uploadPortrait(image);   // fails as an upload of no picture
        return;
    }
    auto* crop = new ImageCropViewController(image);
    crop->setTitle(QStringLiteral("图片剪裁"));
    crop->setKeepingCropAspectRatio(true);
    crop->setToolbarHidden(true);
    crop->setCropRect(ImagePipeline::centredSquare(image.size()));
    QPointer<BigPortraitController> self(this);
    QPointer<ImageCropViewController> cropGuard(crop);
    crop->onFinished = [self, cropGuard](const QImage& cropped) {
        if (cropGuard) cropGuard->dismissStack(true);
        if (!self) return;
        ProgressHUD::showHUDAddedTo(self->view(), true);
        // After the current event, so that the dismissal and the overlay start first.
        Dispatch::mainAsync([self, cropped] {
            if (self) self->uploadPortrait(cropped);
        });
    };
    crop->onCancelled = [cropGuard] {
        if (cropGuard) cropGuard->dismissStack(true);
    };
    m_crop = crop;
    // The crop screen comes in a navigation stack of its own, standing for the album's.
    ImageCropViewController::present(this, crop);
}

void BigPortraitController::uploadPortrait(const QImage& image)
{
    QPointer<BigPortraitController> self(this);
    QPointer<ProgressHUD> hud = ProgressHUD::HUDForView(view());
    if (!hud) hud = ProgressHUD::showHUDAddedTo(view(), true);
    const qint64 userId = m_curUserInfo && m_curUserInfo->userId ? *m_curUserInfo->userId
                                                                 : WholeUserInfoService::getInstance().curUserId();
    const auto toast = [self, hud](const QString& text, bool ok, std::function<void()> action = {}) {
        if (hud) {
            if (ok) hud->showSuccess(text, std::move(action));
            else hud->showFailure(text);
        }
        if (self) emit self->portraitRunFinished(text);
    };
    // JPEG bytes, shrunk by the size of the bytes to be sent.
    ImagePipeline::uploadDataAsync(image, ImagePipeline::kDefaultQuality, kShrinkStep, [self, userId, toast](const QByteArray& data) {
        IMHttpTool::uploadUserPotrait(
            userId, data,
            [self, toast](const UploadPortraitResult& result) {
                const QString path = result.path;
                WholeUserInfoService::getInstance().updateMyPortrait(
                    path,
                    [self, toast, path] {
                        toast(kSaved, true, [self, path] {
                            if (self && self->m_bigImageView) {
                                self->m_bigImageView->setImageWithURL(QUrl(path), UIImage::imageNamed(QStringLiteral("PlaceHolder")));
                            }
                        });
                    },
                    [toast](qint64, const QString&) { toast(kSaveFailed, false); });
            },
            // Whatever went wrong, the user reads one text.
            [toast](qint64, const QString&) { toast(kUploadFailed, false); });
    });
}

#include "moc_BigPortraitController.cpp"
