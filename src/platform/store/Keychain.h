#pragma once
// A stand-in for the phone's keychain: generic-password items identified by service and
// account, kept in one owner-only file. Items keep raw bytes; callers archive their objects.
#include <QByteArray>
#include <QMutex>
#include <QString>
#include <optional>

struct KeychainQuery {
    QString itemClass = QStringLiteral("genp");
    QString service;
    QString account;
    QString accessible = QStringLiteral("afterFirstUnlock");
};

class Keychain {
public:
    static Keychain& shared();
    // Adds an item; an item with the same class, service and account is not replaced
    // (the platform refuses duplicates), so callers delete first.
    bool add(const KeychainQuery& query, const QByteArray& data);
    // The data of the first item matching the query.
    std::optional<QByteArray> copyMatching(const KeychainQuery& query) const;
    // Deletes every matching item; returns how many went.
    int remove(const KeychainQuery& query);
    QString filePath() const;

private:
    Keychain() = default;
    mutable QMutex m_mutex;
};
