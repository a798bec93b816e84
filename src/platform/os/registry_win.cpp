#include "platform/os/registry.h"

#include <QSettings>

namespace smsbot::registry {
namespace {

// The point-of-sale system is a 32-bit program, so its keys are in the 32-bit view.
constexpr auto view = QSettings::Registry32Format;

QString located(const QString& key)
{
    const QString root = qEnvironmentVariable(root_variable);
    return root.isEmpty() ? key : root + u'\\' + key;
}

} // namespace

nullable_text get(const QString& key, const QString& name)
{
    const QVariant value = QSettings(located(key), view).value(name);
    return value.isValid() ? nullable_text(value.toString()) : std::nullopt;
}

bool set(const QString& key, const QString& name, const QString& value)
{
    {
        QSettings settings(located(key), view);
        settings.setValue(name, value);
    }
    // Windows may accept a write that it then keeps elsewhere or not at all: what counts is what a reader
    // finds.
    return get(key, name) == value;
}

bool remove(const QString& key, const QString& name)
{
    QSettings settings(located(key), view);
    if (!settings.contains(name))
        return true;
    settings.remove(name);
    settings.sync();
    return !QSettings(located(key), view).contains(name);
}

// HKEY_LOCAL_MACHINE is written only with an administrator's rights, which the program does not ask for.
QString write_advice()
{
    return "没有写入注册表 HKEY_LOCAL_MACHINE 的权限。请右键单击 smsbot.exe，选择“以管理员身份运行”，"
           "在这次运行中再保存一次";
}

QString place_of(const QString& key)
{
    return "注册表（32 位视图）的 " + located(key);
}

// Windows guards HKEY_LOCAL_MACHINE itself.
nullable_text keep_private()
{
    return std::nullopt;
}

} // namespace smsbot::registry
