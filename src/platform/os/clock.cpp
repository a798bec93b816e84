#include "platform/os/clock.h"

#include "platform/os/host.h"

namespace smsbot {

seam<QDateTime()> current_time([] { return QDateTime::currentDateTime(); });

seam<bool(const QDateTime&)> set_current_time(host::set_clock);

} // namespace smsbot
