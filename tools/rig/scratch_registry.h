#pragma once

#include <QString>

namespace smsbot::rig {

// Where this process and its children keep registry values while it exists: on Windows a key of its own under
// HKEY_CURRENT_USER, removed with everything in it at the end; elsewhere registry.ini in the scratch home.
class scratch_registry {
public:
    scratch_registry();
    ~scratch_registry();
    scratch_registry(const scratch_registry&) = delete;
    scratch_registry& operator=(const scratch_registry&) = delete;

private:
    QString root_;
};

} // namespace smsbot::rig
