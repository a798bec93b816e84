#include "rig/scratch_registry.h"

#include "platform/os/registry.h"

#include <QUuid>

#include <windows.h>

namespace smsbot::rig {
namespace {

constexpr auto parent = LR"(Software\smsbot scratch)";

} // namespace

scratch_registry::scratch_registry()
    : root_(QString::fromWCharArray(parent) + u'\\' + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    qputenv(registry::root_variable, ("HKEY_CURRENT_USER\\" + root_).toLocal8Bit());
}

scratch_registry::~scratch_registry()
{
    qunsetenv(registry::root_variable);
    RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(root_.utf16()));
    // The parent goes too once the last scratch key has: RegDeleteKeyW leaves a key that still has subkeys.
    RegDeleteKeyW(HKEY_CURRENT_USER, parent);
}

} // namespace smsbot::rig
