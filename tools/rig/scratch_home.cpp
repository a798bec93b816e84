#include "rig/scratch_home.h"

#include "platform/os/registry.h"

#include <QDir>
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
    constexpr auto own_key = R"(HKEY_LOCAL_MACHINE\Software\torv\smspilot)";
    struct value {
        QString key, name, text;
    };
    for (const auto& [key, name, text] :
         {value{own_key, "AppVerName", edition}, value{own_key, "AppDir", QDir::toNativeSeparators(path())},
          value{own_key, "RegKey", connection_key}, value{connection_key, "DBMS", "SQLite"},
          value{connection_key, "Database", database_path()}}) {
        if (!registry::set(key, name, text))
            throw std::runtime_error(("cannot write " + key + u'\\' + name).toStdString());
    }
}

} // namespace smsbot::rig
