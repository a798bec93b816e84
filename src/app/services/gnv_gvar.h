#pragma once

#include "app/services/nvo_gvar.h"

#include <memory>

namespace smsbot {

// Exists while an application_globals does.
inline std::unique_ptr<nvo_gvar> gnv_gvar;

} // namespace smsbot
