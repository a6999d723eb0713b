/*
 * Stands in for a camera with a picture file. loadScene decodes the file off the GUI thread and
 * keeps the stored pixels with their orientation for the caller, while an upright copy goes to the
 * viewfinder. The file comes from the scene setting in viewDidLoad or else from the chooser opened
 * after the first appearance. Taking and cancelling both end in finish(), where m_answered lets a
 * single answer through. m_loading and m_loadRun link decoding to the buttons: a take requested
 * too early is remembered and carried out when the last load reports.
 */
#include "platform/media/CameraViewController.h"

#include "platform/dispatch/Dispatch.h"
#include "platform/media/MediaDecoding.h"
#include "platform/media/PictureFileDialog.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>

namespace {
constexpr int kBarHeight = 96;
}

CameraViewController::CameraViewController(const CameraOptions& options, MediaPicker::CameraDone done,
                                           std::function<void()> cancelled)
    : m_options(options), m_done(std::move(done)), m_cancelled(std::move(cancelled))
{
}

void CameraViewController::loadView()
{
    auto* v = new QWidget;
    v->setAutoFillBackground(true);
    QPalette pal = v->palette();
    pal.setColor(QPalette::Window, Qt::black);
    v->setPalette(pal);
    setView(v);
}

void CameraViewController::viewDidLoad()
{
    m_viewfinder = new UIImageView(view());
    m_viewfinder->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_viewfinder->setBackgroundColor(Qt::black);

    m_hint = new QLabel(QStringLiteral("请选择拍摄的画面"), view());
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setFont(UIFont::systemFontOfSize(15));
    m_hint->setStyleSheet(QStringLiteral("color: #9b9b9b;"));

    m_bar = new QWidget(view());
    m_bar->setAutoFillBackground(true);
    QPalette pal = m_bar->palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 0, 200));
    m_bar->setPalette(pal);

    m_cancelButton = new UIButton(QStringLiteral("取消"), m_bar);
    m_cancelButton->setTitleColor(Qt::white);
    m_cancelButton->setTitleFont(UIFont::systemFontOfSize(17));
    m_cancelButton->addTarget(this, [this] { cancel(); });

    m_takeButton = new UIButton(QStringLiteral("拍照"), m_bar);
    m_takeButton->setTitleColor(Qt::black);
    m_takeButton->setTitleColor(QColor(0x9b, 0x9b, 0x9b), UIControlState::Disabled);
    m_takeButton->setBackgroundColor(Qt::white);
    m_takeButton->setCornerRadius(32);
    m_takeButton->setBorder(4, QColor(0xcc, 0xcc, 0xcc));
    m_takeButton->setTitleFont(UIFont::systemFontOfSize(15));
    m_takeButton->addTarget(this, [this] { take(); });
    // Off until loadScene turns it on, since there is nothing to take yet.
    m_takeButton->setEnabled(false);

    m_chooseButton = new UIButton(QStringLiteral("换一张"), m_bar);
    m_chooseButton->setTitleColor(Qt::white);
    m_chooseButton->setTitleFont(UIFont::systemFontOfSize(17));
    m_chooseButton->addTarget(this, [this] { chooseScene(false); });

    // The caller's overlay lies over the camera's whole view, above the viewfinder.
    m_overlay = new UIImageView(QPixmap::fromImage(m_options.overlay), view());
    m_overlay->setContentMode(UIViewContentMode::ScaleToFill);
    // The overlay covers the whole view, so without this it would catch clicks meant for what lies
    // beneath it.
    m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_overlay->setVisible(!m_options.overlay.isNull());
    // The overlay was created after the bar and would lie above it; raising the bar keeps the
    // buttons uncovered.
    m_bar->raise();

    const QString scene = MediaPicker::cameraSceneFile();
    // A preset scene counts as having asked, so viewDidAppear does not open the chooser while the
    // file is still decoding.
    if (!scene.isEmpty()) {
        loadScene(scene);
        m_asked = true;
    }
    viewWillLayoutSubviews();
}

void CameraViewController::viewWillLayoutSubviews()
{
    // There is nothing to place until viewDidLoad has made the widgets.
    if (!m_viewfinder) {
        return;
    }
    const int w = view()->width();
    const int h = view()->height();
    m_viewfinder->setGeometry(0, 0, w, h - kBarHeight);
    m_hint->setGeometry(0, (h - kBarHeight) / 2 - 20, w, 40);
    m_overlay->setGeometry(0, 0, w, h);
    m_bar->setGeometry(0, h - kBarHeight, w, kBarHeight);
    m_cancelButton->setGeometry(8, 0, 80, kBarHeight);
    // The 64 point side is twice the corner radius of 32, which makes the button a circle. In a
    // view 375 wide it starts at x = 155, y = 16.
    m_takeButton->setGeometry((w - 64) / 2, (kBarHeight - 64) / 2, 64, 64);
    m_chooseButton->setGeometry(w - 88, 0, 80, kBarHeight);
}

void CameraViewController::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    if (!m_asked && !hasScene()) {
        // Set before the chooser is queued, so a second appearance cannot queue another.
        m_asked = true;
        QPointer<CameraViewController> self(this);
        // Leave the presentation first; the chooser then opens over the camera.
        Dispatch::mainAsync([self] {
            if (self) {
                self->chooseScene(true);
            }
        });
    }
}

void CameraViewController::loadScene(const QString& path, std::function<void(bool ok)> loaded)
{
    // Each load takes the next number. If load 1 finishes after load 2 has started, its 1 no
    // longer equals m_loadRun (2) and its picture is dropped.
    const quint64 run = ++m_loadRun;
    ++m_loading;
    if (m_takeButton) {
        // Already enabled while decoding, because take() keeps an early tap in m_takeWhenLoaded.
        m_takeButton->setEnabled(!m_answered);
    }
    QPointer<CameraViewController> self(this);
    Dispatch::globalAsync([self, run, path, loaded = std::move(loaded)] {
        // The shot keeps the pixels as stored; the viewfinder shows the scene as it is seen.
        UIImageOrientation orientation = UIImageOrientation::Up;
        const QImage shot = MediaDecoding::readAsStored(path, &orientation);
        const QImage seen = shot.isNull() ? QImage() : MediaDecoding::readUpright(path);
        // Back on the GUI thread, where self is tested before use: the screen may have been
        // destroyed during decoding.
        Dispatch::onMain([self, run, shot, seen, orientation, loaded] {
            if (!self) {
                return;
            }
            // Failed and outdated loads count down too, otherwise take() would go on waiting for
            // them.
            --self->m_loading;
            const bool ok = !shot.isNull() && !seen.isNull();
            if (ok && run == self->m_loadRun) {
                self->m_shot = shot;
                self->m_orientation = orientation;
                if (self->m_viewfinder) {
                    self->m_viewfinder->setImage(QPixmap::fromImage(seen));
                    self->m_hint->hide();
                }
            }
            if (self->m_takeButton) {
                // After a failed load the button stays on only if an earlier scene remains or
                // another load is still running.
                self->m_takeButton->setEnabled(!self->m_answered && (self->hasScene() || self->m_loading > 0));
            }
            if (loaded) {
                loaded(ok);
            }
            // self is tested again because the callback above may have ended the screen. The
            // waiting tap is carried out only when no load is left, so it gets the newest scene.
            if (self && self->m_takeWhenLoaded && self->m_loading == 0) {
                self->m_takeWhenLoaded = false;
                self->take();
            }
        });
    });
}

void CameraViewController::chooseScene(bool cancelWhenNone)
{
    QString folder = MediaPicker::cameraFolder();
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QDir::homePath();
    }
    auto* dialog = PictureFileDialog::create(view(), QStringLiteral("选择拍摄的画面"), folder,
                                             QStringLiteral("图片 (*.jpg *.jpeg *.png *.bmp *.webp)"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    QPointer<CameraViewController> self(this);
    // Shared by both handlers below, so that a rejection counts as "nothing chosen" only if no
    // file was selected before it.
    auto chosen = std::make_shared<bool>(false);
    connect(dialog, &QFileDialog::fileSelected, this, [self, chosen, cancelWhenNone](const QString& file) {
        *chosen = true;
        if (!self) {
            return;
        }
        // A file that is not a picture ends the camera as a cancel when nothing was shown yet.
        self->loadScene(file, [self, cancelWhenNone](bool ok) {
            // This load has already left m_loading, so isLoadingScene() speaks of other loads,
            // which may still bring a scene; the camera is not cancelled while one runs.
            if (self && !ok && cancelWhenNone && !self->hasScene() && !self->isLoadingScene()) {
                self->cancel();
            }
        });
    });
    connect(dialog, &QFileDialog::rejected, this, [self, chosen, cancelWhenNone] {
        if (self && !*chosen && cancelWhenNone && !self->hasScene()) {
            self->cancel();
        }
    });
    dialog->open();
}

void CameraViewController::take()
{
    if (m_loading > 0) {
        m_takeWhenLoaded = true;   // the newest scene is still decoding
        return;
    }
    if (!hasScene()) {
        return;
    }
    // Copied into the answer, which runs after the dismissal and therefore must not depend on this
    // screen still existing.
    const QImage shot = m_shot;
    const UIImageOrientation orientation = m_orientation;
    auto done = m_done;
    finish([done, shot, orientation] {
        if (done) {
            done(shot, orientation);
        }
    });
}

void CameraViewController::cancel()
{
    auto cancelled = m_cancelled;
    finish([cancelled] {
        if (cancelled) {
            cancelled();
        }
    });
}

void CameraViewController::finish(std::function<void()> answer)
{
    // Take and cancel both pass through here; whichever comes first wins, and m_answered is not
    // reset.
    if (m_answered) {
        return;
    }
    m_answered = true;
    if (m_takeButton) {
        m_takeButton->setEnabled(false);
    }
    if (presentingViewController()) {
        // The camera is closed before the caller hears of it, so that the caller may present.
        dismissViewControllerAnimated(true, [answer] { answer(); });
    } else {
        answer();
    }
}

#include "moc_CameraViewController.cpp"
