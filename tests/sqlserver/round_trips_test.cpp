#include "sqlserver/sql_server_shop.h"

namespace smsbot {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

using round_trips = test::sql_server_shop;
using received = tds::received_request;

QStringList requests_naming(const std::vector<received>& requests, const QString& word)
{
    QStringList found;
    for (const received& request : requests) {
        if (request.text.contains(word))
            found << request.procedure;
    }
    return found;
}

QStringList transaction_requests(const std::vector<received>& requests)
{
    QStringList found;
    for (const received& request : requests) {
        if (request.kind == received::transaction_manager)
            found << request.procedure;
    }
    return found;
}

// At 50 ms to a head office's server, every request of an idle tick holds the program that long again.
TEST_F(round_trips, a_tick_reads_its_settings_once_and_a_message_costs_its_writes_and_one_commit)
{
    for (const char* key : {"vip", "acc_num", "card_type", "card_save", "vip_new", "savecard_pay", "vip_giv3",
                            "vip_giv6", "vip_givf", "card_little", "consumer_auto", "book_pt", "book_yh"})
        till.set_mess_parm(key, "1/ / / ");
    till.set_mess_parm("daysum", "1/23/59/139");
    // The member's fields come with the due rows.
    till.set_mess_parm("vip_new", "1/您好#cust，积分#point，余额#save");
    tick();
    server.forget_received();
    tick();
    const std::vector<received> idle = server.received();
    EXPECT_THAT(requests_naming(idle, "t_ms_parm"), SizeIs(1));
    EXPECT_THAT(transaction_requests(idle), testing::IsEmpty());

    for (int member = 1; member <= 3; ++member)
        add_member(member, "sms_flag = '0'");
    server.forget_received();
    // A welcome for each: the kinds that need a number of their own have none here.
    const auto messages = static_cast<qsizetype>(tick().size());
    ASSERT_EQ(messages, 3);
    const std::vector<received> busy = server.received();
    EXPECT_THAT(requests_naming(busy, "t_ms_parm"), SizeIs(1));
    EXPECT_THAT(requests_naming(busy, "link_net_ref"), SizeIs(1));
    // Each claim is committed together with the outcome of the message before it; the last outcome alone.
    EXPECT_EQ(transaction_requests(busy), QStringList(messages + 1, "commit"));
    // The claimed history row with its key, the mark, the outcome before it and the commit; at the end the
    // last outcome and its commit.
    EXPECT_EQ(busy.size(), idle.size() + 1 + 4 * messages + 1);
}

// A switch that the tick stores for the first time is read back as stored, and the next tick reads anew.
TEST_F(round_trips, what_a_tick_stores_it_reads_back_and_the_next_tick_sees_the_till_s_changes)
{
    till.run("DELETE FROM t_ms_parm WHERE parm_id = 'message_module'");
    const auto enqueue = [&](const QString& text, const QString& mobile) {
        till.run("INSERT INTO t_ms_send (mess, mobile, send_date) VALUES (?, ?, ?)",
                 {text, mobile, format_date_time(clock.now)});
    };
    enqueue("排队", "13800000001");
    EXPECT_THAT(tick(), ElementsAre("13800000001;排队[店]"));
    EXPECT_EQ(till.value("SELECT parm_value FROM t_ms_parm WHERE parm_id = 'message_module'"), "1");

    till.set_mess_parm("message_module", "0");
    enqueue("不发", "13800000002");
    EXPECT_THAT(tick(), testing::IsEmpty());
}

} // namespace
} // namespace smsbot
