/*
 * Sorts user ids by number range and derives the two conversation checks from that one result.
 */
#include "chat/SystemAccount.h"

#include "platform/im/IMMessage.h"

namespace SystemAccount {

Kind kindOf(const QString& userId)
{
    bool ok = false;
    // Empty, non-numeric and overflowing texts clear ok. "9999" gives System, "10000" Person, "0"
    // NoOne.
    const qint64 id = userId.toLongLong(&ok);
    if (!ok || id < kFirstId) {
        return Kind::NoOne;
    }
    return id <= kLastId ? Kind::System : Kind::Person;
}

bool isReadOnlyConversation(int conversationType, const QString& targetId)
{
    return conversationType == IMConversationTypePrivate && kindOf(targetId) != Kind::Person;
}

bool isSystemConversation(int conversationType, const QString& targetId)
{
    return conversationType == IMConversationTypePrivate && isSystem(targetId);
}

} // namespace SystemAccount
