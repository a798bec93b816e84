#include "sqlserver/sql_server_shop.h"

namespace smsbot {
namespace {

using schema_script = test::sql_server_shop;

// An administrator runs the script on a shop's database, which has the point-of-sale system's tables and
// perhaps ours: it creates only what is missing and leaves every row where it was.
TEST_F(schema_script, DISABLED_runs_on_a_shop_s_database_and_leaves_what_it_has)
{
    add_member(1, "sms_flag = '0'");
    till.set_mess_parm("auto_time", "5");
    till.run("DROP TABLE t_ms_comm_used");

    ASSERT_TRUE(SQLCA.execute_text(schema())) << SQLCA.SQLErrText.toStdString();
    ASSERT_TRUE(SQLCA.commit()) << SQLCA.SQLErrText.toStdString();

    EXPECT_EQ(till.value("SELECT COUNT(*) FROM t_rm_vip_info"), "1");
    EXPECT_EQ(till.value("SELECT parm_value FROM t_ms_parm WHERE parm_id = 'auto_time'"), "5");
    EXPECT_EQ(till.value("SELECT COUNT(*) FROM t_ms_comm_used"), "0");
}

} // namespace
} // namespace smsbot
