#include "rig/child_process.h"

#include <QDeadlineTimer>

#include <thread>

namespace smsbot::rig {

void child_process::launch_smsbot(const QString& platform)
{
    setProcessChannelMode(ForwardedChannels);
    launch(SMSBOT_PROGRAM, {"-platform", platform});
}

void child_process::stop()
{
    kill();
    waitForFinished();
}

bool child_process::is_running()
{
    return state() != NotRunning && !waitForFinished(0);
}

bool wait_until(const std::function<bool()>& condition, std::chrono::seconds patience)
{
    for (const QDeadlineTimer deadline(patience); !condition();) {
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace smsbot::rig
