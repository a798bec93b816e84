#pragma once

#include <QString>

#include <optional>

namespace smsbot {

// A text that may be null, which is not the same as empty.
using nullable_text = std::optional<QString>;

// Removes spaces from both ends. Unlike QString::trimmed() it leaves tabs and line breaks.
QString trim_blanks(QStringView text);

// Null, empty or nothing but spaces.
bool is_blank(const nullable_text& text);

inline QString or_empty(const nullable_text& text)
{
    return text.value_or(QString());
}

} // namespace smsbot
