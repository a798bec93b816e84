#pragma once

#include "messaging/f_ms_qeneatv4_mess_db_value.h"
#include "platform/text/text.h"

namespace smsbot {

// What a template is about.
namespace type_code {
inline constexpr auto member = "01";
inline constexpr auto room_booking = "0A";
inline constexpr auto agreement_customer = "0B";
} // namespace type_code

// The template with its "#" placeholders filled in. Only the template is searched, never a value put into it.
// Null when the template or one of its values is null.
//
// Outside the restaurant databases most placeholders become empty after a message box.
//
// `already_read` holds the rows that the caller has read about the same member or event, each under the name
// of the statement whose columns it has; the placeholders take their values from those rather than read them
// again.
nullable_text f_ms_mess_build(const nullable_text& message_template, const nullable_text& type_code,
                              const nullable_text& cust_no, const QString& other = {},
                              placeholder_rows already_read = {});

} // namespace smsbot
