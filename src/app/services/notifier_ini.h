#pragma once

#include "platform/os/ini_file.h"

namespace smsbot {

// smsbot.ini
ini_file notifier_ini();

} // namespace smsbot
