#include "enrollment/registration/StdBigPortraitController.h"

#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "foundation/media/PhotoSourcePicker.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ShellResources.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationItem.h"

namespace {
const QString kUploaded = QStringLiteral("上传照片成功");
const QString kUploadFailed = QStringLiteral("上传照片失败");
const QString kNoCamera = QStringLiteral("当前设备没有可用的相机");
} // namespace

StdBigPortraitController::StdBigPortraitController(QObject* parent) : BaseViewController(parent)
{
    ShellResources::ensureLoaded();
    setHidesBottomBarWhenPushed(true);
}

void StdBigPortraitController::setDelegate(StdBigPortraitDelegate* delegate)
{
    m_delegate = delegate;
    auto* object = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = object != nullptr;
    m_delegateGuard = object;
}

ImageCropViewController* StdBigPortraitController::cropController() const
{
    return m_source ? m_source->cropController() : nullptr;
}

void StdBigPortraitController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的照片"));
    QPointer<StdBigPortraitController> self(this);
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

    m_source = new PhotoSourcePicker(this);
    m_source->onImage = [self](const QImage& image) {
        if (self) self->uploadPhoto(image);
    };
    m_source->onNoCamera = [self] {
        if (self) AlertUtil::alert(kNoCamera, self);
    };

    m_bigImageView = new UIImageView(view());
    m_bigImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_bigImageView->setBackgroundColor(Qt::white);
    m_bigImageView->setGeometry(view()->rect());
    m_bigImageView->show();
    // No placeholder: white until the photo is there, and white when it cannot be loaded.
    if (!m_portraitUrl.isEmpty()) m_bigImageView->setImageWithURL(QUrl(m_portraitUrl));
}

void StdBigPortraitController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (m_bigImageView) m_bigImageView->setGeometry(view()->rect());
}

void StdBigPortraitController::showActionSheet()
{
    if (m_source) m_source->showSheet();
}

void StdBigPortraitController::uploadPhoto(const QImage& image)
{
    QPointer<StdBigPortraitController> self(this);
    QPointer<ProgressHUD> hud = ProgressHUD::HUDForView(view());
    if (!hud || !hud->isShowing()) hud = ProgressHUD::showHUDAddedTo(view(), true);
    const auto finish = [self, hud](bool ok, std::function<void()> action) {
        if (hud) {
            if (ok) hud->showSuccess(kUploaded, std::move(action));
            else hud->showFailure(kUploadFailed);
        }
        if (self) emit self->uploadFinished(ok ? kUploaded : kUploadFailed);
    };
    if (!m_stdId) {
        finish(false, {});
        return;
    }
    const qint64 stdId = *m_stdId;
    // JPEG bytes, shrunk once by the size of the bytes that are sent; the picture shown and
    // handed on is the one those bytes hold.
    ImagePipeline::uploadDataAsync(image, ImagePipeline::kDefaultQuality, kShrinkStep,
                                   [self, stdId, finish](const QByteArray& data) {
        // The picture of those bytes is decoded on the pool, then the upload starts.
        Dispatch::globalAsync([self, stdId, finish, data] {
            const QImage prepared = QImage::fromData(data, "JPEG");
            Dispatch::onMain([self, stdId, finish, data, prepared] {
                WelcomeNewsHttpTool::stdUploadPhotoService(
                    stdId, data,
                    [self, finish, prepared](const UploadPortraitResult& result) {
                        const QString path = result.path;
                        finish(true, [self, prepared, path] {
                            if (!self) return;
                            if (self->m_bigImageView) self->m_bigImageView->setImage(QPixmap::fromImage(prepared));
                            if (StdBigPortraitDelegate* d = self->delegate()) d->doneEditPortrait(path, prepared);
                        });
                    },
                    // Whatever went wrong, the user reads one text.
                    [finish](qint64, const QString&) { finish(false, {}); });
            });
        });
    });
}

#include "moc_StdBigPortraitController.cpp"
