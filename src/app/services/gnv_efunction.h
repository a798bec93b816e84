#pragma once

#include "app/services/nvo_efunction.h"

#include <memory>

namespace smsbot {

// Exists while an application_globals does.
inline std::unique_ptr<nvo_efunction> gnv_efunction;

} // namespace smsbot
