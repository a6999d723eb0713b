#pragma once
// The server's enumerations (sex, nation, political status, group types and tags, leave
// types, course and week numbers...), grouped by name, kept in memory and, for the names the
// client knows, in one archived file per name so that a resumed session restores them.
#include "ServiceProtocol.h"
#include "foundation/model/EnumProvinceModels.h"

#include <QHash>
#include <QMutex>
#include <QStringList>
#include <QVariant>

class EnumResService : public ServiceProtocol {
public:
    static EnumResService& getInstance();
    EnumResService(const EnumResService&) = delete;
    EnumResService& operator=(const EnumResService&) = delete;

    // The names the client knows, in order: the only ones archived, restored and cleared.
    static const QStringList& knownEnumNames();

    // Both loads build the new groups apart, swap them in on the GUI thread and then call
    // success on the global queue.
    void loadResFromServer(LoadSuccess success, LoadFailure failure) override;
    void loadResFromLocal(LoadSuccess success, LoadFailure failure) override;
    // Deletes the files of the known names; stops at the first that cannot be deleted.
    bool clearLocalCache() override;

    // The list of one name; nothing when there is none.
    std::optional<QList<EnumInfoBO>> getEnumList(const QString& enumName) const;
    std::optional<QList<EnumInfoBO>> getSexArray() const;
    std::optional<QList<EnumInfoBO>> getNationArray() const;
    std::optional<QList<EnumInfoBO>> getPoliticalArray() const;
    std::optional<QList<EnumInfoBO>> getGroupTypeArray() const;
    std::optional<QList<EnumInfoBO>> getGroupTagArray() const;

    // The first entry of the name whose key has the integer value of `enumKey` (a number or
    // a text: "2" and 2 find the same entry).
    std::optional<EnumInfoBO> getEnumInfoByEnumKey(const QVariant& enumKey, const QString& enumName) const;
    std::optional<EnumInfoBO> getGroupTypeByKey(const QVariant& enumKey) const;
    std::optional<EnumInfoBO> getGroupTagByKey(const QVariant& enumKey) const;

    QHash<QString, QList<EnumInfoBO>> enumDict() const;

    // The integer value of a number or of the leading digits of a text; 0 otherwise.
    static qint64 integerValue(const QVariant& value);

private:
    EnumResService() = default;
    void swapIn(QHash<QString, QList<EnumInfoBO>> dict);

    mutable QMutex m_mutex;
    QHash<QString, QList<EnumInfoBO>> m_enumDict;
};
