#include "platform/os/autostart.h"

#include "platform/os/host.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace smsbot::autostart {
namespace {

// One argument of an Exec line: quoted for the command line, then escaped once more as a desktop-file value.
QString exec_argument(QString text)
{
    static const QRegularExpression special_in_quotes(R"((["`$\\]))");
    text.replace(special_in_quotes, R"(\\1)");
    text.replace("\\", "\\\\").replace("\n", "\\n").replace("%", "%%");
    return u'"' + text + u'"';
}

QString command(const QString& program_path)
{
    if (qEnvironmentVariableIsEmpty("SMSBOT_HOME"))
        return exec_argument(program_path);
    return "env " + exec_argument("SMSBOT_HOME=" + host::home_folder()) + u' ' + exec_argument(program_path);
}

} // namespace

QString refusal(const QString&)
{
    return {};
}

bool is_same_path(const QString& a, const QString& b)
{
    return a == b;
}

bool set_desktop_entry(const QString& program_path, bool enabled)
{
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart");
    const QString path = folder.filePath("smsbot.desktop");
    if (!enabled)
        return !QFile::exists(path) || QFile::remove(path);

    const QString entry =
        "[Desktop Entry]\nType=Application\nName=smsbot\nExec=" + command(program_path) + u'\n';
    QSaveFile file(path);
    return folder.mkpath(".") && file.open(QIODevice::WriteOnly) && file.write(entry.toUtf8()) > 0 &&
           file.commit();
}

} // namespace smsbot::autostart
