#pragma once
// How a screen's call answers the user, one rule for its load (ScreenLoad) and its save
// (ScreenSave): the text is for the user to read. An outcome that comes while the screen is
// covered (a screen pushed over it, a full-screen page presented over it) waits, overlay and
// all, until the screen is on top again (the screen layer's queue, UIViewController::whenOnTop),
// instead of playing unseen; and a text whose overlay went meanwhile gets an overlay of its own.
#include <QString>
#include <functional>

class ProgressHUD;
class QWidget;
class UIViewController;

namespace ScreenAnswer {
// Runs `answer` now, or once `screen` is on top again while it is covered; `dropped` runs instead
// should it never play (the screen leaves first or, for the end of the load named `load`, a newer
// run of that load begins). An overlay `over` another screen's view (an editor the screen pushed
// for the call) is where the user looks: the answer runs now. Whatever the screen's standing, while
// the app's alert (the ended session's) is up nothing runs: the answer waits for it to close.
// No screen: nothing runs.
void whenSeen(UIViewController* screen, const QWidget* over, const QString& load, std::function<void()> answer,
              std::function<void()> dropped = {});
// What goes on once a toast has gone (a leave, the next step): while the app's alert is up it
// waits for it to close; the screen gone, nothing runs.
std::function<void()> afterToast(UIViewController* screen, std::function<void()> step);
// The overlay to show a text on: `overlay` while it shows, else a new one over `over` (or, when
// that has gone or is a part of the screen now hidden, such as a page switched away from, the
// screen's view).
ProgressHUD* overlayForText(ProgressHUD* overlay, QWidget* over, UIViewController* screen);
} // namespace ScreenAnswer
