#pragma once
// The image crop screen: the picture fitted into the screen under a crop rectangle that the
// user moves (drag inside) and resizes (drag a corner), always inside the picture and, with
// the aspect ratio kept, square. "完成" hands back the picture of the rectangle at full
// resolution; "取消" hands back nothing. Either hands back once only: later taps while the
// screen is leaving (a double tap) do nothing. The screen does not close itself: it is shown in a
// navigation controller of its own (standing for the album picker's stack) and the caller
// dismisses that when it is done, which closes both.
//
//   auto* crop = new ImageCropViewController(photo);
//   crop->setTitle("图片剪裁");
//   crop->setKeepingCropAspectRatio(true);
//   crop->setToolbarHidden(true);
//   crop->setCropRect(ImagePipeline::centredSquare(photo.size()));
//   crop->onFinished = [crop](const QImage& cropped) { upload(cropped); crop->dismissStack(true); };
//   crop->onCancelled = [crop] { crop->dismissStack(true); };
//   ImageCropViewController::present(this, crop);
#include "platform/ui/UIViewController.h"
#include <QImage>
#include <QRect>
#include <functional>

class ImageCropViewController : public UIViewController {
    Q_OBJECT
public:
    explicit ImageCropViewController(const QImage& image, QObject* parent = nullptr);

    // Presents `crop` in a navigation controller of its own over `presenter`.
    static void present(UIViewController* presenter, ImageCropViewController* crop, bool animated = true);
    // Closes the navigation controller that holds the screen (or the screen itself).
    void dismissStack(bool animated, std::function<void()> completion = {});

    QImage image() const { return m_image; }
    // In picture pixels; clamped into the picture (and made square when the ratio is kept).
    QRect cropRect() const { return m_cropRect; }
    void setCropRect(const QRect& rect);
    bool keepingCropAspectRatio() const { return m_keepRatio; }
    void setKeepingCropAspectRatio(bool keep);
    bool toolbarHidden() const { return m_toolbarHidden; }
    void setToolbarHidden(bool hidden);

    // The picture of the rectangle at full resolution; null for an empty rectangle.
    QImage croppedImage() const;
    // Where the picture is drawn in the view, and the rectangle in view coordinates.
    QRectF imageFrame() const;
    QRectF cropFrameInView() const;

    // After "完成" the screen takes "完成" and "取消" again (the caller could not use the picture,
    // say its upload failed, and keeps the screen open for another try).
    void reopenForAnswer();
    bool hasAnswered() const { return m_handedBack; }

    std::function<void(const QImage& cropped)> onFinished;
    std::function<void()> onCancelled;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // The smallest side of the rectangle, in view points.
    static constexpr double kMinSidePoints = 40;

private:
    class CropView;
    friend class CropView;
    QRect clamped(const QRect& rect) const;
    void updateDone();
    void finish();
    void cancel();

    QImage m_image;
    QRect m_cropRect;
    bool m_keepRatio = false;
    bool m_toolbarHidden = false;
    bool m_handedBack = false;   // "完成" or "取消" has answered
    CropView* m_cropView = nullptr;
    QWidget* m_toolbar = nullptr;
};
