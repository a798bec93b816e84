#include "platform/os/host.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkInterface>

namespace smsbot::host {

QString program_path()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
}

bool is_development_run()
{
    return qEnvironmentVariable("SMSBOT_DEV") == "1";
}

std::optional<connection> network_connection()
{
    for (const QNetworkInterface& each : QNetworkInterface::allInterfaces()) {
        if (each.flags().testFlags(QNetworkInterface::IsUp | QNetworkInterface::IsRunning) &&
            !each.flags().testFlag(QNetworkInterface::IsLoopBack) && !each.addressEntries().isEmpty())
            return connection{each.humanReadableName(), static_cast<qint32>(each.flags().toInt())};
    }
    return std::nullopt;
}

} // namespace smsbot::host
