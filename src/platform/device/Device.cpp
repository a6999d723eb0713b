/*
 * Answers questions about the host from Qt's system information, except for the identifier, which
 * is kept in a file and cached in memory under a mutex. The other functions hold no state.
 */
#include "Device.h"
#include "platform/store/AppPaths.h"

#include <QFile>
#include <QGuiApplication>
#include <QMutex>
#include <QScreen>
#include <QSysInfo>
#include <QUuid>

namespace Device {

QString identifierForVendor()
{
    static QMutex mutex;
    static QString cached;
    static QString cachedRoot;
    QMutexLocker lock(&mutex);
    // Read once per data folder: it is asked for on every server call, so the folder is only
    // looked at on disk when it is another one.
    const QString root = AppPaths::dataRootLocation();
    if (!cached.isEmpty() && cachedRoot == root) {
        return cached;
    }
    // The folder is noted before the identifier is known, but the mutex is held until return, so
    // no caller can pair the new folder with the old identifier.
    cachedRoot = root;
    const QString path = AppPaths::dataRoot() + QStringLiteral("/vendor_id");
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QUuid id = QUuid::fromString(QString::fromLatin1(f.readAll().trimmed()));
        // Text that does not parse as a UUID is treated like a missing file: a new identifier is
        // made and written over it.
        if (!id.isNull()) {
            cached = id.toString(QUuid::WithoutBraces).toUpper();
            return cached;
        }
    }
    const QString fresh = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    AppPaths::writeFileAtomically(path, fresh.toLatin1());
    cached = fresh;
    return fresh;
}

QString systemName() { return QSysInfo::productType(); }
QString systemVersion() { return QSysInfo::productVersion(); }
QString model() { return QSysInfo::currentCpuArchitecture() + QLatin1Char(' ') + QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion(); }
QString name() { return QSysInfo::machineHostName(); }

QSize screenModeSize()
{
    auto* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        // Equals 375 x 667 at a scale of 2, the same result a screen with that ratio gives below.
        return QSize(750, 1334);
    }
    const qreal ratio = screen->devicePixelRatio();
    return QSize(qRound(375 * ratio), qRound(667 * ratio));
}

} // namespace Device
