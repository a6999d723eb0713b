#include "profile/social/BigPortraitController.h"

#include "foundation/media/PhotoSourcePicker.h"
#include "foundation/ui/ShellResources.h"
#include "platform/ui/ProgressHUD.h"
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

    // Camera (as shot) or album (cropped to a square); "拍照" is left out where there is no camera.
    m_source = new PhotoSourcePicker(this);
    m_source->onImage = [self](const QImage& image) {
        if (self) self->uploadPortrait(image);
    };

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

ImageCropViewController* BigPortraitController::cropController() const
{
    return m_source ? m_source->cropController() : nullptr;
}

void BigPortraitController::showActionSheet()
{
    m_source->showSheet();
}

void BigPortraitController::takePhoto()
{
    m_source->takePhoto();
}

void BigPortraitController::pickFromAlbum()
{
    m_source->pickFromAlbum();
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
