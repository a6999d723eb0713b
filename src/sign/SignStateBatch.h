#pragma once
// The teacher's batch change of sign states (a lesson's list or a student's lessons, in edit
// mode): the picked lessons, named by their plan ids, all get one state. It runs as the screen's
// save (ScreenSave): the overlay while the call runs, the failure toast with the server's text;
// on success the overlay goes and the screen reloads.
#include <QList>
#include <functional>
#include <optional>

class UIViewController;

namespace SignStateBatch {
// Sends `signStatus` for every lesson in `plans`; a lesson without its plan id names nothing the
// server could change and is left out. Returns false, sending nothing, when none is left.
bool send(UIViewController* screen, qint64 userId, const QList<std::optional<qint64>>& plans, qint64 signStatus,
          std::function<void()> changed);
} // namespace SignStateBatch
