#pragma once

// Sending rows that already stand in t_ms_send.

#include "jobs/attempt.h"
#include "jobs/job_context.h"

namespace smsbot {

// False, after telling the operator, while the stored account lacks a part that every request needs.
bool gateway_is_set_up();

// Sends one unsent row at the operator's wish, whoever wrote it and however earlier attempts ended, and saves
// the outcome in it. Nothing when the row has been sent or deleted in the meantime.
std::optional<send_outcome> send_by_hand(const job_context& context, qint64 flow_id);

} // namespace smsbot
