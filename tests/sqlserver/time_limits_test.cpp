#include "app/services/gnv_function.h"
#include "sqlserver/sql_server_shop.h"
#include "sqlserver/stalling_proxy.h"

#include <QElapsedTimer>

namespace smsbot {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

using time_limits = test::sql_server_shop;

// SQL Server undoes a SET at the end of a prepared statement or a cursor, so the limit goes as a plain batch.
TEST_F(time_limits, a_lock_is_waited_for_within_a_limit_set_for_the_whole_session)
{
    QStringList batches;
    for (const tds::received_request& request : server.received()) {
        if (request.kind == tds::received_request::sql_batch && request.text.contains("LOCK_TIMEOUT"))
            batches << request.text.trimmed();
    }
    EXPECT_EQ(batches, QStringList("SET LOCK_TIMEOUT 10000"));
}

// Without a limit the tick would wait for as long as the server stays frozen, and the window with it.
TEST_F(time_limits, a_statement_on_a_frozen_server_fails_the_tick_within_its_limit_and_sends_nothing)
{
    test::stalling_proxy proxy(server.port());
    SQLCA.disconnect();
    store("ServerName", proxy.server_name());
    SQLCA.statement_time_limit_seconds = 1;
    ASSERT_TRUE(gnv_function->of_connect_db());
    till.set_mess_parm("vip_new", "1/欢迎#cust");
    add_member(1, "sms_flag = '0'");

    proxy.stall();
    QElapsedTimer waited;
    waited.start();
    try {
        tick();
        ADD_FAILURE() << "the tick went on";
    } catch (const connection_lost& error) {
        EXPECT_THAT(error.text().toStdString(), HasSubstr("数据库服务器在 1 秒内没有完成语句"));
    }
    // Far below a stall's usual minutes, and the connection is given up at once.
    EXPECT_LT(waited.elapsed(), 15'000);
    EXPECT_FALSE(SQLCA.is_connected());
    EXPECT_THAT(gateway.take_messages(), IsEmpty());
    EXPECT_EQ(till.value("SELECT COUNT(*) FROM t_ms_send"), "0");
}

} // namespace
} // namespace smsbot
