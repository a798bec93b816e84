#pragma once

#include "jobs/delivery.h"

namespace smsbot {

// Sends a member the kind's template, filled in for the member, and marks the member as greeted for `period`.
// A member whom the send mode holds back, or whose text would say nothing, is passed over and stays due.
// These kinds have no words of their own.
void greet_member(const job_context& context, const kind_setting& setting, const recipient& member,
                  const QString& memo, const QString& period);

} // namespace smsbot
