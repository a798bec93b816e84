#pragma once

#include "platform/text/decimal.h"
#include "platform/text/text.h"

#include <optional>

namespace smsbot {

// A setting of the notifier that holds one plain value, as a row of t_ms_parm: its key, the type of its
// value, and what a value that is missing, blank or of another type stands for.
template <typename Value>
class plain_setting {
public:
    constexpr plain_setting(const char* key, Value fallback) : key_(key), fallback_(fallback) {}

    const char* key() const { return key_; }
    Value fallback() const { return fallback_; }

    // As it is stored, blank when missing: a page shows a value that is no number as it is.
    QString stored() const;
    Value read() const { return parsed(stored()).value_or(fallback_); }
    // Null when the text is blank or no value of the type.
    static std::optional<Value> parsed(const QString& text);

    [[nodiscard]] bool write(const QString& text) const;
    // The same inside the caller's write_scope, which commits it with the other values of a save.
    [[nodiscard]] bool store(const QString& text) const;
    [[nodiscard]] bool write(Value value) const;

private:
    const char* key_;
    Value fallback_;
};

template <>
std::optional<bool> plain_setting<bool>::parsed(const QString& text);
template <>
std::optional<qint64> plain_setting<qint64>::parsed(const QString& text);
template <>
std::optional<decimal> plain_setting<decimal>::parsed(const QString& text);
template <>
bool plain_setting<bool>::write(bool value) const;
template <>
bool plain_setting<qint64>::write(qint64 value) const;
template <>
bool plain_setting<decimal>::write(decimal value) const;

extern template class plain_setting<bool>;
extern template class plain_setting<qint64>;
extern template class plain_setting<decimal>;

// Minutes between two ticks. None, or none that is a number, leaves automatic sending stopped.
inline constexpr plain_setting<decimal> sending_interval_setting{"auto_time", decimal()};

// Whether an event older than recent_hours_setting is no longer worth a message.
inline constexpr plain_setting<bool> recent_hours_only_setting{"auto_hour_open", false};

// A whole number of hours, at least 1.
inline constexpr plain_setting<qint64> recent_hours_setting{"auto_hour", 3};

// Whether the rows that other systems put in t_ms_send are sent. On until it is switched off.
inline constexpr plain_setting<bool> queue_setting{"message_module", true};

// Whether ticking a kind fills in its recommended template.
inline constexpr plain_setting<bool> recommended_templates_setting{"recommend", false};

} // namespace smsbot
