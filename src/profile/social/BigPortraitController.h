#pragma once
// The user's portrait as large as the screen allows ("我的头像"), and its replacement: "More"
// opens a sheet of "拍照" (left out when this machine has no camera), "从相册中选择" and "取消".
// The camera's photo is used as taken; an album photo is first cropped to a square (the crop
// screen "图片剪裁" starts on the centred square). The picture then goes through the image
// pipeline (JPEG, shrunk by 1/k once its JPEG bytes reach 4,001,000), is uploaded as the user's
// portrait, and the returned path is saved as the user's portrait. Toasts: "图片上传失败" for any
// failed upload, "设置头像失败" for a failed save, "设置头像成功", after which the large view
// shows the new portrait. Cancelling a picker or the crop sends nothing.
#include "foundation/media/ImagePipeline.h"
#include "foundation/ui/pickers/BigPortraitScreen.h"
#include "session/service/WholeUserInfoService.h"

class BigPortraitController : public BigPortraitScreen {
    Q_OBJECT
public:
    static constexpr int kShrinkStep = ImagePipeline::kPictureShrinkStep;

    explicit BigPortraitController(QObject* parent = nullptr);

    void viewDidLoad() override;

    UserInfoPtr curUserInfo() const { return m_curUserInfo; }
    void takePhoto();
    void pickFromAlbum();
    // Shrinks, uploads and saves `image` as the new portrait under the progress overlay.
    void uploadPortrait(const QImage& image);

protected:
    void portraitPicked(const QImage& image) override { uploadPortrait(image); }

private:
    UserInfoPtr m_curUserInfo;
};
