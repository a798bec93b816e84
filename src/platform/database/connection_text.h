#pragma once

#include "platform/text/text.h"

// The two texts that carry connection values, each with its own way of quoting.
namespace smsbot {

// DBParm is a list of Key=Value or Key='Value', divided by commas; a quote inside quotes is doubled.
QString db_parm_quoted(QString value);
QString db_parm_value(const QString& db_parm, const QString& key);

// A value of an ODBC connection string, as this driver reads it. Null when the driver cannot be told it.
nullable_text odbc_quoted(const QString& driver, QString value);

} // namespace smsbot
