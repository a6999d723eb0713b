#pragma once
// The camera screen of this machine, presented by MediaPicker::presentCamera: the viewfinder
// shows a picture file (the "scene": the cameraScene setting, else one chosen from disk),
// under the caller's overlay stretched over the whole view; "拍照" hands the picture back as
// stored with its EXIF orientation, "取消" cancels, "换一张" chooses another file.
// The screen dismisses itself and then answers, once.
#include "platform/media/MediaPicker.h"
#include "platform/ui/UIViewController.h"

class UIButton;
class UIImageView;
class QLabel;

class CameraViewController : public UIViewController {
    Q_OBJECT
public:
    CameraViewController(const CameraOptions& options, MediaPicker::CameraDone done, std::function<void()> cancelled);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // Loads `path` as the scene: decoded on the pool (large photos would freeze the screen),
    // shown on the GUI thread, where `loaded` then tells whether it was a picture (when it is
    // not, nothing changes). A later load wins over one still decoding. "拍照" tapped while the
    // scene decodes takes it once it is there.
    void loadScene(const QString& path, std::function<void(bool ok)> loaded = {});
    bool hasScene() const { return !m_shot.isNull(); }
    bool isLoadingScene() const { return m_loading > 0; }

private:
    void chooseScene(bool cancelWhenNone);
    void take();
    void cancel();
    void finish(std::function<void()> answer);

    CameraOptions m_options;
    MediaPicker::CameraDone m_done;
    std::function<void()> m_cancelled;
    QImage m_shot;
    UIImageOrientation m_orientation = UIImageOrientation::Up;
    bool m_answered = false;
    bool m_asked = false;
    quint64 m_loadRun = 0;    // the newest load
    int m_loading = 0;        // loads still decoding
    bool m_takeWhenLoaded = false;
    UIImageView* m_viewfinder = nullptr;
    UIImageView* m_overlay = nullptr;
    QLabel* m_hint = nullptr;
    QWidget* m_bar = nullptr;
    UIButton* m_takeButton = nullptr;
    UIButton* m_cancelButton = nullptr;
    UIButton* m_chooseButton = nullptr;
};
