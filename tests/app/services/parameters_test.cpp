#include "app/services/edition.h"
#include "app/services/gnv_function.h"
#include "app/services/gnv_gvar.h"
#include "app/services/sqlca.h"
#include "support/shop.h"

namespace smsbot {
namespace {

using testing::ElementsAre;
using parameters = test::shop;

TEST_F(parameters, are_inserted_updated_and_committed_exactly_as_given)
{
    EXPECT_EQ(gnv_function->of_get_mess_parm("vip"), "");
    ASSERT_TRUE(gnv_function->of_set_mess_parm("vip", "0"));
    ASSERT_TRUE(gnv_function->of_set_mess_parm("vip", " 1/'生日' :key? "));
    ASSERT_TRUE(gnv_function->of_set_sys_parm("link_net_id", QString()));

    EXPECT_THAT(till.rows("SELECT * FROM t_ms_parm WHERE parm_id = 'vip'"),
                ElementsAre("vip|vip| 1/'生日' :key? "));
    EXPECT_THAT(till.rows("SELECT * FROM t_sys_parm"), ElementsAre("link_net_id|link_net_id|"));
    EXPECT_EQ(gnv_function->of_get_mess_parm("vip"), " 1/'生日' :key? ");

    till.set_mess_parm("vip", {});
    EXPECT_EQ(gnv_function->of_get_mess_parm("vip"), std::nullopt);
    till.run("DROP TABLE t_ms_parm");
    EXPECT_EQ(gnv_function->of_get_mess_parm("vip"), "");
}

TEST_F(parameters, a_failed_insert_or_update_is_reported_and_leaves_no_lock)
{
    refuse("INSERT", "t_ms_parm");
    EXPECT_FALSE(gnv_function->of_set_mess_parm("vip", "1"));
    refuse("UPDATE", "t_ms_parm");
    EXPECT_FALSE(gnv_function->of_set_mess_parm("auto_time", "5"));
    EXPECT_NO_THROW(till.set_sys_parm("other", "1"));
}

TEST_F(parameters, a_failed_commit_is_reported_and_rolled_back)
{
    // A deferred foreign key is checked only at the commit.
    till.run_script(R"(
        DROP TABLE t_ms_parm;
        CREATE TABLE t_ms_parm (parm_id, parm_value, parm_name REFERENCES t_sys_parm DEFERRABLE INITIALLY DEFERRED);
    )");
    SQLCA.for_each_row_of_text("PRAGMA foreign_keys = ON", {}, [](const sql_row&) {});

    EXPECT_FALSE(gnv_function->of_set_mess_parm("vip", "1"));
    EXPECT_EQ(gnv_function->of_get_mess_parm("vip"), "");
}

TEST_F(parameters, only_the_retail_edition_falls_back_on_its_own_table)
{
    till.run("INSERT INTO t_sys_retail_parm VALUES ('g_stock_no', 'retail')");
    EXPECT_EQ(gnv_function->of_get_sys_parm("g_stock_no"), "");

    gnv_gvar->is_app_ver_name = edition::retail;
    EXPECT_EQ(gnv_function->of_get_sys_parm("g_stock_no"), "retail");
    ASSERT_TRUE(gnv_function->of_set_sys_parm("g_stock_no", "saved"));
    EXPECT_EQ(gnv_function->of_get_sys_parm("g_stock_no"), "saved");
}

TEST_F(parameters, branch_and_stock_number_come_from_the_edition_s_own_place)
{
    till.run("INSERT INTO t_bd_branch_info VALUES ('01', '店一', '0'), ('02', '店二', '1')");
    till.set_sys_parm("g_branch_no", "B");
    till.set_sys_parm("g_stock_no", "S");

    gnv_function->of_init_branch();
    EXPECT_EQ(gnv_gvar->is_branch_no + gnv_gvar->is_stock_no, "0202");
    gnv_gvar->is_app_ver_name = edition::hotel;
    gnv_function->of_init_branch();
    EXPECT_EQ(gnv_gvar->is_branch_no + gnv_gvar->is_stock_no, "BS");
}

} // namespace
} // namespace smsbot
