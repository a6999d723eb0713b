#include "enrollment/registration/StdBigPortraitController.h"

#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "foundation/media/PhotoSourcePicker.h"
#include "foundation/ui/AlertUtil.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIImageView.h"

namespace {
const QString kUploaded = QStringLiteral("上传照片成功");
const QString kUploadFailed = QStringLiteral("上传照片失败");
const QString kNoCamera = QStringLiteral("当前设备没有可用的相机");
} // namespace

StdBigPortraitController::StdBigPortraitController(QObject* parent)
    : BigPortraitScreen(QStringLiteral("我的照片"), parent)
{
    setHidesBottomBarWhenPushed(true);
}

void StdBigPortraitController::setDelegate(StdBigPortraitDelegate* delegate)
{
    m_delegate = delegate;
    auto* object = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = object != nullptr;
    m_delegateGuard = object;
}

void StdBigPortraitController::viewDidLoad()
{
    BigPortraitScreen::viewDidLoad();
    QPointer<StdBigPortraitController> self(this);
    source()->onNoCamera = [self] {
        if (self) AlertUtil::alert(kNoCamera, self);
    };
    // No placeholder: white until the photo is there, and white when it cannot be loaded.
    if (!m_portraitUrl.isEmpty()) bigImageView()->setImageWithURL(QUrl(m_portraitUrl));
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
                            self->bigImageView()->setImage(QPixmap::fromImage(prepared));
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
