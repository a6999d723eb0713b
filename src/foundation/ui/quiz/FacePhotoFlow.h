#pragma once
// The face photo offer of the sign-in screens, after a wrong or failed answer:
//   - with a camera: the sheet "选择" with "照相" and "取消"; "取消" asks "你是否放弃上传图片"
//     ("确定" leaves, "取消" opens the camera);
//   - without one: the sheet "选择" with the screen's two leaving buttons ("返回" and "取消" in
//     the screen's order), both leaving;
//   - the camera with the face frame "kuang" over its whole view; access restricted or denied
//     leaves without a message; a cancelled camera asks "你是否放弃上传图片" ("确定" leaves,
//     "取消" shows the sheet again);
//   - a photo taken is turned upright, stored owner-only under the screen's file name and its
//     upload bytes prepared (FacePhotoStore); the screen uploads them under its progress HUD
//     and calls uploadEnded();
//   - one photo at a time: from a photo taken until uploadEnded(), offer() and openCamera()
//     open nothing (the upload HUD is up; the upload's outcome shows next).
//
// The flow owns the stored photo's lifetime, whatever the screen does: the file is removed
// when the upload ends (uploadEnded(), either outcome), when the flow is destroyed (its
// screen closed during the upload, or before the photo was even stored) and when the session
// ends ("go_back_to_login_vc", after which no upload callback comes).
//
//   m_face = new FacePhotoFlow(this, FacePhotoStore::kSignFaceFileName);
//   m_face->onLeave = [this] { goBackToList(); };
//   m_face->onPhotoReady = [this](const QByteArray& jpeg) { upload(jpeg); };   // empty: unreadable
//   m_face->offer();
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <atomic>
#include <memory>
#include <functional>

class UIViewController;

class FacePhotoFlow : public QObject {
    Q_OBJECT
public:
    FacePhotoFlow(UIViewController* screen, const QString& fileName);
    ~FacePhotoFlow() override;

    std::function<void()> onLeave;
    std::function<void(const QByteArray& uploadData)> onPhotoReady;
    // The sheet's buttons without a camera, in the screen's order.
    QStringList noCameraActions = {QStringLiteral("返回"), QStringLiteral("取消")};

    void offer();
    void openCamera();
    // The upload of the photo has ended (either way): the stored photo is removed.
    void uploadEnded();
    QString fileName() const { return m_fileName; }
    // A photo was taken and its upload has not ended yet.
    bool holdsPhoto() const { return m_holdsPhoto->load(); }
    // The camera is open (from openCamera() until it answers), or a photo is held: the screen
    // closed under the camera is coming back to an upload, or to the question of giving up.
    bool underWay() const { return m_cameraOpen || holdsPhoto(); }
    // The camera answered without a photo (cancelled; before "你是否放弃上传图片" shows).
    std::function<void()> onCameraCancelled;

    // The face frame picture laid over the camera.
    static QImage facePictureOverlay();

private:
    void askGiveUp(bool afterCamera);
    bool refusesSecondPhoto() const;
    void leave();
    void forgetPhoto();

    QPointer<UIViewController> m_screen;
    QString m_fileName;
    bool m_cameraOpen = false;
    // Shared with the session-end observer, which may run on another thread.
    std::shared_ptr<std::atomic<bool>> m_holdsPhoto = std::make_shared<std::atomic<bool>>(false);
};
