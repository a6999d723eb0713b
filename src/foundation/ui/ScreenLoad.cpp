#include "foundation/ui/ScreenLoad.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIViewController.h"

ScreenLoad::ScreenLoad(UIViewController* screen, Overlay overlay, QWidget* over)
{
    m_state->screen = screen;
    m_state->overlayKind = overlay;
    if (!screen) return;
    // What the screen's earlier loads held back for it would speak over this one.
    screen->dropHeldBackByLoads();
    if (!over) over = screen->view();
    m_state->over = over;
    if (overlay == Overlay::Shared) {
        ProgressHUD* up = ProgressHUD::HUDForView(over);
        if (up && up->isShowing()) m_state->overlay = up;
    }
    if (!m_state->overlay) m_state->overlay = ProgressHUD::showHUDAddedTo(over, true);
    // Cleared by the next turn of the main queue, which comes before any reply that did not
    // arrive while the call was being made (those are posted after this).
    Dispatch::mainAsync([state = m_state] { state->sameTurn = false; });
}

ScreenLoad& ScreenLoad::droppedWhen(std::function<bool()> replaced)
{
    m_state->replaced = std::move(replaced);
    return *this;
}

ProgressHUD* ScreenLoad::overlay() const { return m_state->overlay.data(); }

bool ScreenLoad::isLive() const
{
    return m_state->screen && !(m_state->replaced && m_state->replaced());
}

bool ScreenLoad::arrived() const
{
    if (!m_state->screen) return false;
    ProgressHUD* overlay = m_state->overlay;
    if (!isLive()) {
        // The newer load ends a shared overlay; an own one has nothing left to wait for.
        if (overlay && m_state->overlayKind == Overlay::Own) overlay->hideAnimated(true);
        return false;
    }
    // A reply from a cache, before the call returned: the overlay goes before it was ever drawn.
    if (overlay) overlay->hideAnimated(!m_state->sameTurn);
    return true;
}

ProgressHUD* ScreenLoad::toastOverlay() const
{
    if (!isLive()) {
        arrived();   // dropped: only the overlay's end
        return nullptr;
    }
    // The text must be seen: an overlay that went meanwhile gives way to one for the toast.
    ProgressHUD* overlay = m_state->overlay;
    if (overlay && overlay->isShowing()) return overlay;
    QWidget* over = m_state->over ? m_state->over.data() : m_state->screen->view();
    return ProgressHUD::showHUDAddedTo(over, false);
}

void ScreenLoad::end(const QString& text, Ending ending, ScreenLeave::Button button) const
{
    UIViewController* screen = m_state->screen;
    if (isLive() && screen->standing() == UIViewController::Standing::Covered) {
        // The text is for the user to read: it waits for the screen to be on top, instead of
        // playing unseen and leaving the screen empty; its overlay stays up under the cover until
        // then. A newer load of the screen drops it, and this load's overlay with it.
        const ScreenLoad load = *this;
        screen->whenOnTop([load, text, ending, button] { load.end(text, ending, button); },
                          [load] {
                              // Replaced: its overlay ends as a replaced load's does.
                              load.m_state->replaced = [] { return true; };
                              load.arrived();
                          },
                          true);
        return;
    }
    if (ending == Ending::AlertThenLeave) {
        if (!arrived()) return;
        ScreenLeave::alertThenLeave(text, screen, button);
        return;
    }
    ProgressHUD* overlay = toastOverlay();
    if (!overlay) return;
    switch (ending) {
    case Ending::ToastThenLeave: ScreenLeave::toastThenLeave(overlay, text, screen); break;
    case Ending::Notice: overlay->showSuccess(text); break;
    default: overlay->showFailure(text); break;
    }
}

ScreenLoad::Failure ScreenLoad::failure(Ending ending, std::function<void()> also, ScreenLeave::Button button) const
{
    return [load = *this, ending, also = std::move(also), button](qint64, const QString& message) {
        if (!load.isLive()) {
            load.arrived();   // dropped: only the overlay's end
            return;
        }
        load.end(message, ending, button);
        if (also) also();
    };
}

ScreenLoad::Failure ScreenLoad::toastThenLeave(std::function<void()> also) const
{
    return failure(Ending::ToastThenLeave, std::move(also));
}

ScreenLoad::Failure ScreenLoad::toast(std::function<void()> also) const
{
    return failure(Ending::Toast, std::move(also));
}

ScreenLoad::Failure ScreenLoad::alertThenLeave(std::function<void()> also, ScreenLeave::Button button) const
{
    return failure(Ending::AlertThenLeave, std::move(also), button);
}

void ScreenLoad::notice(const QString& text) const
{
    if (!isLive()) {
        arrived();
        return;
    }
    end(text, Ending::Notice);
}
