#pragma once

namespace smsbot::tds {

// The SQL Server that the stand-in answers as. Each takes what those before it take.
enum class server_version {
    // The oldest that smsbot supports.
    sql_server_2008_r2,
    // The first with CONCAT.
    sql_server_2012,
};

} // namespace smsbot::tds
