#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The computer and the installation that the program runs in.
namespace smsbot::host {

QString user_name();

// The full path of the running program's file, with the system's own separators.
QString program_path();

// The name of this computer that Windows shows and that logins and locks record: on Windows the computer name
// of %COMPUTERNAME% ("SHOP-PC"), elsewhere the host name.
QString computer_name();

// The folder of smsbot.ini and registry.ini: SMSBOT_HOME, or else on Windows the program's own folder, which
// every account of the PC reads, and elsewhere "smsbot" in the user's configuration folder.
QString home_folder();

// The ODBC driver for SQL Server that such a system has without installing one.
QString standard_odbc_driver();

// SMSBOT_DEV=1: dialogs show their class names and the main window does not hide at start.
bool is_development_run();

struct connection {
    QString name;
    // QNetworkInterface::InterfaceFlags.
    qint32 flags;
};

// The first network interface, loopback aside, that is up and has an address. Causes no traffic.
std::optional<connection> network_connection();

// Reached through set_current_time.
bool set_clock(const QDateTime& time);

} // namespace smsbot::host
