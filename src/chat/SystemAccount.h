#pragma once
// Who a relay user id names, decided in one place for every screen and service of the chat.
// The relay's system accounts (the senders of the features' notices) are the ids 1 to 9999;
// people have 10000 and up; anything else (empty, not a whole number, 0 or below) names no one.
//
//   - a notice changes local data or opens a notice screen only when its sender is a system
//     account (isSystem);
//   - a private conversation is written in only when its target is a person: a system account's
//     is read-only, and so is one whose target names no one (isReadOnlyConversation).
#include <QString>

namespace SystemAccount {
inline constexpr qint64 kFirstId = 1;
inline constexpr qint64 kLastId = 9999;

enum class Kind { System, Person, NoOne };

Kind kindOf(const QString& userId);
inline bool isSystem(const QString& userId) { return kindOf(userId) == Kind::System; }
// A private conversation whose target is not a person; conversations of other types never are.
bool isReadOnlyConversation(int conversationType, const QString& targetId);
// A private conversation with a system account (the conversations the notice screens show).
bool isSystemConversation(int conversationType, const QString& targetId);
} // namespace SystemAccount
