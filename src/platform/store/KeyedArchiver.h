#pragma once
// Keyed archiving: an object is written as a CBOR map of its keys (see the model base's
// toArchive/fromArchive) into a file; reading a missing or damaged file gives nothing.
#include <QCborValue>
#include <QString>
#include <optional>

namespace KeyedArchiver {
QByteArray archivedData(const QCborValue& root);
std::optional<QCborValue> unarchive(const QByteArray& data);
bool archiveRootObject(const QCborValue& root, const QString& path);
std::optional<QCborValue> unarchiveObjectWithFile(const QString& path);
} // namespace KeyedArchiver
