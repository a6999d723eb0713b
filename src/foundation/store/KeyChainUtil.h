#pragma once
// One keyed object per generic-password keychain item (service and account are both the key).
#include "platform/store/Keychain.h"
#include <QCborValue>
#include <optional>

class KeyChainUtil {
public:
    static KeychainQuery getKeychainQuery(const QString& key);
    // Deletes any matching item, then adds one holding the archived object.
    static void save(const QString& key, const QCborValue& object);
    // The object of the first matching item; nothing when absent or unreadable.
    static std::optional<QCborValue> load(const QString& key);
    static void deleteItem(const QString& key);
};
