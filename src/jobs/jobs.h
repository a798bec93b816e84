#pragma once

// One routine for each kind of notification. Each reads its own settings, reads everything that is due, and
// only then sends, so that the database is never held while a gateway is waited for.
//
// A query that fails finds nothing. A runtime error ends the job; what was sent before it stays recorded.

#include "jobs/job_context.h"

namespace smsbot {

struct notification_kind;

// Each sends whatever is due of its kind; which editions run it is the kind's to say.
void wf_send_queue(const job_context& context);                                  // queue.cpp
void wf_auto_vip(const job_context& context);                                    // birthday.cpp
void wf_auto_acc_num(const job_context& context);                                // points_threshold.cpp
void wf_auto_card_type(const job_context& context);                              // level_upgrade.cpp
void wf_auto_daysum(const job_context& context);                                 // daily_report.cpp
void wf_auto_card_little(const job_context& context);                            // low_balance.cpp
void wf_auto_card_save(const job_context& context);                              // top_up.cpp
void wf_auto_vip_new(const job_context& context);                                // welcome.cpp
void wf_auto_savecard_pay(const job_context& context);                           // card_payment.cpp
void wf_auto_vip_giv(const job_context& context, const notification_kind& kind); // points_used.cpp
void wf_auto_consumer(const job_context& context);                               // receipt.cpp
void wf_auto_ht_dm(const job_context& context);                                  // room_booking.cpp
void wf_auto_ht_xorder(const job_context& context);                              // agreement_charge.cpp
void wf_auto_book_pt(const job_context& context);                                // table_booking.cpp
void wf_auto_book_yh(const job_context& context);

// The two booking jobs have no stored switch; they follow their boxes on the screen.
struct booking_switches {
    bool tables = false;
    bool banquets = false;
};

// The work of one tick: first the outcomes that could not be written before, then every job whose kind is
// sent on this edition, in the fixed order. Throws records_refused, having sent nothing more, while the
// database takes no records.
void run_jobs(const job_context& context, booking_switches bookings);

} // namespace smsbot
