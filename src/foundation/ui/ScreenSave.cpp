#include "foundation/ui/ScreenSave.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenLeave.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIViewController.h"

ScreenSave::ScreenSave(UIViewController* screen, QWidget* button, QWidget* over) : m_screen(screen), m_button(button)
{
    if (!screen) return;
    m_overlay = ProgressHUD::showHUDAddedTo(over ? over : screen->view(), true);
    if (m_button) m_button->setEnabled(false);
}

bool ScreenSave::arrived(bool enableButton) const
{
    if (!m_screen) return false;
    if (enableButton && m_button) m_button->setEnabled(true);
    return true;
}

void ScreenSave::succeed(const QString& text, std::function<void()> then) const
{
    if (!arrived(false)) return;
    if (!then) {
        if (m_overlay) m_overlay->showSuccess(text);
        return;
    }
    // The toast's action comes after the toast; the screen may have gone by then.
    QPointer<UIViewController> screen = m_screen;
    auto goOn = [screen, then = std::move(then)] {
        if (screen) then();
    };
    if (m_overlay) m_overlay->showSuccess(text, std::move(goOn));
    else goOn();
}

void ScreenSave::fail(const QString& message, std::function<void()> also) const
{
    if (!arrived(true)) return;
    if (m_overlay) m_overlay->showFailure(message);
    if (also) also();
}

void ScreenSave::failWithAlert(const QString& text, std::function<void()> also) const
{
    if (!arrived(true)) return;
    if (m_overlay) m_overlay->hideAnimated(true);
    AlertUtil::alert(text, m_screen);
    if (also) also();
}

ScreenSave::Failure ScreenSave::failedWithAlert(const QString& text, std::function<void()> also) const
{
    return [save = *this, text, also = std::move(also)](qint64, const QString&) { save.failWithAlert(text, also); };
}

ScreenSave::Failure ScreenSave::failed(std::function<void()> also) const
{
    return [save = *this, also = std::move(also)](qint64, const QString& message) { save.fail(message, also); };
}

ScreenSave::Failure ScreenSave::failedSaying(const QString& text, std::function<void()> also) const
{
    return [save = *this, text, also = std::move(also)](qint64, const QString&) { save.fail(text, also); };
}

std::function<void()> ScreenSave::leave() const { return ScreenLeave::closer(m_screen); }
