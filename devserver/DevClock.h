#pragma once
// The server's one clock. It moves with real time; a test sets it through `setNow` (the clock
// then moves on from there), never per world, and the devserver's --clock starts it at a given
// time. Every world reads "now" here: its demo data stands around the school's one demo day
// (devserver/LessonRegister.h), and a server that runs across midnight keeps that past as it was
// and goes on with a new school day.
//
//   server.clock().setNow(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 58)));
//   server.clock().now()          // moves on from there
//   server.clock().follow(self, [](World& w, const QDateTime& now) { ... });   // worlds do this
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class DevClock {
public:
    QDateTime now() const;
    // The test hook: "now" is `t` from this moment and moves on with real time.
    void setNow(const QDateTime& t);
    // The test hook for a moment that must not pass: "now" stays `t` (whole seconds) until the
    // next setNow or hold. A test that needs two records filed in one second holds the clock,
    // so a slow machine cannot move the second between them.
    void hold(const QDateTime& t);
    // Every world that follows the clock is told of its time: before each request the server
    // answers, and at once when a test sets the clock. The world is held weakly.
    template <class World>
    void follow(const std::shared_ptr<World>& world, std::function<void(World&, const QDateTime&)> onTick)
    {
        std::weak_ptr<World> weak = world;
        addFollower([weak, onTick](const QDateTime& now) {
            if (const auto w = weak.lock()) onTick(*w, now);
        });
        onTick(*world, now());
    }
    // The same for a world that is a QObject (it lives as long as its parent, the server): told
    // of the time while it exists.
    void follow(QObject* world, std::function<void(const QDateTime&)> onTick)
    {
        QPointer<QObject> alive = world;
        addFollower([alive, onTick](const QDateTime& now) {
            if (alive) onTick(now);
        });
        onTick(now());
    }
    // Tells every follower the time (the server calls it before each request).
    void tick();

    // Shifts every date-time text of a record ("yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm" or
    // "yyyy-MM-dd") by `days`, nested objects and arrays too: a world copies records of one day
    // to another with it.
    static void shiftDays(QJsonObject& record, qint64 days);
    static void shiftDays(QJsonArray& list, qint64 days);

private:
    void addFollower(std::function<void(const QDateTime&)> follower);
    QDateTime nowLocked() const;

    mutable QMutex m_mutex;
    qint64 m_offsetMs = 0;
    QDateTime m_held;   // invalid: the clock moves
    QList<std::function<void(const QDateTime&)>> m_followers;
};
