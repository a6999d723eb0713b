/*
 * Passes Role::Owner up; the base class derives all behaviour from it.
 */
#include "contacts/MyGroupInfoViewController.h"

MyGroupInfoViewController::MyGroupInfoViewController(QObject* parent) : JoinedGroupInfoController(Role::Owner, parent) {}

#include "moc_MyGroupInfoViewController.cpp"
