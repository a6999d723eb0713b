#include "platform/ui/UIWindow.h"
#include <QPointer>

namespace {
QPointer<UIWindow> g_keyWindow;
}

UIWindow::UIWindow(QWidget* parent) : QWidget(parent)
{
    resize(UIMetrics::kScreenWidth, UIMetrics::kScreenHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // The window holds the keyboard focus itself until a field is tapped or made first
    // responder: on activation Qt would hand it to the first text field, which would then
    // show its cursor and clear button as if the user were editing it.
    setFocus(Qt::OtherFocusReason);
    g_keyWindow = this;
}

UIWindow::~UIWindow()
{
    // Screens go first, while the widgets they know are still there.
    if (m_root)
        delete m_root.data();
}

void UIWindow::setRootViewController(UIViewController* vc)
{
    if (vc == m_root)
        return;
    if (UIViewController* old = m_root) {
        old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded())
            old->view()->hide();
        old->endAppearanceTransition();
        old->deleteLater();
    }
    m_root = vc;
    if (!vc)
        return;
    vc->setParent(this);
    QWidget* v = vc->view();
    v->setParent(this);
    v->setProperty(kFillsWindowProperty, true);
    v->setGeometry(rect());
    v->show();
    v->lower();
    vc->beginAppearanceTransition(true, false);
    vc->endAppearanceTransition();
}

UIViewController* UIWindow::topViewController() const
{
    return m_root ? UIViewController::topMostViewController(m_root) : nullptr;
}

UIWindow* UIWindow::keyWindow() { return g_keyWindow; }

void UIWindow::makeKeyAndVisible()
{
    g_keyWindow = this;
    show();
}

UIWindow* UIWindow::windowOf(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (auto* win = qobject_cast<const UIWindow*>(p))
            return const_cast<UIWindow*>(win);
    return nullptr;
}

void UIWindow::resizeEvent(QResizeEvent*)
{
    // Screens fill the window; other widgets placed on it keep their frames.
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->property(kFillsWindowProperty).toBool())
            w->setGeometry(rect());
}

#include "moc_UIWindow.cpp"
