/*
 * Maps plain file names to the Documents folder and reads, writes or deletes there, after
 * isSafeFileName has accepted the name.
 */
#include "KeyedArchiverUtil.h"
#include "platform/store/AppPaths.h"

#include <QFile>

bool KeyedArchiverUtil::isSafeFileName(const QString& fileName)
{
    // A separator or a dot name could lead out of the folder; "a..b" passes, since only the exact
    // names "." and ".." are refused.
    return !fileName.isEmpty() && !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'))
        && fileName != QLatin1String(".") && fileName != QLatin1String("..");
}

bool KeyedArchiverUtil::saveData(const QCborValue& object, const QString& fileName)
{
    if (!isSafeFileName(fileName)) {
        return false;
    }
    return KeyedArchiver::archiveRootObject(object, AppPaths::documentPath(fileName));
}

std::optional<QCborValue> KeyedArchiverUtil::getDataFromFile(const QString& fileName)
{
    if (!isSafeFileName(fileName)) {
        return std::nullopt;
    }
    return KeyedArchiver::unarchiveObjectWithFile(AppPaths::documentPath(fileName));
}

bool FileUtil::deleteFile(const QString& fileName)
{
    if (!KeyedArchiverUtil::isSafeFileName(fileName)) {
        return false;
    }
    const QString path = AppPaths::documentPath(fileName);
    // A missing file already meets the goal, whereas QFile::remove would report failure for it.
    if (!QFile::exists(path)) {
        return true;
    }
    return QFile::remove(path);
}
