#include "app/services/plain_settings.h"

#include "app/services/gnv_function.h"

namespace smsbot {

template <typename Value>
QString plain_setting<Value>::stored() const
{
    return or_empty(gnv_function->of_get_mess_parm(key_));
}

template <typename Value>
bool plain_setting<Value>::write(const QString& text) const
{
    return gnv_function->of_set_mess_parm(key_, text);
}

template <typename Value>
bool plain_setting<Value>::store(const QString& text) const
{
    return gnv_function->of_store_mess_parm(key_, text);
}

// A switch is stored as a kind's value is: exactly "1" before any further fields is on.
template <>
std::optional<bool> plain_setting<bool>::parsed(const QString& text)
{
    const QString on = text.section(u'/', 0, 0);
    if (is_blank(on))
        return std::nullopt;
    return on == "1";
}

template <>
bool plain_setting<bool>::write(bool value) const
{
    return write(QString(value ? "1" : "0"));
}

// Whole and at least 1; a fraction counts whole units only.
template <>
std::optional<qint64> plain_setting<qint64>::parsed(const QString& text)
{
    const qint64 value = to_whole_number(text.trimmed());
    return value >= 1 ? std::optional(value) : std::nullopt;
}

template <>
bool plain_setting<qint64>::write(qint64 value) const
{
    return write(QString::number(value));
}

template <>
std::optional<decimal> plain_setting<decimal>::parsed(const QString& text)
{
    return decimal::parse(text.trimmed());
}

template <>
bool plain_setting<decimal>::write(decimal value) const
{
    return write(value.to_text());
}

template class plain_setting<bool>;
template class plain_setting<qint64>;
template class plain_setting<decimal>;

} // namespace smsbot
