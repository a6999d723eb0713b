/*
 * Passes Role::Manager up; the base class derives all behaviour from it.
 */
#include "contacts/ManagedGroupInfoController.h"

ManagedGroupInfoController::ManagedGroupInfoController(QObject* parent) : JoinedGroupInfoController(Role::Manager, parent) {}

#include "moc_ManagedGroupInfoController.cpp"
