#pragma once

#include "platform/database/transaction.h"
#include "platform/runtime/script_error.h"
#include "platform/text/text.h"

#include <functional>
#include <memory>
#include <optional>

namespace smsbot {

// What a message's record says while its request is out, and for good if the program dies meanwhile.
inline constexpr auto outcome_unknown = "发送结果未知，短信可能已送达。";

// How one attempt to send a message ended.
struct send_outcome {
    // The reason; null when the gateway accepted the message.
    nullable_text failure;
    // The request left but no answer came, so the message may have gone out. Nothing repeats it by itself.
    bool in_doubt = false;
    // Refused before any request was made: the message cannot go out as it stands.
    bool unsendable = false;

    bool sent() const { return !failure; }
};

// The database takes none of our writes (a lock held too long, a full disk, a refusing trigger). Nothing is
// sent until it does, and nothing is lost meanwhile: an outcome that could not be written is kept and
// written before anything else is sent.
class records_refused : public script_error {
public:
    using script_error::script_error;
};

// Thrown by attempt() instead of sending once the program is ending (see is_ending()).
struct sending_stopped {};

// The writes that keep one message's record. None of them commits, and each answers false when the database
// refuses it.
class message_record {
public:
    virtual ~message_record() = default;

    // Before the request leaves: the message is going out, its result unknown, so that nothing sends it again
    // by itself, whatever becomes of the program.
    virtual bool claim() = 0;

    // Puts the outcome in the claim's place, or records it alone for a message that was never claimed since
    // it cannot go out. Nothing for a request that never left: the claim is taken back, and the message is
    // due again.
    virtual bool settle(const std::optional<send_outcome>& outcome) = 0;
};

// Sends one message to a member's (or a booking's) number, with its record claimed before the request and
// settled after it, within a sending_round (outside one, it is a program error). A message that cannot be
// sent as it stands is recorded as unsendable, with no request.
//
// The outcome is kept, to be written in the commit of the next record, which is usually the next message's
// claim: a message costs one commit. Whatever ends the round writes the last one.
//
// Throws records_refused, having sent nothing, when the claim cannot be written; the outcomes kept stay kept.
// A transport_error goes on to the caller once the record is settled: the message is due again when the
// request never left, and in doubt otherwise.
send_outcome attempt(const QString& cust_no, const QString& mobile, const nullable_text& text,
                     const std::shared_ptr<message_record>& record);

// Writes the outcomes kept. Throws records_refused while the database does not take them.
void write_earlier_outcomes();

// Messages sent one after another, such as those of a tick. It begins by writing the outcomes that an
// earlier round could not, and end() writes the last outcome of its own; a round left by an exception does
// that as far as the database lets it, and keeps the rest for the next round.
class sending_round {
public:
    sending_round();
    ~sending_round();
    Q_DISABLE_COPY_MOVE(sending_round)

    // Throws records_refused when the last outcome cannot be written.
    void end();
};

// False once the database has refused one of our writes, until a tick has had none refused: one whose
// message is no longer due is not waited for.
bool database_takes_records();

// Writes the outcomes kept, runs `write`, and commits all of it together. If that or the writing failed,
// rolls back and throws records_refused, and the outcomes stay kept; an exception from `write` rolls back
// too.
void commit_record(const std::function<bool()>& write);

} // namespace smsbot
