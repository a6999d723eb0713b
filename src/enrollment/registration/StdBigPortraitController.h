#pragma once
// The registration photo, "我的照片": the photo at `portraitUrl`, aspect-fit on white, and its
// replacement. "More" opens the sheet "取消", "拍照", "从相册中选择"; the camera's photo is used
// as shot, an album photo is first cropped to a square ("图片剪裁"). The picture goes through
// the image pipeline as JPEG (shrunk once by 1/k from 4,001,000 bytes) and is uploaded at once
// under the overlay. "上传照片成功" then shows the new picture and tells the delegate the
// server's path; any failure shows "上传照片失败" and changes nothing. Without a camera,
// "拍照" says "当前设备没有可用的相机".
#include "foundation/media/ImagePipeline.h"
#include "foundation/ui/pickers/BigPortraitScreen.h"

#include <QImage>
#include <QPointer>

class StdBigPortraitDelegate {
public:
    virtual ~StdBigPortraitDelegate() = default;
    // After each successful upload: the stored photo's server path and the uploaded image.
    virtual void doneEditPortrait(const QString& path, const QImage& image) = 0;
};

class StdBigPortraitController : public BigPortraitScreen {
    Q_OBJECT
public:
    static constexpr int kShrinkStep = ImagePipeline::kPictureShrinkStep;

    explicit StdBigPortraitController(QObject* parent = nullptr);

    // Not owned; a delegate that is a QObject counts as gone once destroyed.
    StdBigPortraitDelegate* delegate() const { return m_delegateIsObject && !m_delegateGuard ? nullptr : m_delegate; }
    void setDelegate(StdBigPortraitDelegate* delegate);
    QString portraitUrl() const { return m_portraitUrl; }
    void setPortraitUrl(const QString& url) { m_portraitUrl = url; }
    std::optional<qint64> stdId() const { return m_stdId; }
    void setStdId(std::optional<qint64> id) { m_stdId = id; }

    void viewDidLoad() override;

    // Shrinks and uploads `image` under the overlay.
    void uploadPhoto(const QImage& image);

protected:
    void portraitPicked(const QImage& image) override { uploadPhoto(image); }

signals:
    // One upload ended with its toast text (for tests).
    void uploadFinished(const QString& toast);

private:
    StdBigPortraitDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
    QString m_portraitUrl;
    std::optional<qint64> m_stdId;
};
