/*
 * Stores one archived object per key in the keychain, with every method building its query through
 * getKeychainQuery so that saving, loading and deleting address the same item.
 */
#include "KeyChainUtil.h"
#include "platform/store/KeyedArchiver.h"

KeychainQuery KeyChainUtil::getKeychainQuery(const QString& key)
{
    KeychainQuery q;
    q.service = key;
    q.account = key;
    return q;
}

void KeyChainUtil::save(const QString& key, const QCborValue& object)
{
    const KeychainQuery q = getKeychainQuery(key);
    // Removing first keeps a single item per key; until the add is done, load finds nothing.
    Keychain::shared().remove(q);
    Keychain::shared().add(q, KeyedArchiver::archivedData(object));
}

std::optional<QCborValue> KeyChainUtil::load(const QString& key)
{
    const auto data = Keychain::shared().copyMatching(getKeychainQuery(key));
    if (!data) {
        return std::nullopt;
    }
    return KeyedArchiver::unarchive(*data);
}

void KeyChainUtil::deleteItem(const QString& key)
{
    Keychain::shared().remove(getKeychainQuery(key));
}
