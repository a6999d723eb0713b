#include "BufferViewController.h"

#include "foundation/ui/ScreenRouter.h"
#include "foundation/store/AppConfig.h"
#include "foundation/ui/AlertUtil.h"
#include "login/LoginService.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationController.h"

#include <QResizeEvent>
#include <QTimer>
#include <atomic>

const QString BufferViewController::kLaunchPicturePath =
    QStringLiteral("velmora-webapp/static/images/cover/app_buffer_bkg.jpg");

namespace {
// Keeps the launch picture as large as the screen's view.
class FillParent : public QObject {
public:
    FillParent(QWidget* child, QWidget* parent) : QObject(child), m_child(child)
    {
        parent->installEventFilter(this);
        child->setGeometry(parent->rect());
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Resize) {
            m_child->setGeometry(static_cast<QWidget*>(watched)->rect());
        }
        return false;
    }

private:
    QWidget* m_child;
};
} // namespace

namespace {
std::atomic<int> g_minimumWaitMs{BufferViewController::kMinimumWaitMs};
} // namespace

int BufferViewController::minimumWaitMs() { return g_minimumWaitMs.load(); }
void BufferViewController::setMinimumWaitMs(int ms) { g_minimumWaitMs.store(ms); }

BufferViewController::BufferViewController(QObject* parent) : BaseViewController(parent) {}

void BufferViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_loadFromLocalSuccess = false;
    m_isAfter3s = false;
    if (navigationController()) {
        navigationController()->setNavigationBarHidden(true, false);
    }
    m_imageView = new UIImageView(view());
    m_imageView->setContentMode(UIViewContentMode::ScaleAspectFill);
    new FillParent(m_imageView, view());
    // No placeholder; the loader keeps the picture in memory only, so each launch asks again.
    m_imageView->setImageWithURL(QUrl(AppConfig::instance().baseUrl() + kLaunchPicturePath));

    QPointer<BufferViewController> self(this);
    // A precise timer: a coarse one may fire a little early, and the launch screen must stay
    // at least the full 3 seconds.
    QTimer::singleShot(minimumWaitMs(), Qt::PreciseTimer, this, [self] {
        if (self) self->waitEnded();
    });
    LoginService::getInstance().loginFromLocal(this);
}

void BufferViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (navigationController() && !navigationController()->isNavigationBarHidden()) {
        navigationController()->setNavigationBarHidden(true, false);
    }
}

void BufferViewController::waitEnded()
{
    // Both flags are read and written on the main queue only, so exactly one of the two events
    // (whichever comes second) shows the tab bar.
    m_isAfter3s = true;
    if (m_loadFromLocalSuccess) {
        showMainController();
    }
}

void BufferViewController::loadSucceeded()
{
    m_loadFromLocalSuccess = true;
    if (m_isAfter3s) {
        showMainController();
    }
}

void BufferViewController::onSuccess()
{
    QPointer<BufferViewController> self(this);
    Dispatch::mainAsync([self] {
        if (self) self->loadSucceeded();
    });
}

void BufferViewController::onFail(qint64, const QString& desc)
{
    QPointer<BufferViewController> self(this);
    Dispatch::mainAsync([self, desc] {
        if (!self) return;
        AlertUtil::alert(desc, self, [self] {
            if (self) ScreenRouter::current().jumpToLoginController(self);
        });
    });
}

void BufferViewController::showMainController()
{
    if (m_mainShown > 0 || !navigationController()) {
        return;
    }
    UIViewController* tabs = ScreenRouter::current().make(ScreenRouter::Screen::MainTabBar);
    if (!tabs) {
        return;
    }
    ++m_mainShown;
    showViewController(tabs, true);
}

#include "moc_BufferViewController.cpp"
