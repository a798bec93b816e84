#pragma once

// Sending rows that already stand in t_ms_send.

#include "jobs/attempt.h"
#include "jobs/job_context.h"

namespace smsbot {

// False, after telling the operator, while the stored account lacks a part that every request needs.
bool gateway_is_set_up();

// What became of one row that the operator chose to send.
struct hand_send {
    // Null when nothing was tried: the row has been sent or deleted in the meantime, or it is `undecided`.
    std::optional<send_outcome> outcome;
    // The database could not tell whether the row's message is still due.
    bool undecided = false;
};

// Sends one unsent row at the operator's wish, whoever wrote it and however earlier attempts ended, and saves
// the outcome in it. Nothing is tried when the row is in doubt and the operator has not accepted that it may
// already have arrived.
hand_send send_by_hand(const job_context& context, qint64 flow_id, bool doubt_accepted = false);

} // namespace smsbot
