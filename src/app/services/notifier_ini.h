#pragma once

#include "platform/os/ini_file.h"

namespace smsbot {

// smsbot.ini, which an administrator writes by hand.
ini_file notifier_ini();

} // namespace smsbot
