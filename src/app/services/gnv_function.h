#pragma once

#include "app/services/nvo_function.h"

#include <memory>

namespace smsbot {

// Exists while an application_globals does.
inline std::unique_ptr<nvo_function> gnv_function;

} // namespace smsbot
