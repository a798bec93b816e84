#pragma once

namespace smsbot {

// The automatic sending, a manual send and the operator's own actions share one connection and one gateway.
// While one of them waits for the database or the gateway the window goes on answering, and an action that
// reaches either would run in the middle of that work. Such an action asks this first: it answers false,
// after telling the operator, while something waits.
bool may_act_now();

} // namespace smsbot
