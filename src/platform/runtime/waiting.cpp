#include "platform/runtime/waiting.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace smsbot {
namespace {

using namespace std::chrono_literals;

// Most calls are over by then, and handling no events for them keeps the usual case free of surprises.
constexpr auto quick_call = 20ms;

// Only the application's thread has a window to keep answering.
int waits = 0;

bool handles_events_here()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

} // namespace

bool is_waiting()
{
    return handles_events_here() && waits > 0;
}

void handle_events_for(std::chrono::milliseconds time)
{
    if (!handles_events_here()) {
        std::this_thread::sleep_for(time);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    const QScopedValueRollback waiting(waits, waits + 1);
    loop.exec();
}

namespace waiting {

void run_on_worker(const std::function<void()>& work)
{
    if (!handles_events_here()) {
        work();
        return;
    }

    QEventLoop loop;
    std::mutex mutex;
    std::condition_variable finishing;
    bool finished = false;
    std::thread worker([&] {
        work();
        {
            const std::lock_guard lock(mutex);
            finished = true;
        }
        finishing.notify_one();
        // Posted: it waits in the queue if the loop has not started yet, and goes with the loop if the call
        // was quick enough for the loop never to start.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    const auto join = qScopeGuard([&] { worker.join(); });
    {
        std::unique_lock lock(mutex);
        if (finishing.wait_for(lock, quick_call, [&] { return finished; }))
            return;
    }
    const QScopedValueRollback waiting(waits, waits + 1);
    // Also left when the application quits; the join then waits for the call without handling events.
    loop.exec();
}

} // namespace waiting
} // namespace smsbot
