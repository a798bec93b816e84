#include "platform/database/statements.h"

namespace smsbot {
namespace {

// SQLite's sums are checked against data elsewhere; without a server at hand, SQL Server's are read.
TEST(sums_of_money, reach_each_engine_in_its_own_exact_form)
{
    const std::pair<sql_dialect, const char*> forms[]{
        {sql_dialect::sqlite, "SUM(ROUND(free_amt * 10000, 0)) / 10000.0"},
        {sql_dialect::sql_server, "COALESCE(SUM(free_amt), 0)"}};
    for (const auto& [dialect, form] : forms) {
        EXPECT_TRUE(statement_text(dialect, "sales_of_period").contains(form)) << form;
        for (const char* name : {"sales_of_period", "branch_sales", "card_payment_of_sale"})
            EXPECT_FALSE(statement_text(dialect, name).contains("exact_sum")) << name;
    }
}

} // namespace
} // namespace smsbot
