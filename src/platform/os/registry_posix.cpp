#include "platform/os/registry.h"

#include "platform/os/host.h"
#include "platform/os/ini_file.h"

#include <QDir>
#include <QFile>

namespace smsbot::registry {
namespace {

QString file_path()
{
    return host::home_folder() + "/registry.ini";
}

QString ini_key(QString key, const QString& name)
{
    return key.replace(u'\\', u'/') + u'/' + name;
}

// The file holds the database password, so it is private before anything is written to it.
bool make_private_file()
{
    constexpr auto owner_only = QFile::ReadOwner | QFile::WriteOwner;
    QFile file(file_path());
    if (!QFileInfo(file).isFile())
        return QDir().mkpath(host::home_folder()) && file.open(QIODevice::NewOnly, owner_only);
    return file.setPermissions(file.permissions() & owner_only);
}

} // namespace

nullable_text get(const QString& key, const QString& name)
{
    return ini_file(file_path()).read(ini_key(key, name));
}

bool set(const QString& key, const QString& name, const QString& value)
{
    return make_private_file() && ini_file(file_path()).write(ini_key(key, name), value) &&
           get(key, name) == value;
}

bool remove(const QString& key, const QString& name)
{
    return !get(key, name) || ini_file(file_path()).remove(ini_key(key, name));
}

QString write_advice()
{
    return "请检查注册表（registry.ini）是否完好，以及是否有权写入";
}

QString place_of(const QString& key)
{
    return QDir::toNativeSeparators(file_path()) + " 的 [" + key + "] 节";
}

nullable_text keep_private()
{
    constexpr auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                            QFile::WriteOther | QFile::ExeOther;
    QFile file(file_path());
    if (!QFileInfo(file).isFile() || !(file.permissions() & others))
        return std::nullopt;
    const QString path = QDir::toNativeSeparators(file.fileName());
    if (!file.setPermissions(file.permissions() & ~others))
        return path + " 存有数据库密码，其他账户也能读取，但不能改为只有本账户能读写：" + file.errorString();
    return path + " 存有数据库密码，其他账户也能读取：已改为只有本账户能读写（0600）。";
}

} // namespace smsbot::registry
