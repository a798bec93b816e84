#pragma once

#include <QString>

namespace smsbot {

// An information box under the program's usual title.
void tell_operator(const QString& text);

} // namespace smsbot
