#pragma once

#include "platform/runtime/message_box.h"

namespace smsbot {

// A message box as a real, modal window.
box_answer show_box_window(const box_request& request);

// The same, with the one button "退出程序", while the attempt fails.
bool show_box_window_while(const box_request& request, std::chrono::milliseconds pause,
                           const std::function<bool()>& attempt);

} // namespace smsbot
