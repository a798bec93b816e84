#pragma once

#include "platform/database/sql_row.h"
#include "platform/text/text.h"

#include <map>

namespace smsbot {

// The rows read for one message, by statement: placeholders that come from the same row, such as "#cust" and
// "#save", read it once. Within one message each statement is asked about the same member or event.
using placeholder_rows = std::map<QString, std::optional<sql_row>>;

// The value of one placeholder, such as "#cust", from the restaurant database. `other` is the number of the
// sale or top-up that the message is about, if any.
//
// Empty for a type code other than "01", "02" and "04", and for a placeholder without a source. A row that is
// not found gives an empty text or a zero; a NULL figure gives null.
nullable_text f_ms_qeneatv4_mess_db_value(const QString& placeholder, const nullable_text& type_code,
                                          const nullable_text& cust_no, const QString& other);
nullable_text f_ms_qeneatv4_mess_db_value(const QString& placeholder, const nullable_text& type_code,
                                          const nullable_text& cust_no, const QString& other,
                                          placeholder_rows& read);

} // namespace smsbot
