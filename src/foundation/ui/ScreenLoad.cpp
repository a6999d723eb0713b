#include "foundation/ui/ScreenLoad.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIViewController.h"

ScreenLoad::ScreenLoad(UIViewController* screen, Overlay overlay, QWidget* over)
    : m_screen(screen), m_overlayKind(overlay)
{
    if (!screen) return;
    if (!over) over = screen->view();
    if (overlay == Overlay::Shared) {
        ProgressHUD* up = ProgressHUD::HUDForView(over);
        if (up && up->isShowing()) m_overlay = up;
    }
    if (!m_overlay) m_overlay = ProgressHUD::showHUDAddedTo(over, true);
    // Cleared by the next turn of the main queue, which comes before any reply that did not
    // arrive while the call was being made (those are posted after this).
    Dispatch::mainAsync([sameTurn = m_sameTurn] { *sameTurn = false; });
}

ScreenLoad& ScreenLoad::droppedWhen(std::function<bool()> replaced)
{
    m_replaced = std::move(replaced);
    return *this;
}

bool ScreenLoad::isLive() const
{
    return m_screen && !(m_replaced && m_replaced());
}

bool ScreenLoad::arrived() const
{
    if (!m_screen) return false;
    if (!isLive()) {
        // The newer load ends a shared overlay; an own one has nothing left to wait for.
        if (m_overlay && m_overlayKind == Overlay::Own) m_overlay->hideAnimated(true);
        return false;
    }
    // A reply from a cache, before the call returned: the overlay goes before it was ever drawn.
    if (m_overlay) m_overlay->hideAnimated(!*m_sameTurn);
    return true;
}

ProgressHUD* ScreenLoad::toastOverlay() const
{
    if (!isLive()) {
        arrived();   // dropped: only the overlay's end
        return nullptr;
    }
    // The text must be seen: an overlay that went meanwhile gives way to one for the toast.
    if (m_overlay && m_overlay->isShowing()) return m_overlay;
    return ProgressHUD::showHUDAddedTo(m_screen->view(), false);
}

ScreenLoad::Failure ScreenLoad::toastThenLeave(std::function<void()> also) const
{
    return [load = *this, also = std::move(also)](qint64, const QString& message) {
        ProgressHUD* overlay = load.toastOverlay();
        if (!overlay) return;
        ScreenLeave::toastThenLeave(overlay, message, load.m_screen);
        if (also) also();
    };
}

ScreenLoad::Failure ScreenLoad::toast(std::function<void()> also) const
{
    return [load = *this, also = std::move(also)](qint64, const QString& message) {
        ProgressHUD* overlay = load.toastOverlay();
        if (!overlay) return;
        overlay->showFailure(message);
        if (also) also();
    };
}

ScreenLoad::Failure ScreenLoad::alertThenLeave(std::function<void()> also, ScreenLeave::Button button) const
{
    return [load = *this, also = std::move(also), button](qint64, const QString& message) {
        if (!load.arrived()) return;
        ScreenLeave::alertThenLeave(message, load.m_screen, button);
        if (also) also();
    };
}
