#pragma once

#include "platform/database/sql_row.h"
#include "platform/database/sql_value.h"
#include "platform/datawindow/definition.h"

// A cell keeps its value as its plain text: 250.5, 2024-05-20, 2024-05-20 12:00:00 or 12:00:00.
namespace smsbot::cell_text {

bool is_numeric(dw_type type);

nullable_text from_database(const sql_row& row, const dw_column& column);
sql_value to_database(dw_type type, const nullable_text& plain);

// The plain text of a value as somebody wrote it, under the mask or without one; nothing when the text is no
// value of that type.
std::optional<QString> parse(dw_type type, const QString& written, const QString& mask = {});
// The plain text itself when the mask is empty.
QString format(dw_type type, const QString& plain, const QString& mask);

// Invalid for a text that is no date or time. A time of day gets an arbitrary date.
QDateTime to_date_time(dw_type type, const QString& plain);

} // namespace smsbot::cell_text
