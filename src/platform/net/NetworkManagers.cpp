/*
 * Keeps a list of the network managers made here so that they can be deleted while the application
 * is ending. make adds to the list and registers endAll as a post routine; g_mutex guards both the
 * list and the flag.
 */
#include "platform/net/NetworkManagers.h"

#include <QCoreApplication>
#include <QList>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QPointer>

#include <algorithm>

namespace {
QMutex g_mutex;
QList<QPointer<QNetworkAccessManager>>& managers()
{
    static QList<QPointer<QNetworkAccessManager>> list;
    return list;
}
bool g_routineAdded = false;
} // namespace

namespace NetworkManagers {

QNetworkAccessManager* make(QObject* parent)
{
    auto* nam = new QNetworkAccessManager(parent);
    QMutexLocker lock(&g_mutex);
    QList<QPointer<QNetworkAccessManager>>& list = managers();
    // Managers deleted elsewhere, for instance by their parent, leave null entries, which are
    // cleared here.
    list.removeIf([](const QPointer<QNetworkAccessManager>& p) { return p.isNull(); });
    list.append(nam);
    if (!g_routineAdded) {
        // Post routines run first thing in the application's destructor, before its children go
        // and while its event dispatcher still stands; once per application.
        g_routineAdded = true;
        qAddPostRoutine([] {
            endAll();
            QMutexLocker relock(&g_mutex);
            // Lets a later application object in the same process register the routine again.
            g_routineAdded = false;
        });
    }
    return nam;
}

bool endsWithApplication(const QNetworkAccessManager* nam)
{
    QMutexLocker lock(&g_mutex);
    const QList<QPointer<QNetworkAccessManager>>& list = managers();
    return nam && std::any_of(list.cbegin(), list.cend(), [nam](const QPointer<QNetworkAccessManager>& p) { return p.data() == nam; });
}

void endAll()
{
    QList<QPointer<QNetworkAccessManager>> list;
    {
        QMutexLocker lock(&g_mutex);
        // Emptied under the lock but deleted outside it, as g_mutex is not recursive.
        list.swap(managers());
    }
    for (const QPointer<QNetworkAccessManager>& nam : list) {
        delete nam.data();
    }
}

} // namespace NetworkManagers
