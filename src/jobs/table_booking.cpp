#include "app/services/sqlca.h"
#include "jobs/delivery.h"
#include "jobs/jobs.h"
#include "jobs/notification_kinds.h"
#include "platform/os/clock.h"
#include "platform/text/display_mask.h"

namespace smsbot {
namespace {

struct kind_of_booking {
    const notification_kind& kind;
    const char* greeting;
    const char* closing;
};

struct booking {
    QString book_no;
    QString mobile;
    QString guest;
    QString table;
    QString arrival;

    static booking from(const sql_row& row)
    {
        return {.book_no = row.text_or_empty("book_no"),
                .mobile = row.text_or_empty("mobile"),
                .guest = row.text_or_empty("guest_name"),
                .table = row.text_or_empty("table_name"),
                .arrival = format_date_time(row.date_time("arrive_time"))};
    }
};

void confirm_bookings(const job_context& context, const kind_of_booking& kind)
{
    const QString& key = kind.kind.key;
    const sql_arguments coming{{"kind", kind.kind.event_code}, {"source", key}, {"now", current_time()}};
    for (const auto& each : SQLCA.select_all("due_bookings", coming, booking::from)) {
        // The history row would do as the mark, but the operator may clear the history.
        deliver({.source = key,
                 .cust_no = each.book_no,
                 .mobile = each.mobile,
                 .text = context.sign(each.guest + kind.greeting + each.table + ",请在" + each.arrival +
                                      kind.closing),
                 .detail = each.arrival},
                marker_row(context, key, each.book_no, ""));
    }
}

} // namespace

void wf_auto_book_pt(const job_context& context)
{
    confirm_bookings(context, {kinds().table_booking, "您好,您已成功预定桌", "之前到达"});
}

void wf_auto_book_yh(const job_context& context)
{
    confirm_bookings(context, {kinds().banquet_booking, "您好,您已成功预定宴会,桌", "之前到达宴会"});
}

} // namespace smsbot
