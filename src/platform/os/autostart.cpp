#include "platform/os/autostart.h"

#include "platform/os/registry.h"

namespace smsbot::autostart {
namespace {

constexpr auto run_key = R"(HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Run)";
constexpr auto value_name = "PRAX SMSPILOT";

QString quoted(const QString& path)
{
    return u'"' + path + u'"';
}

} // namespace

bool is_enabled(const QString& program_path)
{
    const nullable_text value = registry::get(run_key, value_name);
    return value && (is_same_path(*value, quoted(program_path)) || is_same_path(*value, program_path));
}

bool set_enabled(const QString& program_path, bool enabled)
{
    if (enabled && !refusal(program_path).isEmpty())
        return false;
    // Only an administrator may write the Run value, and a save need not write it again.
    if (is_enabled(program_path) == enabled)
        return set_desktop_entry(program_path, enabled);
    const bool stored = enabled ? registry::set(run_key, value_name, quoted(program_path))
                                : registry::remove(run_key, value_name);
    return stored && set_desktop_entry(program_path, enabled);
}

} // namespace smsbot::autostart
