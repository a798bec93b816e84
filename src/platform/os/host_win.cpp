#include "platform/os/host.h"

#include <QCoreApplication>
#include <QDir>

#include <windows.h>

#include <lmcons.h>

namespace smsbot::host {

QString computer_name()
{
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    return GetComputerNameW(name, &size) ? QString::fromWCharArray(name, int(size)) : QString();
}

QString home_folder()
{
    if (const QString chosen = qEnvironmentVariable("SMSBOT_HOME"); !chosen.isEmpty())
        return QDir(chosen).absolutePath();
    return QCoreApplication::applicationDirPath();
}

// Every Windows has this one; a newer driver for SQL Server is named in smsbot.ini.
QString standard_odbc_driver()
{
    return "SQL Server";
}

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
