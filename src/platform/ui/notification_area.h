#pragma once

namespace smsbot {

// Whether the desktop has a notification area that shows an icon: a window may hide there only then, or it
// could not be brought back.
bool notification_area_shown();

} // namespace smsbot
