#pragma once

#include "platform/runtime/message_box.h"

namespace smsbot {

// A message box as a real, modal window.
box_answer show_box_window(const box_request& request);

} // namespace smsbot
