#pragma once

#include <QString>

#include <optional>

namespace smsbot {

// What a number box of a setting holds, as the job that reads the setting understands it.
enum class number_form {
    whole,
    // Points and amounts, with their decimals.
    decimal,
    hour,
    minute,
};

// Why `text` cannot be saved in the box for `purpose`, or nothing when it can. Blanks around the number pass.
std::optional<QString> number_refusal(const QString& text, number_form form, const QString& purpose);

} // namespace smsbot
