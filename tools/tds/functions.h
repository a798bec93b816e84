#pragma once

#include "tds/server_error.h"

#include <optional>

struct sqlite3;

namespace smsbot::tds {

// Adds to a connection what the rewritten statements call: T-SQL's built-ins that SQLite lacks or has with
// other rules, and the collation tds_ci, which compares as Chinese_PRC_CI_AS does.
void add_server_functions(sqlite3* database);

// The error that one of those functions raised, from SQLite's message for it.
std::optional<server_error> raised_error(const QString& message);

} // namespace smsbot::tds
