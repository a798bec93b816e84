#pragma once

#include "platform/runtime/seam.h"

#include <QDateTime>

namespace smsbot {

// The computer's local date and time.
extern seam<QDateTime()> current_time;

// Sets the computer's clock; false when the system refuses.
extern seam<bool(const QDateTime&)> set_current_time;

} // namespace smsbot
