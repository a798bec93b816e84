#include "rig/scratch_registry.h"

namespace smsbot::rig {

// registry.ini lies in SMSBOT_HOME, which the scratch home already moves.
scratch_registry::scratch_registry() = default;
scratch_registry::~scratch_registry() = default;

} // namespace smsbot::rig
