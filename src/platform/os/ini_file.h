#pragma once

#include "platform/text/text.h"

namespace smsbot {

// A file in QSettings' INI form. Keys are "section/name" and match whatever their letter case.
class ini_file {
public:
    explicit ini_file(QString path) : path_(std::move(path)) {}

    // Null when the file or the key is missing.
    nullable_text read(const QString& key) const;

    // False when the change could not be stored. A file that cannot be read as INI is left untouched.
    [[nodiscard]] bool write(const QString& key, const QString& value) const { return change(key, value); }
    [[nodiscard]] bool remove(const QString& key) const { return change(key, std::nullopt); }

private:
    bool change(const QString& key, const nullable_text& value) const;
    bool is_damaged() const;

    QString path_;
};

} // namespace smsbot
