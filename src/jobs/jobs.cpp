#include "jobs/jobs.h"

#include "app/services/edition.h"
#include "app/services/gnv_function.h"
#include "app/services/plain_settings.h"
#include "jobs/attempt.h"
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
    write_earlier_outcomes();
    const tick_settings settings;
    if (queue_is_on())
        wf_send_queue(context);
    if (on_restaurant_database()) {
        wf_auto_vip(context);
        wf_auto_acc_num(context);
        wf_auto_card_type(context);
        wf_auto_daysum(context);
        wf_auto_card_little(context);
    }
    if (bookings.tables)
        wf_auto_book_pt(context);
    if (bookings.banquets)
        wf_auto_book_yh(context);
    wf_auto_card_save(context);
    wf_auto_vip_new(context);
    wf_auto_savecard_pay(context);
    for (const char* kind_code : {"3", "6", "F"})
        wf_auto_vip_giv(context, kind_code);
    wf_auto_consumer(context);
    wf_auto_ht_dm(context);
    wf_auto_ht_xorder(context);
}

} // namespace smsbot
