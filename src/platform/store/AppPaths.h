#pragma once
#include <QString>

// Where the app keeps its files: everything lives under the per-user application data
// folder (QStandardPaths::AppDataLocation), which tests redirect with QStandardPaths' test mode.
namespace AppPaths {
QString dataRoot();          // created when missing, owner-only
QString dataRootLocation();  // the same path, neither looked at nor created on disk
QString documentsFolder();   // "Documents" under the data root
QString documentPath(const QString& fileName);
// Writes `bytes` to `path` atomically (a reader sees the old file or the new one, never half)
// and leaves it readable by the owner only.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, bool ownerOnly = true);
void makeOwnerOnly(const QString& path);
} // namespace AppPaths
