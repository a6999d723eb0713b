/*
 * Passes Role::Member up; the base class derives all behaviour from it.
 */
#include "contacts/MemberGroupInfoController.h"

MemberGroupInfoController::MemberGroupInfoController(QObject* parent) : JoinedGroupInfoController(Role::Member, parent) {}

#include "moc_MemberGroupInfoController.cpp"
