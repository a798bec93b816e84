#pragma once

// What the history's manual send needs of the low-balance job, which tries a failed reminder again at every
// tick and so leaves one failure row for each try.

#include "jobs/job_context.h"

#include <optional>

namespace smsbot {

// Counts a reminder that the operator sent by hand as the job's own, for the threshold now stored.
bool mark_card_little_reminded(const job_context& context, const QString& cust_no);

// Whether the member has had the reminder for the threshold now stored; null when the database cannot tell.
std::optional<bool> card_little_reminded(const QString& cust_no);

} // namespace smsbot
