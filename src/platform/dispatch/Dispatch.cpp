#include "Dispatch.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

namespace Dispatch {

void mainAsync(std::function<void()> work)
{
    auto* app = QCoreApplication::instance();
    if (!app) {
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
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

bool isMainThread()
{
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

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
    fireIfEmpty(m_state);
}

void DispatchGroup::async(std::function<void()> work)
{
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
        done = std::move(state->done);
        state->done = nullptr;
    }
    Dispatch::mainAsync(std::move(done));
}
