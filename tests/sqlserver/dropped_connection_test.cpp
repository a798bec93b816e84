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
    // What cannot be recorded stops the run, as a runtime error.
    EXPECT_THROW(run_jobs(context, {}), script_error);
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;欢迎张三[店]"));
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_EQ(till.value("SELECT COUNT(*) FROM t_ms_send"), "0");
}

TEST_F(dropped_connection, DISABLED_sending_resumes_once_the_server_is_back)
{
    server.refuse();
    server.hang_up_all();
    EXPECT_THAT(tick(), IsEmpty());
    server.accept();
    EXPECT_THAT(tick(), ElementsAre("13800000001;欢迎张三[店]"));
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_EQ(till.value("SELECT sms_flag FROM t_rm_vip_info"), "1");
}

} // namespace
} // namespace smsbot
