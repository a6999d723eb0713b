#include "profile/social/BigPortraitController.h"

#include "foundation/media/PhotoSourcePicker.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "profile/ProfileResources.h"
#include "session/service/IMHttpTool.h"

namespace {
const QString kUploadFailed = QStringLiteral("图片上传失败");
const QString kSaveFailed = QStringLiteral("设置头像失败");
const QString kSaved = QStringLiteral("设置头像成功");
} // namespace

BigPortraitController::BigPortraitController(QObject* parent) : BigPortraitScreen(QStringLiteral("我的头像"), parent)
{
    ProfileResources::ensureLoaded();
}

void BigPortraitController::viewDidLoad()
{
    m_curUserInfo = WholeUserInfoService::getInstance().curUserInfo();
    BigPortraitScreen::viewDidLoad();
    const QString portrait = m_curUserInfo ? m_curUserInfo->userPortrait.value_or(QString()) : QString();
    if (!portrait.isEmpty()) bigImageView()->setImageWithURL(QUrl(portrait));
}

void BigPortraitController::takePhoto()
{
    source()->takePhoto();
}

void BigPortraitController::pickFromAlbum()
{
    source()->pickFromAlbum();
}

void BigPortraitController::uploadPortrait(const QImage& image)
{
    // The upload and the portrait's change answer as one save: the toast waits while the screen
    // is covered, and a failure after the overlay went still shows.
    const ScreenSave save(this);
    QPointer<BigPortraitController> self(this);
    const qint64 userId = m_curUserInfo && m_curUserInfo->userId ? *m_curUserInfo->userId
                                                                 : WholeUserInfoService::getInstance().curUserId();
    // Whatever went wrong, the user reads one text.
    const auto failedWith = [save](const QString& text) {
        return [save, text](qint64, const QString&) { save.fail(text); };
    };
    // JPEG bytes, shrunk by the size of the bytes to be sent.
    ImagePipeline::uploadDataAsync(image, ImagePipeline::kDefaultQuality, kShrinkStep,
                                   [self, save, failedWith, userId](const QByteArray& data) {
        IMHttpTool::uploadUserPotrait(
            userId, data,
            [self, save, failedWith](const UploadPortraitResult& result) {
                const QString path = result.path;
                WholeUserInfoService::getInstance().updateMyPortrait(
                    path,
                    [self, save, path] {
                        // Once the toast has gone, while the screen is there.
                        save.succeed(kSaved, [self, path] {
                            self->bigImageView()->setImageWithURL(QUrl(path), UIImage::imageNamed(QStringLiteral("PlaceHolder")));
                        });
                    },
                    failedWith(kSaveFailed));
            },
            failedWith(kUploadFailed));
    });
}

#include "moc_BigPortraitController.cpp"
