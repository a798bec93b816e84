#include "rig/scratch_home.h"

#include <QFile>

#include <stdexcept>

namespace smsbot::rig {

scratch_home::scratch_home()
{
    if (!folder_.isValid())
        throw std::runtime_error(folder_.errorString().toStdString());
    qputenv("SMSBOT_HOME", path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", path("config").toLocal8Bit());
    // Where there is no desktop, Qt would make one under /tmp and say so.
    if (!QFile::exists(qEnvironmentVariable("XDG_RUNTIME_DIR")))
        qputenv("XDG_RUNTIME_DIR", path().toLocal8Bit());
    qunsetenv("SMSBOT_DEV");
}

void scratch_home::write(const QString& name, const QByteArray& content) const
{
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error(file.errorString().toStdString());
}

QByteArray scratch_home::read(const QString& name) const
{
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void scratch_home::install(const QString& edition) const
{
    const QString registry = R"([HKEY_LOCAL_MACHINE\Software\torv\smspilot]
AppVerName=%1
AppDir=%2
RegKey=HKEY_LOCAL_MACHINE\\Software\\torv\\torveat6\\sqlca

[HKEY_LOCAL_MACHINE\Software\torv\torveat6\sqlca]
DBMS=SQLite
Database=%3
)";
    write("registry.ini", registry.arg(edition, path(), database_path()).toUtf8());
}

} // namespace smsbot::rig
