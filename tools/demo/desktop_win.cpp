#include "desktop.h"

#include <csignal>

namespace smsbot::demo {

// Closing the console window arrives as SIGBREAK.
void on_ending_signals(void (*handler)(int))
{
    for (const int signal : {SIGINT, SIGTERM, SIGBREAK})
        std::signal(signal, handler);
}

QString display_platform()
{
    return "windows";
}

} // namespace smsbot::demo
