#pragma once

#include "platform/text/text.h"

namespace smsbot {

// An INI file. Keys are "section/name" and match whatever their letter case.
class ini_file {
public:
    enum class form {
        // What QSettings writes and reads: a backslash escapes the next character. For files the program
        // keeps itself.
        escaped,
        // What a person writes in an editor: a value is the rest of its line without the blanks around it,
        // so "C:\tools\decoder.dll" stays a Windows path. Double quotes around the whole value are dropped.
        // A change rewrites its own line and leaves every other byte, comments included, as it was.
        as_written,
    };

    explicit ini_file(QString path, form spelling = form::escaped)
        : path_(std::move(path)), spelling_(spelling)
    {
    }

    const QString& path() const { return path_; }

    // Null when the file or the key is missing.
    nullable_text read(const QString& key) const;

    // False when the change could not be stored. A file that cannot be read as INI is left untouched, and
    // so is one that already holds the value.
    [[nodiscard]] bool write(const QString& key, const QString& value) const { return change(key, value); }
    [[nodiscard]] bool remove(const QString& key) const { return change(key, std::nullopt); }

private:
    bool change(const QString& key, const nullable_text& value) const;
    bool change_as_written(const QString& key, const nullable_text& value) const;
    bool is_damaged() const;

    QString path_;
    form spelling_;
};

} // namespace smsbot
