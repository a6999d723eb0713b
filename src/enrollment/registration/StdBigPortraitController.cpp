#include "enrollment/registration/StdBigPortraitController.h"

#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "foundation/media/PhotoSourcePicker.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/dispatch/Dispatch.h"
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
    // The upload answers as a save: its toast waits while the screen is covered, and a failure
    // after the overlay went still shows.
    const ScreenSave save(this);
    QPointer<StdBigPortraitController> self(this);
    const auto told = [self](const QString& text) {
        if (self) emit self->uploadFinished(text);
    };
    // Whatever went wrong, the user reads one text.
    const auto failed = [save, told](auto&&...) {
        save.fail(kUploadFailed);
        told(kUploadFailed);
    };
    if (!m_stdId) {
        failed();
        return;
    }
    const qint64 stdId = *m_stdId;
    // JPEG bytes, shrunk once by the size of the bytes that are sent; the picture shown and
    // handed on is the one those bytes hold.
    ImagePipeline::uploadDataAsync(image, ImagePipeline::kDefaultQuality, kShrinkStep,
                                   [self, save, told, failed, stdId](const QByteArray& data) {
        // The picture of those bytes is decoded on the pool, then the upload starts.
        Dispatch::globalAsync([self, save, told, failed, stdId, data] {
            const QImage prepared = QImage::fromData(data, "JPEG");
            Dispatch::onMain([self, save, told, failed, stdId, data, prepared] {
                WelcomeNewsHttpTool::stdUploadPhotoService(
                    stdId, data,
                    [self, save, told, prepared](const UploadPortraitResult& result) {
                        const QString path = result.path;
                        // Once the toast has gone, while the screen is there.
                        save.succeed(kUploaded, [self, prepared, path] {
                            self->bigImageView()->setImage(QPixmap::fromImage(prepared));
                            if (StdBigPortraitDelegate* d = self->delegate()) d->doneEditPortrait(path, prepared);
                        });
                        told(kUploaded);
                    },
                    failed);
            });
        });
    });
}

#include "moc_StdBigPortraitController.cpp"
