#include "platform/os/host.h"

#include <ctime>
#include <pwd.h>
#include <unistd.h>

namespace smsbot::host {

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
