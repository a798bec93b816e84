#include "platform/os/host.h"

#include <windows.h>

#include <lmcons.h>

namespace smsbot::host {

QString user_name()
{
    wchar_t name[UNLEN + 1];
    DWORD size = UNLEN + 1;
    return GetUserNameW(name, &size) ? QString::fromWCharArray(name) : QString();
}

bool set_clock(const QDateTime& time)
{
    const SYSTEMTIME local{.wYear = static_cast<WORD>(time.date().year()),
                           .wMonth = static_cast<WORD>(time.date().month()),
                           .wDay = static_cast<WORD>(time.date().day()),
                           .wHour = static_cast<WORD>(time.time().hour()),
                           .wMinute = static_cast<WORD>(time.time().minute()),
                           .wSecond = static_cast<WORD>(time.time().second())};
    return SetLocalTime(&local) != 0;
}

} // namespace smsbot::host
