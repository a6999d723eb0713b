#pragma once
// Animation helpers of the layer. With UIAnimation::setEnabled(false) they jump to the end
// value and call `done` before returning.
#include "platform/ui/UIDefs.h"
#include <QPoint>
#include <QVariant>
#include <functional>

class QWidget;
class QObject;

namespace UIAnimation {
// Moves `w` from `from` to `to` in `ms` milliseconds.
void slide(QWidget* w, QPoint from, QPoint to, int ms, std::function<void()> done = {});
// Animates a Qt property of `target` (e.g. "geometry", "windowOpacity", a custom property).
void animate(QObject* target, const QByteArray& property, const QVariant& from, const QVariant& to,
             int ms, std::function<void()> done = {});
} // namespace UIAnimation
