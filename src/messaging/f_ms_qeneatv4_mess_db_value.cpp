#include "messaging/f_ms_qeneatv4_mess_db_value.h"

#include "app/services/edition.h"
#include "app/services/sqlca.h"
#include "messaging/f_get_dec_restv5.h"
#include "platform/database/sql_row.h"
#include "platform/database/sql_value.h"
#include "platform/os/clock.h"
#include "platform/text/decimal.h"
#include "platform/text/display_mask.h"

#include <algorithm>

namespace smsbot {
namespace {

// Whom or what a statement is asked about.
enum class subject { member, member_at_store, member_this_month, today, event };
enum class form { name, text, time, figure, balance };

struct source {
    QStringView placeholder;
    subject about;
    const char* statement;
    const char* column;
    form written_as;
    QStringView mask = {};
};

constexpr source sources[]{
    {u"#cust", subject::member, "member", "cust_name", form::name},
    {u"#point", subject::member, "member", "points", form::figure, u"0.00"},
    {u"#point_now", subject::member, "member", "points", form::figure, u"0.00"},
    {u"#save", subject::member, "member", "balance_text", form::balance, u"0.00"},
    {u"#consume", subject::member, "member_sales", "amount", form::figure, u"0.00"},
    {u"#bconsume", subject::member_this_month, "member_sales_of_period", "amount", form::figure, u"0.00"},
    {u"#ordertime", subject::member_at_store, "member_bookings", "arrive_time", form::time},
    {u"#ordertable", subject::member_at_store, "member_bookings", "table_name", form::text},
    {u"#cardnum", subject::today, "top_ups_of_period", "amount", form::figure, u"0.00"},
    {u"#gcardnum", subject::today, "card_payments_of_period", "amount", form::figure, u"0.00"},
    {u"#realnum", subject::today, "sales_of_period", "amount", form::figure, u"##.00"},
    {u"#free", subject::today, "sales_of_period", "free_amt", form::figure, u"0.00"},
    {u"#cut", subject::today, "sales_of_period", "cut_amt", form::figure, u"0.00"},
    {u"#other", subject::today, "sales_of_period", "other_amt", form::figure, u"0.00"},
    {u"#point_this", subject::event, "sale", "points", form::figure, u"##,##0"},
    {u"#consume_this", subject::event, "sale", "amount", form::figure, u"##,##0.00"},
    {u"#save_this", subject::event, "card_payment_of_sale", "amount", form::figure, u"##,##0.00"},
    {u"#save_amt", subject::event, "top_up", "amount", form::figure, u"##,##0.00"},
};

enum class database { store, head_office, other };

// On the other editions a caller may name the database in the extra value.
database database_meant(const QString& other)
{
    if (on_restaurant_database())
        return on_edition(edition::store) ? database::store : database::head_office;
    if (other == "F")
        return database::store;
    return other == "Z" ? database::head_office : database::other;
}

// Nothing when this database cannot be asked about the subject.
std::optional<sql_arguments> arguments_for(subject about, const nullable_text& cust_no, const QString& other)
{
    const database kind = database_meant(other);
    if (about == subject::event)
        return sql_arguments{{"event", to_whole_number(other)}};
    if (about == subject::today) {
        const QDate today = current_time().date();
        return sql_arguments{{"start", today.startOfDay()},
                             {"end", today.addDays(1).startOfDay()},
                             {"every_branch", kind == database::head_office ? "1" : "0"}};
    }

    if (kind == database::other || (about == subject::member_at_store && kind != database::store))
        return std::nullopt;
    sql_arguments arguments{{"cust_no", cust_no}};
    if (about == subject::member_this_month) {
        const QDate today = current_time().date();
        const QDate first(today.year(), today.month(), 1);
        arguments.push_back({"start", first.startOfDay()});
        arguments.push_back({"end", first.addMonths(1).startOfDay()});
    }
    return arguments;
}

nullable_text masked(std::optional<decimal> figure, QStringView mask)
{
    return figure ? nullable_text(format_number(*figure, mask)) : std::nullopt;
}

nullable_text value_in(const sql_row& row, const source& from)
{
    switch (from.written_as) {
    case form::name:
        return row.text_or_empty(from.column);
    case form::text:
        return row.text(from.column);
    case form::time: {
        const QDateTime time = row.date_time(from.column);
        return time.isValid() ? nullable_text(format_date_time(time)) : std::nullopt;
    }
    case form::figure:
        return masked(row.number(from.column), from.mask);
    case form::balance:
        return masked(f_get_dec_restv5(row.text(from.column)), from.mask);
    }
    return std::nullopt;
}

} // namespace

nullable_text f_ms_qeneatv4_mess_db_value(const QString& placeholder, const nullable_text& type_code,
                                          const nullable_text& cust_no, const QString& other,
                                          placeholder_rows& read)
{
    const auto* from =
        std::ranges::find_if(sources, [&](const source& s) { return placeholder == s.placeholder; });
    if (from == std::end(sources) || (type_code != "01" && type_code != "02" && type_code != "04"))
        return QString();

    if (const auto arguments = arguments_for(from->about, cust_no, other)) {
        auto known = read.find(from->statement);
        if (known == read.end())
            known = read.emplace(from->statement, SQLCA.select_one(from->statement, *arguments,
                                                                   [](const sql_row& row) { return row; }))
                        .first;
        if (known->second)
            return value_in(*known->second, *from);
    }
    return from->mask.isEmpty() ? QString() : format_number(0, from->mask);
}

nullable_text f_ms_qeneatv4_mess_db_value(const QString& placeholder, const nullable_text& type_code,
                                          const nullable_text& cust_no, const QString& other)
{
    placeholder_rows read;
    return f_ms_qeneatv4_mess_db_value(placeholder, type_code, cust_no, other, read);
}

} // namespace smsbot
