#pragma once

// Sending rows that already stand in t_ms_send.

#include "jobs/attempt.h"
#include "jobs/job_context.h"

namespace smsbot {

// False, after telling the operator, while the gateway address or user is missing.
bool gateway_is_set_up();

// Sends one unsent row at the operator's wish, whoever wrote it and however earlier attempts ended, and saves
// the outcome in it. Nothing when the row has been sent or deleted in the meantime, or when it is in doubt
// and the operator has not accepted that it may already have arrived.
std::optional<send_outcome> send_by_hand(const job_context& context, qint64 flow_id,
                                         bool doubt_accepted = false);

} // namespace smsbot
