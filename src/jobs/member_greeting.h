#pragma once

#include "jobs/delivery.h"

namespace smsbot {

// Sends a member the kind's template, filled in for the member, and marks the member as greeted for `period`.
// A member whom the send mode holds back is passed over and stays due.
void greet_member(const job_context& context, const kind_setting& setting, int template_field,
                  const recipient& member, const QString& memo, const QString& period);

} // namespace smsbot
