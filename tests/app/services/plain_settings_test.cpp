#include "app/services/plain_settings.h"
#include "support/shop.h"

namespace smsbot {
namespace {

using plain_settings = test::shop;

// Values as an earlier version, or a hand in SQL, may have left them.
TEST_F(plain_settings, a_missing_blank_or_foreign_value_reads_as_the_default)
{
    const struct {
        const char* stored;
        bool window_on;
        bool queue_on;
        qint64 hours;
        decimal minutes;
    } cases[]{
        {"", false, true, 3, 0},
        {" ", false, true, 3, 0},
        {"1", true, true, 1, 1},
        {"1/ ", true, true, 3, 0},
        {" 1", false, false, 1, 1},
        {"0", false, false, 3, 0},
        {"abc", false, false, 3, 0},
        {"12", false, false, 12, 12},
        {"2.5", false, false, 2, decimal::parse(u"2.5").value()},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.stored);
        for (const char* key : {"auto_hour_open", "message_module", "auto_hour", "auto_time"})
            till.set_mess_parm(key, row.stored);
        EXPECT_EQ(recent_hours_only_setting.read(), row.window_on);
        EXPECT_EQ(queue_setting.read(), row.queue_on);
        EXPECT_EQ(recent_hours_setting.read(), row.hours);
        EXPECT_EQ(sending_interval_setting.read(), row.minutes);
        EXPECT_EQ(recent_hours_setting.stored(), row.stored);
    }

    till.set_mess_parm("auto_hour", {});
    EXPECT_EQ(recent_hours_setting.stored(), "");
    EXPECT_EQ(recent_hours_setting.read(), 3);
}

TEST_F(plain_settings, are_written_as_the_earlier_version_wrote_them)
{
    ASSERT_TRUE(recent_hours_only_setting.write(true));
    ASSERT_TRUE(queue_setting.write(false));
    ASSERT_TRUE(recent_hours_setting.write(qint64{48}));
    EXPECT_THAT(
        till.rows("SELECT parm_id, parm_value FROM t_ms_parm WHERE parm_id <> 'auto_time' ORDER BY parm_id"),
        testing::ElementsAre("auto_hour|48", "auto_hour_open|1", "message_module|0"));
}

} // namespace
} // namespace smsbot
