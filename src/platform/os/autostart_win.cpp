#include "platform/os/autostart.h"

namespace smsbot::autostart {

// Windows acts on the Run value itself.
bool set_desktop_entry(const QString&, bool)
{
    return true;
}

} // namespace smsbot::autostart
