#pragma once

#include "net/winsock.h"

#include <memory>

namespace smsbot {

// Exists while an application_globals does.
inline std::unique_ptr<net::winsock> gnv_winsock;

} // namespace smsbot
