#include "sqlserver/sql_server_shop.h"

namespace smsbot {
namespace {

using testing::ElementsAre;

using sql_server = test::sql_server_shop;

TEST_F(sql_server, connects_with_the_program_and_computer_names)
{
    const std::vector<tds::session_info> sessions = server.sessions();
    ASSERT_EQ(sessions.size(), 1U);
    EXPECT_EQ(sessions[0].program, gs_key_word);
    EXPECT_EQ(sessions[0].host, QSysInfo::machineHostName());
    EXPECT_EQ(sessions[0].database, database_name);
}

} // namespace
} // namespace smsbot
