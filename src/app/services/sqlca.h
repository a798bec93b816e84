#pragma once

#include "platform/database/transaction.h"

namespace smsbot {

// The program's one database connection.
inline transaction SQLCA;

} // namespace smsbot
