#pragma once

#include "jobs/history_source.h"

namespace smsbot {

// The job tries a failed reminder again at every tick, and so leaves one failure row for each try: a row sent
// by hand counts as the job's reminder, and is refused once the member has had it.
const history_source& low_balance_history();

} // namespace smsbot
