#include "rig/child_process.h"

#include <QFile>

#include <csignal>
#include <sys/prctl.h>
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

qint64 child_process::resident_bytes() const
{
    QFile pages(QString("/proc/%1/statm").arg(processId()));
    return pages.open(QIODevice::ReadOnly) ? pages.readAll().split(' ').value(1).toLongLong() * getpagesize()
                                           : 0;
}

} // namespace smsbot::rig
