#pragma once
// Internal: keeps a widget from inheriting an update hold that Qt lifts from its parent only.
//
// Before Qt renders a widget through QWidget::render (a graphics effect, such as an overlay
// fading in or out, paints that way on every frame, and so does grab()), it sends every widget
// of the window its waiting move and resize events, holding each receiver's updates off while
// its handler runs. A widget that a handler parents then (a table gets its first size and
// adopts its cells; a layout creates a label) inherits the hold, and Qt lifts it from the
// receiver alone: the new widget never paints again, and whatever lies under it shows through.
// Once installed, a widget given a parent under such a passing hold is released at once. A hold
// someone asked for (setUpdatesEnabled(false) on the widget or an ancestor) is left alone.
namespace UpdateHold {
void install();
} // namespace UpdateHold
