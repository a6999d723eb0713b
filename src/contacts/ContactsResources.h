#pragma once
// The contacts screens' own pictures (resources/contacts.qrc): the fixed rows of the contacts
// tab, its add button, the group list's menu entries and the group portrait placeholder.
// Screens call ensureLoaded() before they use them; the shell's pictures (the user portrait
// placeholder, sex flags, the menu icon) come along.
#include <QString>

namespace ContactsResources {
void ensureLoaded();
inline const QString kNewFriend = QStringLiteral("NewFirend");
inline const QString kMyGroup = QStringLiteral("MyGroup");
inline const QString kAddFriend = QStringLiteral("AddFriend");
inline const QString kCreateGroup = QStringLiteral("CreateGroup");
inline const QString kGroupSearch = QStringLiteral("GroupSearch");
inline const QString kDefaultGroupPortrait = QStringLiteral("default_group_portrait");
inline const QString kDefaultUserPortrait = QStringLiteral("default_user_portrait");
} // namespace ContactsResources
