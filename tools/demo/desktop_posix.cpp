#include "desktop.h"

#include <csignal>

namespace smsbot::demo {

void on_ending_signals(void (*handler)(int))
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, handler);
}

QString display_platform()
{
    return qEnvironmentVariableIsEmpty("DISPLAY") ? QString() : "xcb";
}

} // namespace smsbot::demo
