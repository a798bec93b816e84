#include "sqlserver/sql_server_shop.h"
#include "support/queue_shop.h"

namespace smsbot {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using queue = test::queue_shop<test::sql_server_shop>;

TEST_F(queue, sends_what_is_due_expanded_and_signed_once)
{
    enqueue_signed_unsigned_and_later();
    enqueue("坏号码", "1380000000");
    gateway.always({.status = 500});
    enqueue("被拒", "13800000003", "2024-05-20 09:00:00");
    EXPECT_THAT(tick(),
                ElementsAre("13800000003;被拒[店]", "13800000002;已签名[别家]", "13800000001;张三您好[店]"));
    gateway.respond_with(rig::gateway_reply::accepting);

    EXPECT_THAT(tick(),
                ElementsAre("13800000003;被拒[店]", "13800000002;已签名[别家]", "13800000001;张三您好[店]"));
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_THAT(
        till.rows("SELECT flow_id, region, send_date, failures FROM t_ms_send WHERE region = '1'"),
        ElementsAre("1|1|2024-05-20 12:00:00|1", "2|1|2024-05-20 12:00:00|1", "5|1|2024-05-20 12:00:00|1"));
    EXPECT_EQ(till.value("SELECT region || failures FROM t_ms_send WHERE mess = '坏号码'"), "00");
}

// Narrow reads: a text longer than the driver's buffer reads as NULL, and the row is never sent.
TEST_F(queue, a_long_chinese_message_goes_out_whole)
{
    const QString text = QString(88, u'请') + "。";
    enqueue(text);
    EXPECT_THAT(tick(), ElementsAre("13800000001;" + text + "[店]"));
}

// A shop's queue may hold its numbers in a code page column, whose LIKE leaves trailing blanks out. The
// statement must still leave such a row out, rather than read it for the program to refuse and count as
// failed.
TEST_F(queue, a_number_ending_in_a_blank_is_left_out_of_a_narrow_column_by_the_statement)
{
    server.declare("t_ms_send", "mobile", "VARCHAR(20)");
    enqueue("有空格", "13800000009 ");
    enqueue("好号码", "13800000001");
    EXPECT_THAT(tick(), ElementsAre("13800000001;好号码[店]"));
    EXPECT_EQ(
        till.value("SELECT region || failures || COALESCE(error, '') FROM t_ms_send WHERE mess = '有空格'"),
        "00");
}

} // namespace
} // namespace smsbot
