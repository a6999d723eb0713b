#include "profile/social/BigPortraitController.h"

#include "foundation/media/PhotoSourcePicker.h"
#include "platform/ui/ProgressHUD.h"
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
                            if (self) {
                                self->bigImageView()->setImageWithURL(QUrl(path), UIImage::imageNamed(QStringLiteral("PlaceHolder")));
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
