/*
 * Moves widgets and changes properties over time, or at once when a global switch is off. Both
 * animation functions pass their time through duration(), and a result of 0 sets the end value and
 * calls the callback before returning. Callers must therefore be ready for the callback to run
 * inside the call.
 */
#include "platform/ui/UIDefs.h"
#include "platform/ui/UIAnimationUtil.h"
#include <QPropertyAnimation>
#include <QWidget>
#include <atomic>

namespace {
std::atomic_bool g_animations{true};
}

namespace UIAnimation {
void setEnabled(bool enabled) { g_animations = enabled; }
bool enabled() { return g_animations; }
int duration(int ms) { return g_animations ? ms : 0; }

void slide(QWidget* w, QPoint from, QPoint to, int ms, std::function<void()> done)
{
    ms = duration(ms);
    if (!w || ms <= 0) {
        if (w)
            w->move(to);
        if (done)
            done();
        return;
    }
    w->move(from);
    auto* anim = new QPropertyAnimation(w, "pos", w);
    anim->setDuration(ms);
    anim->setStartValue(from);
    anim->setEndValue(to);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    // With w as the context, destroying the widget drops the connection, so the callback does not
    // run for a widget that is gone.
    QObject::connect(anim, &QPropertyAnimation::finished, w, [done] {
        if (done)
            done();
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void animate(QObject* target, const QByteArray& property, const QVariant& from, const QVariant& to,
             int ms, std::function<void()> done)
{
    ms = duration(ms);
    if (!target || ms <= 0) {
        if (target)
            target->setProperty(property.constData(), to);
        if (done)
            done();
        return;
    }
    // The target is the parent, so the animation dies with it; otherwise it deletes itself when it
    // stops.
    auto* anim = new QPropertyAnimation(target, property, target);
    anim->setDuration(ms);
    anim->setStartValue(from);
    anim->setEndValue(to);
    QObject::connect(anim, &QPropertyAnimation::finished, target, [done] {
        if (done)
            done();
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}
} // namespace UIAnimation

void UIShowInParent(QWidget* w)
{
    // Without a parent the widget would open as a window of its own, so it stays hidden.
    if (w && w->parentWidget())
        w->setVisible(true);
}
