#pragma once
// The app clock's day turning over. Lists that write times relative to today ("昨天 23:56",
// a bare "23:55" for today) hold texts that go stale at midnight: they observe `dayChanged`
// and write their times again.
//
//   connect(&PlatformDayChange::shared(), &PlatformDayChange::dayChanged, this, [this] { reloadTimes(); });
//
// It waits for the next midnight of PlatformClock (the demo clock's midnight when one runs) and
// also looks again whenever the clock is set (a demo start, a test standing at a moment or
// moving it on): `dayChanged` comes once for each change of the clock's date, on the GUI
// thread, after the call that moved the clock has returned.
#include <QDate>
#include <QObject>

class QTimer;

class PlatformDayChange : public QObject {
    Q_OBJECT
public:
    // Lives on the GUI thread from its first use to the end of the application.
    static PlatformDayChange& shared();
    ~PlatformDayChange() override;
    // The clock's date as last seen.
    QDate day() const { return m_day; }

    // Internal: PlatformClock says that it was set or moved (from any thread).
    static void clockMoved();

signals:
    void dayChanged(const QDate& today);

private:
    PlatformDayChange();
    // Compares the clock's date with the day seen last, tells of a change and waits for the
    // next midnight.
    void look();

    QDate m_day;
    QTimer* m_timer = nullptr;
};
