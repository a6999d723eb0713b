#pragma once
// Internal: turns press-move-release sequences inside scroll views into drags, so that cells
// and buttons under the finger do not have to forward their mouse events. A press that moves
// more than a few points becomes a drag of the innermost scroll view that can move that way;
// the pressed button or cell is then released without a tap.
#include <QObject>

namespace ScrollGesture {
void install();
// Drag threshold in points.
constexpr int kSlop = 8;
} // namespace ScrollGesture

// Widgets that show a pressed state and must drop it when a drag takes over implement this.
class UITouchCancellable {
public:
    virtual ~UITouchCancellable() = default;
    virtual void cancelTouch() = 0;
};
