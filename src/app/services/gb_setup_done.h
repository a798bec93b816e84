#pragma once

namespace smsbot {

// True when the database chooser ran during this start.
inline bool gb_setup_done = false;

} // namespace smsbot
