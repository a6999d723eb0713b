/*
 * Ties a screen's life to the app-wide services: loading the view subscribes it to its
 * notifications, appearing and disappearing bracket a page view, and destruction ends the
 * subscriptions. The hooks at the top hold two replaceable handlers and the current screen, shared
 * by all screens; a handler that was not installed is skipped.
 */
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/SessionEndAlert.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/stats/StatsRecorder.h"
#include "platform/ui/UINavigationController.h"
#include <cxxabi.h>
#include <typeinfo>

namespace BaseScreenHooks {
namespace {
std::function<void(UIViewController*)>& curHandler()
{
    static std::function<void(UIViewController*)> h;
    return h;
}
std::function<void(UIViewController*)>& loginHandler()
{
    static std::function<void(UIViewController*)> h;
    return h;
}
// A guarded pointer, so a deleted screen reads as null instead of dangling.
QPointer<UIViewController>& current()
{
    static QPointer<UIViewController> p;
    return p;
}
} // namespace

void setCurViewControllerHandler(std::function<void(UIViewController*)> handler) { curHandler() = std::move(handler); }
void setGoBackToLoginHandler(std::function<void(UIViewController*)> handler) { loginHandler() = std::move(handler); }
UIViewController* curViewController() { return current(); }

void screenWillAppear(UIViewController* vc)
{
    // Stored before the handler runs, so a handler that asks for curViewController() already gets
    // the new screen.
    current() = vc;
    if (curHandler())
        curHandler()(vc);
}

void goBackToLogin(UIViewController* vc)
{
    if (loginHandler())
        loginHandler()(vc);
}

QString pageName(const UIViewController* vc)
{
    // typeid on the dereferenced pointer gives the object's own class, not UIViewController; a
    // null vc would throw std::bad_typeid.
    const char* mangled = typeid(*vc).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    // __cxa_demangle allocates its result with malloc, so it is freed here, after the copy into
    // name; on failure it is null, which free accepts.
    std::free(demangled);
    // Only the class's own name, without namespaces.
    const qsizetype colon = name.lastIndexOf(QLatin1String("::"));
    return colon >= 0 ? name.mid(colon + 2) : name;
}
} // namespace BaseScreenHooks

BaseViewController::BaseViewController(QObject* parent) : UIViewController(parent) {}

BaseViewController::BaseViewController(Kind kind, QObject* parent) : UIViewController(parent), m_kind(kind) {}

BaseViewController::~BaseViewController()
{
    // Called from a destructor, this runs the version of this class: a subclass's override of
    // viewUnloaded() is not reached, as that part of the object is already gone.
    if (isViewLoaded())
        viewUnloaded();
}

void BaseViewController::observeOnMainThread(const QString& name, std::function<void(const Notification&)> handler)
{
    // A queued notification can outlive the screen. Handlers may capture a bare `this`, as the one
    // in viewDidLoad() does, so the pointer is checked just before the call.
    QPointer<BaseViewController> self(this);
    NotificationCenter::defaultCenter().addObserver(this, name, [self, handler](const Notification& n) {
        // Posted on another thread (the messaging kit's): handed to the GUI thread.
        Dispatch::onMain([self, handler, n] {
            if (self)
                handler(n);
        });
    });
}

void BaseViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    UINavigationController* nav = navigationController();
    if (nav && m_kind == Kind::Tracked)
        nav->navigationBar()->setBarStyle(UIBarStyle::Black);
    // The list is read once, here; names a screen adds to it later are not observed.
    const QStringList names = notificationNameArray();
    for (const QString& name : names)
        observeOnMainThread(name, [this](const Notification& n) { recvNotification(n); });
    // The ended session has one answer for the whole app, whatever screen is on top.
    SessionEndAlert::listen();
}

void BaseViewController::viewUnloaded()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void BaseViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // What only a tracked screen does; what every screen does goes outside.
    if (m_kind == Kind::Tracked) {
        BaseScreenHooks::screenWillAppear(this);
        StatsRecorder::getInstance().beginLogPageView(BaseScreenHooks::pageName(this));
    }
}

void BaseViewController::viewWillDisappear(bool animated)
{
    UIViewController::viewWillDisappear(animated);
    if (m_kind == Kind::Tracked)
        StatsRecorder::getInstance().endLogPageView(BaseScreenHooks::pageName(this));
}

#include "moc_BaseViewController.cpp"
