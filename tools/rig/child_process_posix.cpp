#include "rig/child_process.h"

#include <QDeadlineTimer>
#include <QFile>

#include <csignal>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace smsbot::rig {

child_process::child_process()
{
    setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

void child_process::launch(const QString& program, const QStringList& arguments)
{
    start(program, arguments);
    if (!waitForStarted())
        throw std::runtime_error((program + ": " + errorString()).toStdString());
}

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

qint64 child_process::resident_bytes() const
{
    QFile pages(QString("/proc/%1/statm").arg(processId()));
    return pages.open(QIODevice::ReadOnly) ? pages.readAll().split(' ').value(1).toLongLong() * getpagesize()
                                           : 0;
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
