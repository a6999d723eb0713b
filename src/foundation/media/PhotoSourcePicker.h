#pragma once
// The road by which a screen replaces a picture of its own (a portrait, a registration photo):
// the sheet "取消", "拍照", "从相册中选择" over the screen; the camera's photo as shot, turned
// upright and never cropped; or one album picture at its own size, cropped in "图片剪裁" with
// the square locked, the toolbar hidden and the largest centred square as the starting
// rectangle. The crop is shown inside the album's stack, and finishing or cancelling it closes
// that whole stack. Cancelling anywhere hands back nothing.
//
//   m_source = new PhotoSourcePicker(this);                   // owned by the screen
//   m_source->onImage = [this](const QImage& image) { upload(image); };
//   m_source->onNoCamera = [this] { AlertUtil::alert("...", this); };   // else "拍照" is left out
//   m_source->showSheet();
// The image is handed over on the GUI thread, after the event that closed the crop. A picked
// picture that can no longer be read is handed over as a null image, so that the screen's
// upload fails the way a missing picture fails.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>

class UIViewController;
class ImageCropViewController;

class PhotoSourcePicker : public QObject {
    Q_OBJECT
public:
    explicit PhotoSourcePicker(UIViewController* host);

    // Called with the picture to use (camera: upright; album: the cropped square).
    std::function<void(const QImage& image)> onImage;
    // When set, "拍照" is always offered and, without a camera, calls this in place of the
    // camera. When empty, "拍照" is left out where there is no camera.
    std::function<void()> onNoCamera;

    void showSheet();
    void takePhoto();
    void pickFromAlbum();

    // The crop screen of the current album pick, while it is open.
    ImageCropViewController* cropController() const;

private:
    void openCrop(const QImage& image, int run);
    void hand(const QImage& image);

    QPointer<UIViewController> m_host;
    QPointer<ImageCropViewController> m_crop;
    int m_pickRun = 0;       // the album pick whose first image opens the crop screen
    bool m_cropOpened = false;
};
