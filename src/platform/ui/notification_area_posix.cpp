#include "platform/ui/notification_area.h"

#include <QSystemTrayIcon>

namespace smsbot {

bool notification_area_shown()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace smsbot
