#pragma once

#include "platform/text/text.h"

// String values of the Windows registry; elsewhere, of registry.ini in the home folder. A key is a full path
// such as "HKEY_LOCAL_MACHINE\Software\torv\smspilot".
//
// On Windows SMSBOT_REGISTRY may name a key that stands for the whole registry, so that a test or a second
// installation keeps its values apart: the key above is then
// "<SMSBOT_REGISTRY>\HKEY_LOCAL_MACHINE\Software\...".
namespace smsbot::registry {

// The environment variable that moves the registry's root.
constexpr auto root_variable = "SMSBOT_REGISTRY";

// Null when the key or the value is missing.
nullable_text get(const QString& key, const QString& name);

// True only when the value reads back as written.
[[nodiscard]] bool set(const QString& key, const QString& name, const QString& value);

// True when the value is gone afterwards, also if it never was there.
[[nodiscard]] bool remove(const QString& key, const QString& name);

// What the operator can do when a value could not be written, in a sentence for a message box.
QString write_advice();

// Where the values of a key are kept, in words for a message box: the file and the section, or the key
// itself.
QString place_of(const QString& key);

// The values may hold a password, so no other account may read them. Null when they are private already;
// otherwise what was found and done, in a sentence for a message box.
nullable_text keep_private();

} // namespace smsbot::registry
