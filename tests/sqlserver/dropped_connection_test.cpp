#include "app/services/gnv_function.h"
#include "app/services/sqlca.h"
#include "platform/runtime/script_error.h"
#include "sqlserver/sql_server_shop.h"

namespace smsbot {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class dropped_connection : public test::sql_server_shop {
protected:
    dropped_connection()
    {
        till.set_mess_parm("vip_new", "1/欢迎#cust");
        add_member(1, "sms_flag = '0'");
    }
};

TEST_F(dropped_connection, no_further_message_goes_out_once_the_server_is_gone)
{
    add_member(2, "sms_flag = '0'");
    gateway.respond_with([this](const rig::received_sms& sms) {
        server.refuse();
        server.hang_up_all();
        return rig::gateway_reply::accepting(sms);
    });
    // What cannot be recorded stops the run, as a runtime error, and not as a server that will come back: the
    // automatic sending stops.
    try {
        run_jobs(context, {});
        ADD_FAILURE() << "the run went on";
    } catch (const connection_lost&) {
        ADD_FAILURE() << "a message went out unrecorded, and sending would resume by itself";
    } catch (const script_error& error) {
        EXPECT_EQ(error.number(), error_number::database);
    }
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;欢迎张三[店]"));
    EXPECT_THROW(tick(), connection_lost);
    EXPECT_THAT(gateway.take_messages(), IsEmpty());
    EXPECT_EQ(till.value("SELECT COUNT(*) FROM t_ms_send"), "0");
}

TEST_F(dropped_connection, sending_resumes_once_the_server_is_back)
{
    server.refuse();
    server.hang_up_all();
    EXPECT_THROW(tick(), connection_lost);
    EXPECT_FALSE(SQLCA.is_connected());
    EXPECT_FALSE(gnv_function->of_reconnect_db());
    EXPECT_THAT(gateway.take_messages(), IsEmpty());

    server.accept();
    ASSERT_TRUE(gnv_function->of_reconnect_db()) << SQLCA.SQLErrText.toStdString();
    EXPECT_THAT(tick(), ElementsAre("13800000001;欢迎张三[店]"));
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_EQ(till.value("SELECT sms_flag FROM t_rm_vip_info"), "1");
    EXPECT_TRUE(sessions_become(1));
}

} // namespace
} // namespace smsbot
