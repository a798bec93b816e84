#include "platform/ui/notification_area.h"

#include <QSystemTrayIcon>

#include <windows.h>

namespace smsbot {

// Qt for Windows takes a notification area for granted on screen. The taskbar that holds it is a window of
// Explorer's, and a shop PC with another shell (a kiosk, a till's own) has none.
bool notification_area_shown()
{
    return QSystemTrayIcon::isSystemTrayAvailable() && FindWindowW(L"Shell_TrayWnd", nullptr) != nullptr;
}

} // namespace smsbot
