#include "platform/os/ini_file.h"

#include <QFile>
#include <QSettings>
#include <QStringDecoder>

#include <algorithm>

namespace smsbot {
namespace {

QString as_spelled_in(const QSettings& settings, const QString& key)
{
    for (const QString& stored : settings.allKeys()) {
        if (stored.compare(key, Qt::CaseInsensitive) == 0)
            return stored;
    }
    return key;
}

bool is_ini_line(const QString& raw)
{
    const QString line = raw.trimmed();
    if (line.startsWith(u'['))
        return line.contains(u']');
    return line.isEmpty() || line.startsWith(u';') || line.indexOf(u'=') > 0;
}

} // namespace

nullable_text ini_file::read(const QString& key) const
{
    const QSettings settings(path_, QSettings::IniFormat);
    const QVariant value = settings.value(as_spelled_in(settings, key));
    if (!value.isValid())
        return std::nullopt;
    // QSettings takes a hand-written "server,1433" for a list.
    return value.toStringList().join(u',');
}

bool ini_file::change(const QString& key, const nullable_text& value) const
{
    if (is_damaged())
        return false;

    QSettings settings(path_, QSettings::IniFormat);
    if (value)
        settings.setValue(as_spelled_in(settings, key), *value);
    else
        settings.remove(as_spelled_in(settings, key));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// QSettings drops what it cannot parse when it writes, and reports a format error only to the first reader in
// a process, so its status cannot be relied on for this.
bool ini_file::is_damaged() const
{
    QFile file(path_);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        return true;

    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString content = utf8.decode(file.readAll());
    return utf8.hasError() || content.contains(QChar(0)) ||
           !std::ranges::all_of(content.split(u'\n'), is_ini_line);
}

} // namespace smsbot
