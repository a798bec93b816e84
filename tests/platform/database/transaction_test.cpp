#include "app/services/sqlca.h"
#include "platform/database/transaction.h"
#include "support/shop.h"

namespace smsbot {
namespace {

using transactions = test::shop;

// A scope inside another transaction would commit or roll back the other's writes with its own.
TEST_F(transactions, a_write_scope_inside_a_pending_write_is_a_program_error_and_leaves_that_write_alone)
{
    ASSERT_TRUE(SQLCA.execute("insert_mess_parm", {{"key", "pending"}, {"value", "1"}}));
    EXPECT_THROW(write_scope inner(SQLCA), script_error);
    EXPECT_TRUE(SQLCA.in_transaction());
    ASSERT_TRUE(SQLCA.commit());
    EXPECT_EQ(till.value("SELECT parm_value FROM t_ms_parm WHERE parm_id = 'pending'"), "1");

    {
        write_scope abandoned(SQLCA);
        EXPECT_TRUE(abandoned.began());
        ASSERT_TRUE(SQLCA.execute("insert_mess_parm", {{"key", "abandoned"}, {"value", "1"}}));
    }
    EXPECT_FALSE(SQLCA.in_transaction());
    EXPECT_EQ(till.value("SELECT COUNT(*) FROM t_ms_parm WHERE parm_id = 'abandoned'"), "0");
}

} // namespace
} // namespace smsbot
