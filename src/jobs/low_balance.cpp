#include "jobs/low_balance.h"

#include "app/services/sqlca.h"
#include "jobs/jobs.h"
#include "jobs/notification_kinds.h"
#include "jobs/own_text.h"
#include "messaging/f_get_dec_restv5.h"
#include "messaging/f_ms_mess_build.h"
#include "platform/text/display_mask.h"

namespace smsbot {
namespace {

// As the operator stored it. A member is reminded once for each such text, so that a new one, even of the
// same amount, reminds every member below it once more.
QString threshold_text(const kind_setting& setting)
{
    return setting.field(low_balance_field::balance);
}

// Also written for a reminder that may have gone out; only a definite failure leaves the member due.
handled_mark reminded(const job_context& context, const kind_setting& setting, const QString& cust_no)
{
    const sql_arguments marker{{"kind", setting.key()},
                               {"cust_no", cust_no},
                               {"period", threshold_text(setting)},
                               {"stock_no", context.stock_no}};
    return {.statement = "insert_marker_once",
            .arguments = marker,
            .undo_statement = "delete_marker",
            .undo_arguments = marker,
            .retry_after_failure = true};
}

struct card {
    recipient holder;
    decimal balance;
};

// Balances are stored in a form that the database cannot compare, so every card not yet reminded is read.
std::vector<card> cards_below(const QString& threshold_text, decimal limit)
{
    std::vector<card> low;
    SQLCA.for_each_row("unreminded_cards", {{"period", threshold_text}}, [&](const sql_row& row) {
        if (const auto balance = f_get_dec_restv5(row.text("balance_text")); balance && *balance < limit)
            low.push_back({recipient::from(row), *balance});
    });
    return low;
}

nullable_text reminder_text(const kind_setting& setting, const card& low)
{
    return own_text(setting, type_code::member, low.holder.cust_no)
        .value_or("您目前的卡内余额为" + format_number(low.balance, u"###,##0.00") +
                  ",为了不影响您正常使用,请尽快充值,谢谢.");
}

class reminder_rows final : public history_source {
public:
    send_verdict verdict(const QString& cust_no) const override
    {
        bool had_it = false;
        const bool read = SQLCA.for_each_row(
            "card_little_reminders",
            {{"period", threshold_text(kind_setting::read(kinds().low_balance))}, {"cust_no", cust_no}},
            [&](const sql_row& row) { had_it = row.number_or_zero("reminders") > 0; });
        if (!read)
            return {send_verdict::state::unknown};
        if (!had_it)
            return {};
        return send_verdict::refused("该会员已收到余额提醒，未重复发送。");
    }

    std::optional<handled_mark> mark(const job_context& context, const QString& cust_no) const override
    {
        return reminded(context, kind_setting::read(kinds().low_balance), cust_no);
    }
};

} // namespace

const history_source& low_balance_history()
{
    static const reminder_rows rows;
    return rows;
}

void wf_auto_card_little(const job_context& context)
{
    const auto setting = kind_setting::read(kinds().low_balance);
    if (!setting.enabled())
        return;
    const auto limit = setting.number(low_balance_field::balance);
    if (!limit)
        return;

    for (const card& low : cards_below(threshold_text(setting), *limit)) {
        const nullable_text text = reminder_text(setting, low);
        if (context.holds(low.holder.status) || !setting.has_words(text))
            continue;
        deliver({.source = setting.key(),
                 .cust_no = low.holder.cust_no,
                 .mobile = low.holder.mobile,
                 .text = context.sign(text),
                 .memo = "储值卡余额提醒自动发送"},
                reminded(context, setting, low.holder.cust_no));
    }
}

} // namespace smsbot
