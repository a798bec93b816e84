#pragma once

#include "platform/text/text.h"

// String values of the Windows registry; elsewhere, of registry.ini in the home folder. A key is a full path
// such as "HKEY_LOCAL_MACHINE\Software\torv\smspilot".
namespace smsbot::registry {

// Null when the key or the value is missing.
nullable_text get(const QString& key, const QString& name);

[[nodiscard]] bool set(const QString& key, const QString& name, const QString& value);

// True when the value is gone afterwards, also if it never was there.
[[nodiscard]] bool remove(const QString& key, const QString& name);

} // namespace smsbot::registry
