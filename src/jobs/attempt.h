#pragma once

#include "platform/text/text.h"

#include <functional>

namespace smsbot {

// How one attempt to send a message ended.
struct send_outcome {
    // The reason; null when the gateway accepted the message.
    nullable_text failure;
    // The request left but no answer came, so the message may have gone out. Nothing repeats it by itself.
    bool in_doubt = false;

    bool sent() const { return !failure; }
};

// Thrown by attempt() instead of sending once the program is ending (see is_ending()).
struct sending_stopped {};

// Sends one message to a member's (or a booking's) number, has `record` write down the outcome, and commits
// that at once: a crash later in the run must not make us text this person again. A message that cannot be
// sent as it stands is recorded as failed. When a message that may have gone out cannot be recorded, the
// runtime error names the member, the number and the text, for the operator to note down.
//
// A transport_error goes on to the caller: before anything is recorded when the request never left, so that
// the message stays due, and otherwise after the attempt has been recorded as in doubt.
send_outcome attempt(const QString& cust_no, const QString& mobile, const nullable_text& text,
                     const std::function<bool(const send_outcome&)>& record);

// Runs `write` and commits what it wrote. If that or the writing failed, or `write` threw, rolls back; a
// failure then raises a runtime error, which ends with `unrecorded`: going on without a record would send the
// same message at every tick.
void commit_record(const std::function<bool()>& write, const QString& unrecorded = {});

} // namespace smsbot
