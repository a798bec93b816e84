#pragma once

#include <QString>

namespace smsbot {

// An information box under the program's usual title.
void tell_operator(const QString& text);

// The same box, which does not wait to be closed.
void tell_operator_in_passing(const QString& text);

} // namespace smsbot
