#pragma once
// A record read, written back and archived with every field it lists: what a record declared
// from a shared field list must keep (each JSON key, each archive key, each kind).
//   QCOMPARE(ModelRoundTrip::differences<SignDetail>(json), QString());
// `json` is one object giving every field of the record a value of the record's kind (numbers
// for numbers, texts for texts); the answer names what differs, empty when nothing does.
#include "foundation/model/JsonModel.h"

#include <QCborMap>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace ModelRoundTrip {
inline QStringList sortedKeys(QStringList keys)
{
    std::sort(keys.begin(), keys.end());
    return keys;
}

template <class T>
QString differences(const QByteArray& json)
{
    const QJsonObject source = QJsonDocument::fromJson(json).object();
    if (source.isEmpty()) return QStringLiteral("the row's JSON is not an object");
    QStringList fieldKeys;
    for (const auto& f : T::fields()) fieldKeys << f.key;
    if (sortedKeys(fieldKeys) != sortedKeys(source.keys()))
        return QStringLiteral("the record lists %1, the row gives %2")
            .arg(sortedKeys(fieldKeys).join(QLatin1Char(',')), sortedKeys(source.keys()).join(QLatin1Char(',')));
    ModelError err;
    const std::optional<T> read = T::fromJsonData(json, &err);
    if (!read) return QStringLiteral("not read: ") + err.message;
    if (read->toJsonObject() != source)
        return QStringLiteral("written back as ") + QString::fromUtf8(QJsonDocument(read->toJsonObject()).toJson(QJsonDocument::Compact));
    const QCborMap archive = read->toArchive();
    QStringList archiveKeys;
    for (auto it = archive.begin(); it != archive.end(); ++it) archiveKeys << it.key().toString();
    if (sortedKeys(archiveKeys) != sortedKeys(source.keys()))
        return QStringLiteral("archived under ") + sortedKeys(archiveKeys).join(QLatin1Char(','));
    const std::optional<T> unarchived = T::fromArchive(archive);
    if (!unarchived || unarchived->toJsonObject() != source) return QStringLiteral("not read back from its archive");
    return {};
}
} // namespace ModelRoundTrip
