#include "platform/ui/UIWindow.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UpdateHold.h"
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <algorithm>

namespace {
QPointer<UIWindow> g_keyWindow;

// A menu opens inside the window it opens over (a text field's edit menu, a web page's, any
// other): the desktop places menus against its screen's edges, which lets them run past the
// phone window. Moved before the menu is on screen, so it never shows elsewhere first.
class MenusInsideWindows : public QObject {
public:
    static void install()
    {
        static MenusInsideWindows* filter = nullptr;
        if (!filter && qApp) {
            filter = new MenusInsideWindows(qApp);
            qApp->installEventFilter(filter);
        }
    }

protected:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->isWindow())
                keepInside(menu);
        }
        return false;
    }

private:
    static void keepInside(QMenu* menu)
    {
        // The window under the menu, past the menus a submenu opens from.
        QWidget* over = menu;
        while (qobject_cast<QMenu*>(over))
            over = over->parentWidget() ? over->parentWidget()->window() : nullptr;
        if (!over)
            over = UIWindow::keyWindow();
        if (!over)
            return;
        const QRect area(over->mapToGlobal(QPoint(0, 0)), over->size());
        const QRect r = menu->geometry();
        // A menu larger than the window starts at the window's top left corner.
        const int x = std::clamp(r.x(), area.left(), std::max(area.left(), area.right() + 1 - r.width()));
        const int y = std::clamp(r.y(), area.top(), std::max(area.top(), area.bottom() + 1 - r.height()));
        if (QPoint(x, y) != r.topLeft())
            menu->move(x, y);
    }
};
} // namespace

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
    MenusInsideWindows::install();
    UpdateHold::install();
}

bool UIWindow::focusNextPrevChild(bool next)
{
    const QWidget* focused = QApplication::focusWidget();
    if (focused && focused != this && isAncestorOf(focused) && !focused->isVisibleTo(this)) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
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
        // The old screens leave together, what they present (alerts included) first, from the
        // top down: nothing of them stays in sight, and all of them go with the old root.
        QList<UIViewController*> leaving;
        for (UIViewController* vc = old; vc; vc = vc->m_presented)
            leaving.prepend(vc);
        for (UIViewController* vc : leaving) {
            vc->beginAppearanceTransition(false, false);
            if (vc->isViewLoaded())
                vc->view()->hide();
            vc->endAppearanceTransition();
        }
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

UIAlertController* UIWindow::alertShownForApp() const
{
    // Presented screens stand in one line from the root up; the app's alert is one of them.
    for (UIViewController* vc = m_root ? m_root->m_presented.data() : nullptr; vc; vc = vc->m_presented)
        if (UIViewController::isShownForApp(vc))
            return qobject_cast<UIAlertController*>(vc);
    return nullptr;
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
