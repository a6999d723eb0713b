#include "foundation/ui/ScreenLoad.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIViewController.h"

namespace {
// Whether `screen` is only covered: still kept by its containers, but not where they show it.
bool isCovered(const UIViewController* screen)
{
    return screen->isAttached() && !screen->isInViewHierarchy();
}
} // namespace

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

void ScreenLoad::showFailure(const QString& message, bool leave) const
{
    if (isLive() && isCovered(m_screen)) {
        // A failure's text is for the user to read: it waits, as a covered screen's alert does,
        // instead of playing unseen and leaving the screen empty. Its overlay stays up under the
        // cover until then.
        m_screen->doWhenOnTopAgain([load = *this, message, leave] { load.showFailure(message, leave); });
        return;
    }
    ProgressHUD* overlay = toastOverlay();
    if (!overlay) return;
    if (leave)
        ScreenLeave::toastThenLeave(overlay, message, m_screen);
    else
        overlay->showFailure(message);
}

ScreenLoad::Failure ScreenLoad::toastThenLeave(std::function<void()> also) const
{
    return [load = *this, also = std::move(also)](qint64, const QString& message) {
        if (!load.isLive()) {
            load.arrived();   // dropped: only the overlay's end
            return;
        }
        load.showFailure(message, true);
        if (also) also();
    };
}

ScreenLoad::Failure ScreenLoad::toast(std::function<void()> also) const
{
    return [load = *this, also = std::move(also)](qint64, const QString& message) {
        if (!load.isLive()) {
            load.arrived();
            return;
        }
        load.showFailure(message, false);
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
