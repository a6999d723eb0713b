/*
 * Builds the app's folder paths, creating missing folders on the way, and writes files through
 * QSaveFile, whose commit puts the new content in place of the old in one step.
 */
#include "AppPaths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace AppPaths {

static QString ensureDir(const QString& path)
{
    QDir dir(path);
    if (!dir.exists()) {
        dir.mkpath(QStringLiteral("."));
        // Set only on a folder made just now; an existing one keeps its permissions.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return path;
}

QString dataRootLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString dataRoot()
{
    return ensureDir(dataRootLocation());
}

QString documentsFolder()
{
    return ensureDir(dataRoot() + QStringLiteral("/Documents"));
}

QString documentPath(const QString& fileName)
{
    return documentsFolder() + QLatin1Char('/') + fileName;
}

void makeOwnerOnly(const QString& path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, bool ownerOnly)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // Done before the write, so the bytes do not first land in a file with wider permissions.
    if (ownerOnly) {
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace AppPaths
