/*
 * Hands the opener's student id to the shared record screen and titles the screen with titleText.
 */
#include "enrollment/staff/StaffRegRecordController.h"

// The lambda reads stuId when called, since the opener sets it only after construction.
StaffRegRecordController::StaffRegRecordController(const QString& fourthTitle, QObject* parent)
    : RegRecordController(Settings{[this] { return std::optional<qint64>(stuId); }, QString(), fourthTitle, false}, parent)
{
}

void StaffRegRecordController::viewDidLoad()
{
    RegRecordController::viewDidLoad();
    // Follows the base call, so this title replaces one set there.
    setTitle(titleText);
}

#include "moc_StaffRegRecordController.cpp"
