#include "app/services/sqlca.h"
#include "platform/runtime/waiting.h"
#include "sqlserver/sql_server_shop.h"

#include <QTimer>

#include <atomic>
#include <thread>

namespace smsbot {
namespace {

using namespace std::chrono_literals;

using refused_while_waiting = test::sql_server_shop;

// The transaction open belongs to the work that waits; a commit that an event asks for meanwhile would store
// that work's writes half done.
TEST_F(refused_while_waiting, a_commit_asked_for_by_an_event_during_a_wait_stores_nothing)
{
    ASSERT_TRUE(SQLCA.execute("insert_mess_parm", {{"key", "pending"}, {"value", "1"}}));
    std::optional<bool> committed;
    std::atomic<bool> asked = false;
    QTimer::singleShot(0, qApp, [&] {
        committed = SQLCA.commit();
        asked = true;
    });
    while_handling_events([&] {
        for (int slice = 0; slice < 500 && !asked; ++slice)
            std::this_thread::sleep_for(10ms);
    });

    EXPECT_EQ(committed, false);
    EXPECT_TRUE(SQLCA.in_transaction());
    EXPECT_EQ(till.value("SELECT COUNT(*) FROM t_ms_parm WHERE parm_id = 'pending'"), "0");
    ASSERT_TRUE(SQLCA.commit());
    EXPECT_EQ(till.value("SELECT COUNT(*) FROM t_ms_parm WHERE parm_id = 'pending'"), "1");
}

} // namespace
} // namespace smsbot
