#pragma once
// Queues of the phone platform, mapped onto Qt: the main queue is the GUI thread's event
// loop, the global queue is the shared QThreadPool.
#include <QObject>
#include <QMutex>
#include <functional>
#include <memory>

namespace Dispatch {

// Runs `work` on the GUI thread, after the current event has been handled.
void mainAsync(std::function<void()> work);
// Runs `work` on the GUI thread, in order with the other work handed over this way. A long
// queue of it (a burst of received notices, each changing the local data) runs a few
// milliseconds per turn of the event loop, so timers, input and painting get their turns in
// between instead of waiting for the whole burst.
void mainInTurns(std::function<void()> work);
// Runs `work` on the GUI thread after `msec` milliseconds.
void mainAfter(int msec, std::function<void()> work);
// Runs `work` on the global thread pool.
void globalAsync(std::function<void()> work);
// Called by a program's main before its application object goes: waits (at most `msecs`) for
// the work still running on the pool. The application's end deletes the app's singletons (the
// messaging client among them); a log-in still loading on the pool would otherwise reach them
// after they are gone. Work it posts to the GUI thread is dropped with the application.
void finishBackgroundWork(int msecs = 5000);
// Runs `work` on the GUI thread: at once when already there, otherwise posted there. It never
// waits for the GUI thread (there is deliberately no blocking hop: the GUI thread may itself be
// waiting for the pool, as Qt's painting and image conversion do).
void onMain(std::function<void()> work);
bool isMainThread();

} // namespace Dispatch

// A group of tasks that calls back once when every task entered has left.
class DispatchGroup {
public:
    DispatchGroup();
    void enter();
    void leave();
    // Runs `work` on the global pool as a member of the group.
    void async(std::function<void()> work);
    // Calls `done` on the GUI thread once the group is empty (at once if it already is).
    void notify(std::function<void()> done);

private:
    struct State {
        QMutex mutex;
        int pending = 0;
        std::function<void()> done;
    };
    std::shared_ptr<State> m_state;
    static void fireIfEmpty(const std::shared_ptr<State>& state);
};

// Numbered pieces of work run on the global pool in number order, for one consumer that takes
// their results in that order (say, rows written as their parts of a large reply are read).
// Waiting for a piece that no pool thread has begun runs it on the waiting thread, so the
// consumer never waits on a pool that is busy or smaller than asked for.
class DispatchOrderedPieces {
public:
    // `piece(i)` answers whether piece i succeeded; it runs once per piece, on any thread.
    // `helpers` pool tasks take pieces alongside the consumer.
    DispatchOrderedPieces(int count, std::function<bool(int)> piece, int helpers);
    // Pieces not yet begun are not run once the object is gone.
    ~DispatchOrderedPieces();
    DispatchOrderedPieces(const DispatchOrderedPieces&) = delete;
    DispatchOrderedPieces& operator=(const DispatchOrderedPieces&) = delete;

    // Returns once piece i has run (running pieces itself until then): whether it succeeded.
    bool waitFor(int i);
    // Pieces not yet begun are not run; waitFor answers false for them.
    void cancel();

private:
    struct State;
    std::shared_ptr<State> m_state;
};
