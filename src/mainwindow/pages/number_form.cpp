#include "mainwindow/pages/number_form.h"

#include "platform/text/decimal.h"

#include <QRegularExpression>

namespace smsbot {
namespace {

constexpr int last_hour = 23;
constexpr int last_minute = 59;

bool is_whole(const QString& text)
{
    static const QRegularExpression digits("^[0-9]+$");
    return digits.match(text).hasMatch() && decimal::parse(text).has_value();
}

bool is_decimal(const QString& text)
{
    static const QRegularExpression number(R"(^([0-9]+\.?[0-9]*|\.[0-9]+)$)");
    return number.match(text).hasMatch() && decimal::parse(text).has_value();
}

bool is_whole_up_to(const QString& text, int last)
{
    return is_whole(text) && to_whole_number(text) <= last;
}

} // namespace

std::optional<QString> number_refusal(const QString& text, number_form form, const QString& purpose)
{
    const QString number = text.trimmed();
    switch (form) {
    case number_form::whole:
        if (is_whole(number))
            return std::nullopt;
        return purpose + "必须是整数！";
    case number_form::decimal:
        if (is_decimal(number))
            return std::nullopt;
        return purpose + "必须是数字！";
    case number_form::hour:
        if (is_whole_up_to(number, last_hour))
            return std::nullopt;
        return QString("%1必须是0到%2之间的整数！").arg(purpose).arg(last_hour);
    case number_form::minute:
        if (is_whole_up_to(number, last_minute))
            return std::nullopt;
        return QString("%1必须是0到%2之间的整数！").arg(purpose).arg(last_minute);
    }
    return std::nullopt;
}

// Blanks pass, because a box that was saved empty comes back holding one.
QString number_pattern(number_form form)
{
    return form == number_form::decimal ? R"([0-9 ]*\.?[0-9 ]*)" : "[0-9 ]*";
}

} // namespace smsbot
