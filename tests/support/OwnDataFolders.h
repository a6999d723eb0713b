#pragma once
// The data and config folders of a test or benchmark program: test mode (under the user's
// home, never the app's own), named after the application name and the program's own path.
// The same suite or benchmark of another checkout or build tree can run at the same moment on
// this machine (a second worktree, CI beside a developer, a release benchmark beside the
// default build's smoke run of it): the path keeps their folders apart.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QStandardPaths>

namespace OwnDataFolders {

// Called once the application exists and its name is set, and as often as wanted after: the
// mark goes on once, or each call would move the folders (leaving the last ones uncleared) and
// the name would grow until the system refuses it.
inline void use()
{
    const QByteArray where = QCryptographicHash::hash(QCoreApplication::applicationFilePath().toUtf8(),
                                                      QCryptographicHash::Sha1).toHex().left(8);
    const QString mark = u'-' + QString::fromLatin1(where);
    if (!QCoreApplication::applicationName().endsWith(mark))
        QCoreApplication::setApplicationName(QCoreApplication::applicationName() + mark);
    QStandardPaths::setTestModeEnabled(true);
}

} // namespace OwnDataFolders
