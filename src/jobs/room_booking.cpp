#include "app/services/gnv_gvar.h"
#include "app/services/sqlca.h"
#include "jobs/delivery.h"
#include "jobs/jobs.h"
#include "jobs/notification_kinds.h"
#include "jobs/own_text.h"
#include "messaging/f_ms_mess_build.h"

namespace smsbot {
namespace {

struct room_booking {
    QString key;
    nullable_text book_no;

    static room_booking from(const sql_row& row)
    {
        return {row.text_or_empty("flow_no"), row.text("book_no")};
    }
};

struct contact {
    QString mobile;
    QString room_type;
    nullable_text detail;

    static contact from(const sql_row& row)
    {
        return {row.text_or_empty("mobile"), row.text_or_empty("room_type"), row.text("detail")};
    }
};

// A booking without a number has nobody to tell, and waits until it gets one.
std::optional<contact> contact_of(const room_booking& booking)
{
    if (!booking.book_no)
        return std::nullopt;
    const QString initial = booking.book_no->left(1).toUpper();
    const QString kind = initial == "G" || initial == "Y" ? initial : "O";
    return SQLCA.select_one("room_booking_contact", {{"book_no", *booking.book_no}, {"kind", kind}},
                            contact::from);
}

} // namespace

void wf_auto_ht_dm(const job_context& context)
{
    const auto setting = kind_setting::read(kinds().room_booking);
    if (!setting.enabled())
        return;

    for (const auto& booking :
         SQLCA.select_all("due_room_bookings", {{"branch_no", gnv_gvar->is_branch_no}}, room_booking::from)) {
        const auto guest = contact_of(booking);
        if (!guest)
            continue;
        const auto own = own_text(setting, type_code::room_booking, *booking.book_no);
        if (own && !setting.has_words(*own))
            continue;
        deliver({.source = setting.key(),
                 .cust_no = *booking.book_no,
                 .mobile = guest->mobile,
                 .text = hotel_text(context, own,
                                    "您本次预定的房型为:" + guest->room_type +
                                        ",谢谢您对本店的支持,欢迎您下次光临."),
                 .memo = "房间预定",
                 .detail = guest->detail},
                flag_row("flag_room_booking", booking.key));
    }
}

} // namespace smsbot
