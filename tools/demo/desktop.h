#pragma once

#include <QString>

// What the demonstration needs to know of the system it shows smsbot on.
namespace smsbot::demo {

// Signals that ask a console program to end: Ctrl+C among them.
void on_ending_signals(void (*handler)(int));

// The Qt platform of a visible window, or an empty text where there is no display.
QString display_platform();

} // namespace smsbot::demo
