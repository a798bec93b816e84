#include "platform/os/ini_file.h"

#include <QFile>
#include <QSaveFile>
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

// A file as its lines, each with its own line break, so that what is not changed is written back as it was.
class written_lines {
public:
    explicit written_lines(const QByteArray& content)
    {
        for (qsizetype start = 0; start < content.size();) {
            const qsizetype end = content.indexOf('\n', start);
            const qsizetype next = end < 0 ? content.size() : end + 1;
            lines_.push_back(content.mid(start, next - start));
            start = next;
        }
        if (!lines_.empty() && lines_.front().startsWith("\xEF\xBB\xBF"))
            bom_ = true;
        if (!lines_.empty() && lines_.front().endsWith("\r\n"))
            line_break_ = "\r\n";
    }

    QByteArray content() const { return lines_.join(); }

    // The line that holds the key, the last one when there are several, as QSettings takes it.
    std::optional<qsizetype> line_of(const QString& key) const
    {
        const auto [section, name] = split(key);
        std::optional<qsizetype> found;
        QString current;
        for (qsizetype i = 0; i < lines_.size(); ++i) {
            const QString line = text_of(i);
            if (line.startsWith(u'['))
                current = line.mid(1, line.indexOf(u']') - 1).trimmed();
            else if (const qsizetype equals = line.indexOf(u'=');
                     equals > 0 && !line.startsWith(u';') &&
                     current.compare(section, Qt::CaseInsensitive) == 0 &&
                     line.left(equals).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                found = i;
        }
        return found;
    }

    QString value_at(qsizetype line) const
    {
        const QString text = text_of(line);
        QString value = text.mid(text.indexOf(u'=') + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }

    void replace_value(qsizetype line, const QString& value)
    {
        QByteArray& bytes = lines_[line];
        const bool ended = bytes.endsWith('\n');
        qsizetype start = bytes.indexOf('=') + 1;
        while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t'))
            ++start;
        bytes.truncate(start);
        bytes += value.toUtf8();
        if (ended)
            bytes += line_break_;
    }

    void erase(qsizetype line) { lines_.remove(line); }

    // After the section's last key, or in a new section at the end.
    void add(const QString& key, const QString& value)
    {
        const auto [section, name] = split(key);
        const QByteArray line = (name + u'=' + value).toUtf8() + line_break_;
        std::optional<qsizetype> last_of_section;
        QString current;
        for (qsizetype i = 0; i < lines_.size(); ++i) {
            const QString text = text_of(i);
            if (text.startsWith(u'['))
                current = text.mid(1, text.indexOf(u']') - 1).trimmed();
            if (current.compare(section, Qt::CaseInsensitive) == 0 && !text.isEmpty())
                last_of_section = i;
        }
        if (!lines_.empty() && !lines_.back().endsWith('\n'))
            lines_.back() += line_break_;
        if (last_of_section) {
            lines_.insert(*last_of_section + 1, line);
            return;
        }
        if (!lines_.empty() && !text_of(lines_.size() - 1).isEmpty())
            lines_.push_back(line_break_);
        lines_.push_back("[" + section.toUtf8() + "]" + line_break_);
        lines_.push_back(line);
    }

private:
    static std::pair<QString, QString> split(const QString& key)
    {
        const qsizetype slash = key.indexOf(u'/');
        return {key.left(std::max<qsizetype>(slash, 0)), key.mid(slash + 1)};
    }

    QString text_of(qsizetype line) const
    {
        QByteArray bytes = lines_[line];
        if (line == 0 && bom_)
            bytes.remove(0, 3);
        return QString::fromUtf8(bytes).trimmed();
    }

    QList<QByteArray> lines_;
    bool bom_ = false;
    QByteArray line_break_ = "\n";
};

} // namespace

nullable_text ini_file::read(const QString& key) const
{
    if (spelling_ == form::as_written) {
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const written_lines lines(file.readAll());
        const std::optional<qsizetype> line = lines.line_of(key);
        return line ? nullable_text(lines.value_at(*line)) : std::nullopt;
    }

    const QSettings settings(path_, QSettings::IniFormat);
    const QVariant value = settings.value(as_spelled_in(settings, key));
    if (!value.isValid())
        return std::nullopt;
    // QSettings takes a hand-written "server,1433" for a list.
    return value.toStringList().join(u',');
}

bool ini_file::change(const QString& key, const nullable_text& value) const
{
    // A folder that the operator may not write to need not be written when nothing changes.
    if (read(key) == value)
        return true;
    if (is_damaged())
        return false;
    if (spelling_ == form::as_written)
        return change_as_written(key, value);

    QSettings settings(path_, QSettings::IniFormat);
    if (value)
        settings.setValue(as_spelled_in(settings, key), *value);
    else
        settings.remove(as_spelled_in(settings, key));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool ini_file::change_as_written(const QString& key, const nullable_text& value) const
{
    // A value cannot be read back from more than one line.
    if (value && (value->contains(u'\n') || value->contains(u'\r')))
        return false;

    QFile original(path_);
    if (original.exists() && !original.open(QIODevice::ReadOnly))
        return false;
    written_lines lines(original.readAll());
    original.close();

    const std::optional<qsizetype> line = lines.line_of(key);
    if (!value)
        lines.erase(*line);
    else if (line)
        lines.replace_value(*line, *value);
    else
        lines.add(key, *value);

    QSaveFile file(path_);
    // An operator may be allowed to change the file but not to add one beside it.
    file.setDirectWriteFallback(true);
    return file.open(QIODevice::WriteOnly) && file.write(lines.content()) >= 0 && file.commit();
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
