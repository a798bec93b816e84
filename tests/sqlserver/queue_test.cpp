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

} // namespace
} // namespace smsbot
