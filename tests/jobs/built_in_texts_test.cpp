#include "app/services/edition.h"
#include "app/services/gnv_gvar.h"
#include "support/built_in_texts.h"
#include "support/sending_shop.h"

namespace smsbot {
namespace {

using testing::ElementsAreArray;
using built_in_texts = test::built_in_texts_of<test::sending_shop>;

TEST_F(built_in_texts, each_event_is_told_in_its_own_words_with_its_figures_in_their_own_form)
{
    add_member_events();
    // Kind codes are told apart by case: "f" is no use that a job tells of.
    till.run("INSERT INTO t_rm_point_use (flow_no, cust_no, kind, points_used, points_left, amount) "
             "VALUES ('f', '1', 'f', 1, 1, 1)");

    EXPECT_THAT(tick(), ElementsAreArray(member_event_texts()));
    EXPECT_EQ(till.value("SELECT sms_flag FROM t_rm_point_use WHERE flow_no = 'f'"), "0");
}

TEST_F(built_in_texts, the_hotel_s_own_texts_go_out_unsigned)
{
    add_hotel_events();
    EXPECT_THAT(tick(), ElementsAreArray(hotel_event_texts()));
}

} // namespace
} // namespace smsbot
