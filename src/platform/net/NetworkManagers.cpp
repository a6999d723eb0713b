#include "platform/net/NetworkManagers.h"

#include <QCoreApplication>
#include <QList>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QPointer>

#include <atomic>

namespace {
std::atomic<int> g_live{0};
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
    ++g_live;
    QObject::connect(nam, &QObject::destroyed, [] { --g_live; });
    QMutexLocker lock(&g_mutex);
    QList<QPointer<QNetworkAccessManager>>& list = managers();
    list.removeIf([](const QPointer<QNetworkAccessManager>& p) { return p.isNull(); });
    list.append(nam);
    if (!g_routineAdded) {
        // Post routines run first thing in the application's destructor, before its children go
        // and while its event dispatcher still stands; once per application.
        g_routineAdded = true;
        qAddPostRoutine([] {
            endAll();
            QMutexLocker relock(&g_mutex);
            g_routineAdded = false;
        });
    }
    return nam;
}

int liveCount() { return g_live.load(); }

void endAll()
{
    QList<QPointer<QNetworkAccessManager>> list;
    {
        QMutexLocker lock(&g_mutex);
        list.swap(managers());
    }
    for (const QPointer<QNetworkAccessManager>& nam : list) {
        delete nam.data();
    }
}

} // namespace NetworkManagers
