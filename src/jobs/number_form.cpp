#include "jobs/number_form.h"

#include "platform/text/decimal.h"

#include <QRegularExpression>

namespace smsbot {
namespace {

constexpr int last_hour = 23;
constexpr int last_minute = 59;

enum class reading { number, too_large, no_number };

// Only plain digits, with one point where decimals are allowed: no sign, no exponent and no full-width digit,
// which the jobs would read otherwise than the operator meant.
reading read(const QString& text, number_form form)
{
    static const QRegularExpression digits("^[0-9]+$");
    static const QRegularExpression number(R"(^([0-9]+\.?[0-9]*|\.[0-9]+)$)");
    if (!(form == number_form::decimal ? number : digits).match(text).hasMatch())
        return reading::no_number;
    return decimal::parse(text) ? reading::number : reading::too_large;
}

bool is_whole_up_to(const QString& text, number_form form, int last)
{
    return read(text, form) == reading::number && to_whole_number(text) <= last;
}

} // namespace

std::optional<QString> number_refusal(const QString& text, number_form form, const QString& purpose)
{
    const QString number = text.trimmed();
    switch (form) {
    case number_form::whole:
    case number_form::decimal:
        switch (read(number, form)) {
        case reading::number:
            return std::nullopt;
        case reading::too_large:
            return purpose + "太大！";
        case reading::no_number:
            return purpose + (form == number_form::whole ? "必须是整数！" : "必须是数字！");
        }
        return std::nullopt;
    case number_form::hour:
        if (is_whole_up_to(number, form, last_hour))
            return std::nullopt;
        return QString("%1必须是0到%2之间的整数！").arg(purpose).arg(last_hour);
    case number_form::minute:
        if (is_whole_up_to(number, form, last_minute))
            return std::nullopt;
        return QString("%1必须是0到%2之间的整数！").arg(purpose).arg(last_minute);
    }
    return std::nullopt;
}

} // namespace smsbot
