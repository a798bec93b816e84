#include "app/services/nvo_efunction.h"
#include "app/services/nvo_function.h"
#include "support/shop.h"

namespace smsbot {
namespace {

TEST(nvo_function, of_get_field_counts_from_one_and_keeps_empty_fields)
{
    const nvo_function service;
    const std::pair<int, QString> fields[]{{0, ""}, {1, ""}, {2, " a"}, {3, ""}, {4, "名"}, {5, ""}};
    for (const auto& [n, field] : fields)
        EXPECT_EQ(service.of_get_field("' a''名", u'\'', n), field);
    EXPECT_EQ(service.of_get_field(std::nullopt, u',', 1), std::nullopt);
}

TEST(nvo_efunction, sets_the_clock_to_a_whole_second_and_reports_a_refusal)
{
    QDateTime asked;
    const auto replaced = set_current_time.replace([&](const QDateTime& time) {
        asked = time;
        return false;
    });
    EXPECT_FALSE(nvo_efunction().of_set_local_time(QDateTime({2024, 5, 20}, {14, 5, 9, 700})));
    EXPECT_EQ(asked, QDateTime({2024, 5, 20}, {14, 5, 9}));
}

TEST(nvo_efunction, creates_one_new_folder_at_a_time)
{
    const rig::scratch_home home;
    const nvo_efunction service;
    EXPECT_EQ(service.of_create_directory(home.path("a/b")), 0);
    EXPECT_NE(service.of_create_directory(home.path("a")), 0);
    EXPECT_EQ(service.of_create_directory(home.path("a")), 0);
}

} // namespace
} // namespace smsbot
