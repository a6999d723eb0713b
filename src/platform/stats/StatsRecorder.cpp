/*
 * Records page openings and closings in memory and, while persistence is on, as one JSON line each
 * in a file. beginLogPageView starts a timer for the page, endLogPageView takes it back to get the
 * duration, and both hand the event to record. The mutex is held during the file work too, so
 * lines from different threads do not mix. A file that cannot be opened is passed over, and the
 * event is then kept in memory only.
 */
#include "platform/stats/StatsRecorder.h"
#include "platform/store/AppPaths.h"
#include "platform/time/PlatformClock.h"
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// The event file is trimmed to its newer half once it grows past this size.
constexpr qint64 kMaxFileBytes = 2 * 1024 * 1024;
}

StatsRecorder& StatsRecorder::getInstance()
{
    static StatsRecorder instance;
    return instance;
}

void StatsRecorder::setAppKey(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    m_appKey = key;
}

QString StatsRecorder::appKey() const
{
    QMutexLocker lock(&m_mutex);
    return m_appKey;
}

void StatsRecorder::beginLogPageView(const QString& page)
{
    // The stamp is the app's time, which a demo or a user may set; how long the page stayed open
    // is real time, which no setting of that clock may stretch or turn negative.
    StatsPageEvent e{StatsPageEvent::Begin, page, PlatformClock::now()};
    QElapsedTimer opened;
    opened.start();
    {
        QMutexLocker lock(&m_mutex);
        m_open[page].append(opened);
    }
    // Called after the block above has unlocked, because record takes the same non-recursive
    // mutex.
    record(e);
}

void StatsRecorder::endLogPageView(const QString& page)
{
    StatsPageEvent e{StatsPageEvent::End, page, PlatformClock::now()};
    {
        QMutexLocker lock(&m_mutex);
        auto it = m_open.find(page);
        // An end pairs with the newest open view of its page: views opened at 0 and 100 ms and
        // ended at 150 and 300 ms last 50 and 300 ms. An end without a begin is still recorded,
        // with -1.
        if (it != m_open.end() && !it->isEmpty())
            e.durationMs = it->takeLast().elapsed();
    }
    record(e);
}

void StatsRecorder::record(const StatsPageEvent& e)
{
    QMutexLocker lock(&m_mutex);
    m_events.append(e);
    if (m_events.size() > 10000)
        m_events.remove(0, m_events.size() - 10000);
    if (!m_persistent)
        return;
    const QString dir = AppPaths::dataRoot() + QStringLiteral("/stats");
    QDir().mkpath(dir);
    QFile f(dir + QStringLiteral("/page_events.jsonl"));
    if (f.size() > kMaxFileBytes && f.open(QIODevice::ReadOnly)) {
        const QByteArray all = f.readAll();
        f.close();
        // Cuts at the first line end from the middle on, so the kept part starts with a whole
        // line. With no line end there the file is emptied.
        const qsizetype cut = all.indexOf('\n', all.size() / 2);
        AppPaths::writeFileAtomically(f.fileName(), cut < 0 ? QByteArray() : all.mid(cut + 1));
    }
    if (!f.open(QIODevice::Append | QIODevice::WriteOnly))
        return;
    QJsonObject o{{QStringLiteral("kind"), e.kind == StatsPageEvent::Begin ? "begin" : "end"},
                  {QStringLiteral("page"), e.page},
                  {QStringLiteral("time"), e.time.toMSecsSinceEpoch()}};
    if (e.durationMs >= 0)
        o.insert(QStringLiteral("durationMs"), e.durationMs);
    f.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
}

QList<StatsPageEvent> StatsRecorder::events() const
{
    QMutexLocker lock(&m_mutex);
    return m_events;
}

int StatsRecorder::count(StatsPageEvent::Kind kind, const QString& page) const
{
    QMutexLocker lock(&m_mutex);
    int n = 0;
    for (const auto& e : m_events)
        if (e.kind == kind && e.page == page)
            ++n;
    return n;
}

void StatsRecorder::clear()
{
    QMutexLocker lock(&m_mutex);
    m_events.clear();
    // A view that is open now will end with duration -1. The lines in the file stay.
    m_open.clear();
}

void StatsRecorder::setPersistent(bool on)
{
    QMutexLocker lock(&m_mutex);
    m_persistent = on;
}
