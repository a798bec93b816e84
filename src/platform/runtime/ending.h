#pragma once

namespace smsbot {

// Set once the operator has chosen to end the program while work is under way. That work stops at its next
// safe point rather than being cut off: a message in flight is recorded, and none goes out after it.
void set_ending(bool ending);
bool is_ending();

} // namespace smsbot
