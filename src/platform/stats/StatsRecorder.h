#pragma once
// Usage statistics: page views recorded locally (in memory and appended to
// "<data root>/stats/page_events.jsonl").
//
//   StatsRecorder::getInstance().setAppKey(key);              // at start-up
//   StatsRecorder::getInstance().beginLogPageView("HomeViewController");
//   StatsRecorder::getInstance().endLogPageView("HomeViewController");
//   auto events = StatsRecorder::getInstance().events();       // tests read what was recorded
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QString>

struct StatsPageEvent {
    enum Kind { Begin, End };
    Kind kind;
    QString page;
    QDateTime time;
    qint64 durationMs = -1;   // End events: real time since the matching Begin, -1 without one
};

class StatsRecorder {
public:
    static StatsRecorder& getInstance();
    StatsRecorder(const StatsRecorder&) = delete;
    StatsRecorder& operator=(const StatsRecorder&) = delete;

    void setAppKey(const QString& key);
    QString appKey() const;
    void beginLogPageView(const QString& page);
    void endLogPageView(const QString& page);

    QList<StatsPageEvent> events() const;
    int count(StatsPageEvent::Kind kind, const QString& page) const;
    void clear();
    // Whether events are also appended to the local file (default on).
    void setPersistent(bool on);

private:
    StatsRecorder() = default;
    void record(const StatsPageEvent& e);
    mutable QMutex m_mutex;
    QString m_appKey;
    QList<StatsPageEvent> m_events;
    QHash<QString, QList<QElapsedTimer>> m_open;   // per page, the open views' timers
    bool m_persistent = true;
};
