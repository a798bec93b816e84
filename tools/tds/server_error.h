#pragma once

#include <QString>

namespace smsbot::tds {

// An error as SQL Server reports it.
struct server_error {
    int number = 0;
    int severity = 16;
    QString text;
};

} // namespace smsbot::tds
