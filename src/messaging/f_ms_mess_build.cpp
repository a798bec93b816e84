#include "messaging/f_ms_mess_build.h"

#include "app/services/edition.h"
#include "app/services/tell_operator.h"
#include "messaging/f_ms_qeneatv4_mess_db_value.h"

#include <algorithm>
#include <map>

namespace smsbot {
namespace {

enum class looked_up { never, on_restaurant, on_restaurant_and_edition6 };
// What the operator sees outside the restaurant databases.
enum class elsewhere { silent, warns };

struct placeholder {
    QStringView name;
    looked_up value;
    elsewhere support = elsewhere::silent;
};

// A placeholder is also found at the start of a longer word, so each stands before any that it begins with.
// Look-ups and warnings come in this order too.
constexpr placeholder placeholders[]{
    {u"#cust_x", looked_up::never},
    {u"#roomtype", looked_up::never},
    {u"#gamount", looked_up::never},
    {u"#consume_this", looked_up::on_restaurant},
    {u"#point_this", looked_up::on_restaurant},
    {u"#point_now", looked_up::on_restaurant},
    {u"#save_this", looked_up::on_restaurant_and_edition6},
    {u"#vip_type", looked_up::never},
    {u"#vip_no", looked_up::never},
    {u"#giv_acc", looked_up::never},
    {u"#save_amt", looked_up::on_restaurant},
    {u"#sex", looked_up::never, elsewhere::warns},
    {u"#cust", looked_up::on_restaurant, elsewhere::warns},
    {u"#company", looked_up::on_restaurant, elsewhere::warns},
    {u"#sale", looked_up::on_restaurant, elsewhere::warns},
    {u"#profit", looked_up::on_restaurant, elsewhere::warns},
    {u"#bsale", looked_up::on_restaurant, elsewhere::warns},
    {u"#bprofit", looked_up::on_restaurant, elsewhere::warns},
    {u"#account", looked_up::on_restaurant, elsewhere::warns},
    {u"#consume", looked_up::on_restaurant, elsewhere::warns},
    {u"#bconsume", looked_up::on_restaurant, elsewhere::warns},
    {u"#point", looked_up::on_restaurant, elsewhere::warns},
    {u"#save", looked_up::on_restaurant, elsewhere::warns},
    {u"#ordertime", looked_up::on_restaurant, elsewhere::warns},
    {u"#ordertable", looked_up::never},
    {u"#cardnum", looked_up::on_restaurant, elsewhere::warns},
    {u"#gcardnum", looked_up::on_restaurant, elsewhere::warns},
    {u"#realnum", looked_up::on_restaurant, elsewhere::warns},
    {u"#free", looked_up::on_restaurant, elsewhere::warns},
    {u"#cut", looked_up::on_restaurant, elsewhere::warns},
    {u"#other", looked_up::on_restaurant, elsewhere::warns},
};

struct occurrence {
    qsizetype position;
    const placeholder* of;
};

std::vector<occurrence> occurrences_in(QStringView text)
{
    std::vector<occurrence> found;
    for (qsizetype at = text.indexOf(u'#'); at >= 0; at = text.indexOf(u'#', at + 1)) {
        const auto* match = std::ranges::find_if(
            placeholders, [&](const placeholder& known) { return text.sliced(at).startsWith(known.name); });
        if (match != std::end(placeholders))
            found.push_back({at, match});
    }
    return found;
}

bool has_value_here(const placeholder& wanted)
{
    if (wanted.value == looked_up::on_restaurant_and_edition6 &&
        (on_edition(edition::restaurant6_store) || on_edition(edition::restaurant6_head_office)))
        return true;
    return wanted.value != looked_up::never && on_restaurant_database();
}

} // namespace

nullable_text f_ms_mess_build(const nullable_text& message_template, const nullable_text& type_code,
                              const nullable_text& cust_no, const QString& other,
                              placeholder_rows already_read)
{
    if (!message_template)
        return std::nullopt;
    const std::vector<occurrence> occurrences = occurrences_in(*message_template);

    // Keyed by address, which is the order of the table.
    std::map<const placeholder*, nullable_text> values;
    for (const occurrence& each : occurrences)
        values[each.of] = QString();

    placeholder_rows read = std::move(already_read);
    for (auto& [wanted, value] : values) {
        const QString name = wanted->name.toString();
        if (has_value_here(*wanted))
            value = f_ms_qeneatv4_mess_db_value(name, type_code, cust_no, other, read);
        else if (wanted->support == elsewhere::warns && !on_restaurant_database())
            tell_operator("f_ms_mess_build" + name + " 未加代码");
        if (!value)
            return std::nullopt;
    }

    // From the end, so that the positions still to come stay true.
    QString text = *message_template;
    for (auto each = occurrences.rbegin(); each != occurrences.rend(); ++each)
        text.replace(each->position, each->of->name.size(), *values[each->of]);
    return text;
}

} // namespace smsbot
