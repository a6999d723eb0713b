/*
 * Runs the user feedback around one asynchronous call: the constructor puts up the overlay and
 * disables the button, and the outcome functions later settle both. All outcomes pass through
 * arrived(), which drops those of a gone screen or a replaced save and defers the rest until the
 * screen is seen. The lambdas capture the save by value, so the local object may go out of scope
 * before the reply; the copies reach the same screen, overlay and button through QPointers.
 */
#include "foundation/ui/ScreenSave.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenAnswer.h"
#include "foundation/ui/ScreenLeave.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIViewController.h"

// The header only forward-declares ProgressHUD and so repeats the number; this stops the build if
// the two drift apart.
static_assert(ScreenSave::kToastSeconds == ProgressHUD::kToastSeconds);

ScreenSave::ScreenSave(UIViewController* screen, QWidget* button, QWidget* over) : m_screen(screen), m_button(button)
{
    // With no screen every guarded pointer stays null except the button's, which is left enabled,
    // and arrived() later ignores the outcome.
    if (!screen) return;
    m_over = over ? over : screen->view();
    m_overlay = ProgressHUD::showHUDAddedTo(m_over, true);
    if (m_button) m_button->setEnabled(false);
}

void ScreenSave::arrived(bool enableButton, std::function<void()> answer) const
{
    if (!m_screen) return;
    // A replaced save returns before the button is touched, so it cannot enable a button that the
    // newer save still holds disabled.
    if (dropped()) return;
    // The button comes back at once, even when the answer below has to wait for a covered screen.
    if (enableButton && m_button) m_button->setEnabled(true);
    ScreenAnswer::whenSeen(m_screen, m_over, QString(), [save = *this, answer = std::move(answer)] {
        // The answer may run much later than the reply, so the screen and the replacement are
        // checked again at that moment.
        if (save.m_screen && !save.dropped()) answer();
    });
}

bool ScreenSave::dropped() const
{
    // Both callers test m_screen first, so a save that is not live here is a replaced one.
    if (isLive()) return false;
    // Replaced: the newer save answers; this one's overlay has nothing left to wait for.
    if (m_overlay && m_overlay->mode() == ProgressHUDMode::Indeterminate) m_overlay->hideAnimated(true);
    return true;
}

ProgressHUD* ScreenSave::overlay() const { return m_overlay.data(); }

ProgressHUD* ScreenSave::textOverlay() const { return ScreenAnswer::overlayForText(m_overlay, m_over, m_screen); }

void ScreenSave::succeed(const QString& text, std::function<void()> then, double seconds) const
{
    arrived(m_buttonBackOnSuccess, [save = *this, text, then = std::move(then), seconds] {
        save.textOverlay()->showSuccess(text, save.afterToast(then), seconds);
    });
}

std::function<void()> ScreenSave::afterToast(std::function<void()> then) const
{
    // The step after a toast waits, like every answer, for the ended session's alert to close,
    // and is dropped once the screen has gone.
    return ScreenAnswer::afterToast(m_screen, std::move(then));
}

void ScreenSave::finish(std::function<void()> then) const
{
    arrived(m_buttonBackOnSuccess, [save = *this, then = std::move(then)] {
        // Unlike succeed(), nothing is shown, so `then` runs straight away without waiting for the
        // hide animation to end.
        if (save.m_overlay) save.m_overlay->hideAnimated(true);
        if (then) then();
    });
}

void ScreenSave::fail(const QString& message, std::function<void()> also) const
{
    arrived(true, [save = *this, message, also = std::move(also)] {
        save.textOverlay()->showFailure(message);
        if (also) also();
    });
}

void ScreenSave::failThen(const QString& message, std::function<void()> then) const
{
    arrived(true, [save = *this, message, then = std::move(then)] {
        save.textOverlay()->showFailure(message, save.afterToast(then));
    });
}

void ScreenSave::failWithAlert(const QString& text, std::function<void()> also) const
{
    arrived(true, [save = *this, text, also = std::move(also)] {
        if (save.m_overlay) save.m_overlay->hideAnimated(true);
        AlertUtil::alert(text, save.m_screen);
        if (also) also();
    });
}

ScreenSave::Failure ScreenSave::failedWithAlert(const QString& text, std::function<void()> also) const
{
    // The save is copied here, so a droppedWhen() set afterwards has no effect on this handler.
    return [save = *this, text, also = std::move(also)](qint64, const QString&) { save.failWithAlert(text, also); };
}

ScreenSave::Failure ScreenSave::failed(std::function<void()> also) const
{
    return [save = *this, also = std::move(also)](qint64, const QString& message) { save.fail(message, also); };
}

ScreenSave::Failure ScreenSave::failedThen(std::function<void()> then) const
{
    return [save = *this, then = std::move(then)](qint64, const QString& message) { save.failThen(message, then); };
}

ScreenSave::Failure ScreenSave::failedSaying(const QString& text, std::function<void()> also) const
{
    return [save = *this, text, also = std::move(also)](qint64, const QString&) { save.fail(text, also); };
}

std::function<void()> ScreenSave::leave() const { return ScreenLeave::closer(m_screen); }
