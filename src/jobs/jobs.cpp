#include "jobs/jobs.h"

#include "app/services/gnv_function.h"
#include "app/services/plain_settings.h"
#include "jobs/attempt.h"
#include "jobs/notification_kinds.h"
#include "messaging/gateway_settings.h"
#include "platform/text/text.h"

namespace smsbot {
namespace {

// A value that is not there yet is stored as the default, so that the table shows what the ticks do.
bool queue_is_on()
{
    if (is_blank(queue_setting.stored()) && !queue_setting.write(queue_setting.fallback()))
        return false;
    return queue_setting.read();
}

} // namespace

void run_jobs(const job_context& context, booking_switches bookings)
{
    sending_round round;
    const tick_settings settings;
    if (queue_is_on())
        wf_send_queue(context);

    const notification_kinds& of = kinds();
    const auto run = [&](const notification_kind& kind, auto job, const auto&... further) {
        if (kind.is_sent_here())
            job(context, further...);
    };
    run(of.birthday, wf_auto_vip);
    run(of.points_threshold, wf_auto_acc_num);
    run(of.upgrade, wf_auto_card_type);
    run(of.daily_report, wf_auto_daysum);
    run(of.low_balance, wf_auto_card_little);
    if (bookings.tables)
        run(of.table_booking, wf_auto_book_pt);
    if (bookings.banquets)
        run(of.banquet_booking, wf_auto_book_yh);
    run(of.top_up, wf_auto_card_save);
    run(of.welcome, wf_auto_vip_new);
    run(of.card_payment, wf_auto_savecard_pay);
    for (const notification_kind* use : {&of.points_for_gift, &of.points_to_balance, &of.points_as_cash})
        run(*use, wf_auto_vip_giv, *use);
    run(of.receipt, wf_auto_consumer);
    run(of.room_booking, wf_auto_ht_dm);
    run(of.agreement_charge, wf_auto_ht_xorder);
    round.end();
}

} // namespace smsbot
