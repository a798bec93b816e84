#pragma once

#include "jobs/job_context.h"
#include "jobs/kind_setting.h"
#include "messaging/f_ms_qeneatv4_mess_db_value.h"

#include <optional>

namespace smsbot {

// The text that the operator wrote into the kind's template, its placeholders filled in for `about` (a member
// or a booking) and for the event `flow`. Nothing while the template is left empty: the job then uses words
// of its own.
//
// `already_read`: what the job's own statement has read with the event, as f_ms_mess_build() takes it.
std::optional<nullable_text> own_text(const kind_setting& setting, const char* type_code,
                                      const QString& about, const QString& flow = {},
                                      placeholder_rows already_read = {});

// A hotel job's text: the operator's own, signed, or else the job's built-in words, which go out unsigned.
nullable_text hotel_text(const job_context& context, const std::optional<nullable_text>& own,
                         const QString& built_in);

} // namespace smsbot
