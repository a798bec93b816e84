#pragma once

#include <QString>

// Starting the program when the user logs in.
namespace smsbot::autostart {

// True when the Run value names this program file, in quotes or bare. Windows' paths match whatever their
// case.
bool is_enabled(const QString& program_path);

// False, with nothing changed, when refusal() has a reason.
[[nodiscard]] bool set_enabled(const QString& program_path, bool enabled);

// Why the Run value could not start this program file, for a message box; empty when it could.
QString refusal(const QString& program_path);

// Whether two paths name the same program file as the system compares them.
bool is_same_path(const QString& a, const QString& b);

// Whatever the desktop needs besides the Run value.
[[nodiscard]] bool set_desktop_entry(const QString& program_path, bool enabled);

} // namespace smsbot::autostart
