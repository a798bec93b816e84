#include "platform/os/host.h"

#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>

#include <ctime>
#include <pwd.h>
#include <unistd.h>

namespace smsbot::host {

QString computer_name()
{
    return QSysInfo::machineHostName();
}

QString home_folder()
{
    if (const QString chosen = qEnvironmentVariable("SMSBOT_HOME"); !chosen.isEmpty())
        return QDir(chosen).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/smsbot";
}

QString standard_odbc_driver()
{
    return "FreeTDS";
}

QString user_name()
{
    const passwd* user = getpwuid(geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString();
}

bool set_clock(const QDateTime& time)
{
    const timespec moment{.tv_sec = time.toSecsSinceEpoch(), .tv_nsec = 0};
    return clock_settime(CLOCK_REALTIME, &moment) == 0;
}

} // namespace smsbot::host
