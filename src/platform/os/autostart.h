#pragma once

#include <QString>

// Starting the program when the user logs in.
namespace smsbot::autostart {

// True when the Run value names this program file, in quotes or bare.
bool is_enabled(const QString& program_path);

[[nodiscard]] bool set_enabled(const QString& program_path, bool enabled);

// Whatever the desktop needs besides the Run value.
[[nodiscard]] bool set_desktop_entry(const QString& program_path, bool enabled);

} // namespace smsbot::autostart
