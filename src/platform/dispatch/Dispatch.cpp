/*
 * Runs work on the GUI thread or on Qt's global thread pool. The Dispatch functions queue single
 * closures, DispatchGroup counts outstanding work and reports once when none is left, and
 * DispatchOrderedPieces lets helpers and the waiting thread share numbered pieces. Pool closures
 * hold the shared state by shared pointer, so it outlives the object that started them.
 */
#include "Dispatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <limits>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace Dispatch {

void mainAsync(std::function<void()> work)
{
    auto* app = QCoreApplication::instance();
    if (!app) {
        // Without an application object there is no event loop to post to, and the work is
        // dropped.
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

namespace {

// Two milliseconds of work per turn. The time is read after each item, so at least one runs: items
// of 0.5 ms go about four to a turn, while one of 5 ms has a turn to itself.
constexpr qint64 kTurnSliceNs = 2'000'000;

struct TurnQueue {
    std::mutex mutex;
    std::deque<std::function<void()>> items;
    bool posted = false;   // a drain is on its way to the GUI thread or running
};

TurnQueue& turnQueue()
{
    static TurnQueue queue;
    return queue;
}

void drainTurnQueue()
{
    TurnQueue& queue = turnQueue();
    QElapsedTimer slice;
    slice.start();
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(queue.mutex);
            if (queue.items.empty()) {
                // Cleared under the same lock that found the queue empty. An item added later
                // therefore sees false and posts a new drain, and none is left behind.
                queue.posted = false;
                return;
            }
            work = std::move(queue.items.front());
            queue.items.pop_front();
        }
        // Runs with the lock released, so the work may itself call mainInTurns; posted is still
        // true, and the new item is just appended.
        work();
        if (slice.nsecsElapsed() >= kTurnSliceNs) {
            break;
        }
    }
    {
        std::lock_guard lock(queue.mutex);
        if (queue.items.empty()) {
            queue.posted = false;
            return;
        }
    }
    mainAsync(drainTurnQueue);   // the rest in the next turn, behind what was posted meanwhile
}

} // namespace

void mainInTurns(std::function<void()> work)
{
    TurnQueue& queue = turnQueue();
    {
        std::lock_guard lock(queue.mutex);
        queue.items.push_back(std::move(work));
        if (queue.posted) {
            return;
        }
        queue.posted = true;
    }
    mainAsync(drainTurnQueue);
}

void mainAfter(int msec, std::function<void()> work)
{
    auto* app = QCoreApplication::instance();
    if (!app) {
        return;
    }
    // A single-shot timer must be started from the GUI thread to fire there.
    mainAsync([msec, work = std::move(work)]() mutable {
        QTimer::singleShot(msec, QCoreApplication::instance(), std::move(work));
    });
}

void globalAsync(std::function<void()> work)
{
    QThreadPool::globalInstance()->start(std::move(work));
}

void finishBackgroundWork(int msecs)
{
    QThreadPool::globalInstance()->waitForDone(msecs);
}

bool isMainThread()
{
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// On the GUI thread the work is finished on return; from another thread it is only queued.
void onMain(std::function<void()> work)
{
    if (isMainThread()) {
        work();
    } else {
        mainAsync(std::move(work));
    }
}

} // namespace Dispatch

DispatchGroup::DispatchGroup() : m_state(std::make_shared<State>()) {}

void DispatchGroup::enter()
{
    QMutexLocker lock(&m_state->mutex);
    ++m_state->pending;
}

void DispatchGroup::leave()
{
    {
        QMutexLocker lock(&m_state->mutex);
        if (m_state->pending > 0) {
            --m_state->pending;
        }
    }
    // Fired after the lock is released, because fireIfEmpty takes the same mutex.
    fireIfEmpty(m_state);
}

void DispatchGroup::async(std::function<void()> work)
{
    // Counted before the work is queued, so a notify that follows at once cannot find the group
    // empty.
    enter();
    auto state = m_state;
    Dispatch::globalAsync([state, work = std::move(work)] {
        work();
        {
            QMutexLocker lock(&state->mutex);
            --state->pending;
        }
        fireIfEmpty(state);
    });
}

void DispatchGroup::notify(std::function<void()> done)
{
    {
        QMutexLocker lock(&m_state->mutex);
        m_state->done = std::move(done);
    }
    fireIfEmpty(m_state);
}

void DispatchGroup::fireIfEmpty(const std::shared_ptr<State>& state)
{
    std::function<void()> done;
    {
        QMutexLocker lock(&state->mutex);
        if (state->pending != 0 || !state->done) {
            return;
        }
        // Taken out under the lock, so two threads reaching zero together cannot both post it.
        // Another report needs another notify.
        done = std::move(state->done);
        state->done = nullptr;
    }
    Dispatch::mainAsync(std::move(done));
}

struct DispatchOrderedPieces::State {
    explicit State(int n, std::function<bool(int)> p) : count(n), piece(std::move(p)), outcome(size_t(n), kPending) {}

    enum : char { kPending, kSucceeded, kFailed };
    const int count;
    const std::function<bool(int)> piece;
    std::atomic<int> next{0};
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::condition_variable done;
    std::vector<char> outcome;   // under `mutex`

    // Runs the next piece nobody has taken, when its number is at most `upTo`; false when
    // there is none such.
    bool runNext(int upTo)
    {
        int i = next.load();
        // A failed exchange reloads i, so both limits are tested again before the next try. With
        // next at 2 and upTo at 1, nothing is taken.
        do {
            if (i >= count || i > upTo) return false;
        } while (!next.compare_exchange_weak(i, i + 1));
        // After a cancel, a taken piece is marked failed without being run, so a thread waiting
        // for it still gets an answer.
        const bool ok = !cancelled.load() && piece(i);
        {
            std::lock_guard lock(mutex);
            outcome[size_t(i)] = ok ? kSucceeded : kFailed;
        }
        done.notify_all();
        return true;
    }
};

DispatchOrderedPieces::DispatchOrderedPieces(int count, std::function<bool(int)> piece, int helpers)
    : m_state(std::make_shared<State>(std::max(count, 0), std::move(piece)))
{
    // No more helpers than pieces: 8 helpers for 3 pieces start 3 tasks. With 0 helpers, waitFor
    // does the work on its own thread.
    for (int h = 0; h < std::min(helpers, m_state->count); ++h) {
        Dispatch::globalAsync([state = m_state] {
            while (!state->cancelled.load() && state->runNext(std::numeric_limits<int>::max())) {
            }
        });
    }
}

DispatchOrderedPieces::~DispatchOrderedPieces()
{
    // Does not wait for pieces already running, so whatever the piece function refers to must
    // outlive them.
    cancel();
}

bool DispatchOrderedPieces::waitFor(int i)
{
    State& s = *m_state;
    if (i < 0 || i >= s.count) return false;
    for (;;) {
        {
            std::lock_guard lock(s.mutex);
            if (s.outcome[size_t(i)] != State::kPending) return s.outcome[size_t(i)] == State::kSucceeded;
        }
        // Pieces are taken in number order: while piece i is not taken, this thread takes the
        // next one (i or one before it); once it is, its taker finishes it.
        if (!s.runNext(i)) break;
    }
    std::unique_lock lock(s.mutex);
    // Reached only when another thread has taken piece i. The predicate is tested under the mutex,
    // so an outcome stored just before the wait is not missed.
    s.done.wait(lock, [&] { return s.outcome[size_t(i)] != State::kPending; });
    return s.outcome[size_t(i)] == State::kSucceeded;
}

void DispatchOrderedPieces::cancel()
{
    m_state->cancelled.store(true);
}
