#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenAnswer.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIViewController.h"

#include <QHash>

namespace {
// How often each load of a screen was made: the screen keeps the count, so it goes with it.
class LoadRuns : public QObject {
public:
    using QObject::QObject;
    QHash<QString, qint64> runs;
};

QHash<QString, qint64>& runsOf(UIViewController* screen)
{
    static const QString name = QStringLiteral("ScreenLoad runs");
    auto* kept = dynamic_cast<LoadRuns*>(screen->findChild<QObject*>(name, Qt::FindDirectChildrenOnly));
    if (!kept) {
        kept = new LoadRuns(screen);
        kept->setObjectName(name);
    }
    return kept->runs;
}
} // namespace

ScreenLoad::ScreenLoad(UIViewController& screen, const LoadName& name, Overlay overlay, QWidget* over)
{
    m_state->name = name.text();
    m_state->screen = &screen;
    m_state->overlayKind = overlay;
    m_state->run = ++runsOf(&screen)[m_state->name];
    // What this load's earlier runs held back for the screen would speak over this one.
    screen.dropHeldBackByLoad(m_state->name);
    if (!over) over = screen.view();
    m_state->over = over;
    if (overlay == Overlay::Shared) {
        ProgressHUD* up = ProgressHUD::HUDForView(over);
        if (up && up->isShowing()) m_state->overlay = up;
    }
    // Without one, the endings show on an overlay of their own.
    if (!m_state->overlay && overlay != Overlay::None) m_state->overlay = ProgressHUD::showHUDAddedTo(over, true);
    // Cleared by the next turn of the main queue, which comes before any reply that did not
    // arrive while the call was being made (those are posted after this).
    Dispatch::mainAsync([state = m_state] { state->sameTurn = false; });
}

ScreenLoad& ScreenLoad::droppedWhen(std::function<bool()> replaced)
{
    m_state->replaced = std::move(replaced);
    return *this;
}

ScreenLoad& ScreenLoad::newestRunOnly()
{
    return droppedWhen([state = std::weak_ptr<State>(m_state)] {
        const std::shared_ptr<State> s = state.lock();
        return s && s->screen && runsOf(s->screen).value(s->name) != s->run;
    });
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
    // Only the spinner goes: a text it turned into (another call of the load failed) stays to be read.
    const bool spinning = overlay && overlay->mode() == ProgressHUDMode::Indeterminate;
    if (!isLive()) {
        // The newer load ends a shared overlay; an own one has nothing left to wait for.
        if (spinning && m_state->overlayKind == Overlay::Own) overlay->hideAnimated(true);
        return false;
    }
    // A reply from a cache, before the call returned: the overlay goes before it was ever drawn.
    if (spinning) overlay->hideAnimated(!m_state->sameTurn);
    return true;
}

ProgressHUD* ScreenLoad::toastOverlay() const
{
    if (!isLive()) {
        arrived();   // dropped: only the overlay's end
        return nullptr;
    }
    return ScreenAnswer::overlayForText(m_state->overlay, m_state->over, m_state->screen);
}

void ScreenLoad::end(const QString& text, Ending ending, std::function<void()> also, ScreenLeave::Button button) const
{
    if (!isLive()) {
        arrived();   // dropped: only the overlay's end
        return;
    }
    // Under a cover its overlay stays up until then; a newer run of this load drops it, and
    // this run's overlay with it.
    const ScreenLoad load = *this;
    ScreenAnswer::whenSeen(
        m_state->screen, m_state->over, m_state->name,
        [load, text, ending, also = std::move(also), button] {
            if (!load.isLive()) {
                load.arrived();
                return;
            }
            if (ending == Ending::ToastThen || ending == Ending::Notice) {
                load.show(text, ending, button, also);
                return;
            }
            load.show(text, ending, button, {});
            if (also && load.m_state->screen) also();
        },
        [load] {
            // Replaced: its overlay ends as a replaced load's does.
            load.m_state->replaced = [] { return true; };
            load.arrived();
        });
}

void ScreenLoad::show(const QString& text, Ending ending, ScreenLeave::Button button,
                      std::function<void()> afterToast) const
{
    UIViewController* screen = m_state->screen;
    if (ending == Ending::AlertThenLeave || ending == Ending::Alert) {
        if (!arrived()) return;
        if (ending == Ending::Alert) AlertUtil::alert(text, screen);
        else ScreenLeave::alertThenLeave(text, screen, button);
        return;
    }
    ProgressHUD* overlay = toastOverlay();
    if (!overlay) return;
    switch (ending) {
    case Ending::ToastThenLeave:
        overlay->showFailure(text, ScreenAnswer::afterToast(screen, ScreenLeave::closer(screen)));
        break;
    case Ending::Notice: overlay->showSuccess(text, ScreenAnswer::afterToast(screen, afterToast)); break;
    case Ending::PlainNotice: overlay->showOnlyText(text); break;
    case Ending::ToastThen:
        overlay->showFailure(text, ScreenAnswer::afterToast(screen, afterToast));
        break;
    default: overlay->showFailure(text); break;
    }
}

ScreenLoad::Failure ScreenLoad::failure(Ending ending, std::function<void()> also, ScreenLeave::Button button) const
{
    return [load = *this, ending, also = std::move(also), button](qint64, const QString& message) {
        load.end(message, ending, also, button);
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

ScreenLoad::Failure ScreenLoad::toastThen(std::function<void()> then) const
{
    return failure(Ending::ToastThen, std::move(then));
}

ScreenLoad::Failure ScreenLoad::alert(std::function<void()> also) const
{
    return failure(Ending::Alert, std::move(also));
}

ScreenLoad::Failure ScreenLoad::alertThenLeave(std::function<void()> also, ScreenLeave::Button button) const
{
    return failure(Ending::AlertThenLeave, std::move(also), button);
}

void ScreenLoad::notice(const QString& text, std::function<void()> then) const { end(text, Ending::Notice, std::move(then)); }

void ScreenLoad::plainNotice(const QString& text) const { end(text, Ending::PlainNotice); }

void ScreenLoad::failureNotice(const QString& text) const { end(text, Ending::Toast); }
