#include "platform/os/registry.h"

#include <QSettings>

namespace smsbot::registry {
namespace {

// The point-of-sale system is a 32-bit program, so its keys are in the 32-bit view.
constexpr auto view = QSettings::Registry32Format;

bool stored(QSettings& settings)
{
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace

nullable_text get(const QString& key, const QString& name)
{
    const QVariant value = QSettings(key, view).value(name);
    return value.isValid() ? nullable_text(value.toString()) : std::nullopt;
}

bool set(const QString& key, const QString& name, const QString& value)
{
    QSettings settings(key, view);
    settings.setValue(name, value);
    return stored(settings);
}

bool remove(const QString& key, const QString& name)
{
    QSettings settings(key, view);
    if (!settings.contains(name))
        return true;
    settings.remove(name);
    return stored(settings) && !settings.contains(name);
}

} // namespace smsbot::registry
