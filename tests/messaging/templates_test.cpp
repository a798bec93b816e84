#include "app/services/edition.h"
#include "app/services/gnv_gvar.h"
#include "messaging/f_get_dec_restv5.h"
#include "messaging/f_ms_mess_build.h"
#include "messaging/f_ms_qeneatv4_mess_db_value.h"
#include "platform/runtime/script_error.h"
#include "support/shop.h"

namespace smsbot {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class templates : public test::shop {
protected:
    templates()
    {
        till.run_script(R"(
            INSERT INTO t_bd_branch_info VALUES ('01', '店一', '1'), ('02', '店二', '0');
            INSERT INTO t_rm_vip_info (cust_no, cust_name, points, balance_text) VALUES ('7', '张三', 1200.5, '88.125');
            INSERT INTO t_rm_sale (flow_id, branch_no, cust_no, amount, points, free_amt, cut_amt, other_amt, oper_time)
            VALUES (1, '01', '7', 1234.5, 12344.5, 1, 2, 3, '2024-05-20 00:00:00'),
                   (2, '02', NULL, 100, 0, 10, 20, 30, '2024-05-20 23:59:59'),
                   (3, '01', '7', 0.1, 0, 9, 9, 9, '2024-05-01 00:00:00'),
                   (4, '01', '7', 0.2, 0, 9, 9, 9, '2024-04-30 23:59:59'),
                   (5, '01', NULL, 7, 0, 9, 9, 9, '2024-05-21 00:00:00');
            INSERT INTO t_rm_card_save (flow_id, branch_no, amount, oper_time)
            VALUES (1, '01', 2000, '2024-05-20 10:00:00'), (2, '02', 5, '2024-05-20 10:00:00');
            INSERT INTO t_rm_card_pay (flow_no, branch_no, sale_id, amount, oper_time)
            VALUES ('a', '01', 1, 1000, '2024-05-20 10:00:00'), ('b', '02', 1, 0.5, '2024-05-20 10:00:00');
            INSERT INTO t_rm_booking (book_no, cust_no, table_name, arrive_time)
            VALUES ('1', '7', '新桌', '2024-06-01 18:00:00'), ('2', '7', '旧桌', '2024-01-01 18:00:00');
        )");
    }

    static nullable_text build(const QString& text) { return f_ms_mess_build(text, "01", "7", "1"); }
};

TEST_F(templates, every_placeholder_has_its_value_at_the_store_and_at_head_office)
{
    const struct {
        QString text, store, head_office = store;
    } cases[]{
        {"#cust #point #point_now #save", "张三 1200.50 1200.50 88.13"},
        {"#consume #bconsume", "1234.80 1234.60"},
        {"#consume_this #point_this #save_this #save_amt", "1,234.50 12,345 1,000.50 2,000.00"},
        {"#cardnum #gcardnum", "2000.00 1000.00", "2005.00 1000.50"},
        {"#realnum #free #cut #other", "1234.50 1.00 2.00 3.00", "1334.50 11.00 22.00 33.00"},
        {"#ordertime", "2024-06-01 18:00:00", ""},
        {"#cust_x#roomtype#gamount#vip_type#vip_no#giv_acc#sex#ordertable", ""},
        {"#company#sale#profit#bsale#bprofit#account", ""},
        {"##cust#cust #point_used #CUST #book_oper #", "#张三张三 1200.50_used #CUST #book_oper #"},
    };
    for (const auto& c : cases) {
        gnv_gvar->is_app_ver_name = edition::store;
        EXPECT_EQ(build(c.text), c.store);
        gnv_gvar->is_app_ver_name = edition::head_office;
        EXPECT_EQ(build(c.text), c.head_office);
    }
    EXPECT_THAT(boxes.shown, IsEmpty());
}

TEST_F(templates, a_value_is_never_expanded)
{
    till.run("UPDATE t_rm_vip_info SET cust_name = '#realnum#'");
    EXPECT_EQ(build("#custfree #realnum"), "#realnum#free 1234.50");
}

TEST_F(templates, a_missing_row_is_zero_and_a_null_figure_makes_the_text_null)
{
    clock.set("2030-01-01");
    EXPECT_EQ(
        f_ms_mess_build("#cust|#point|#save|#consume|#realnum|#point_this|#save_this|#ordertime", "01", "8"),
        "|0.00|0.00|0.00|.00|0|0.00|");

    till.run("UPDATE t_rm_vip_info SET cust_name = NULL, balance_text = NULL, points = NULL");
    EXPECT_EQ(build("#cust|#save"), "|0.00");
    EXPECT_EQ(build("#cust|#point"), std::nullopt);
    EXPECT_EQ(f_ms_mess_build(std::nullopt, "01", "7"), std::nullopt);
}

TEST_F(templates, only_the_member_type_codes_have_values)
{
    EXPECT_EQ(f_ms_qeneatv4_mess_db_value("#ordertable", "04", "7", ""), "新桌");
    EXPECT_EQ(f_ms_mess_build("#cust", "02", "7"), "张三");
    EXPECT_EQ(f_ms_mess_build("#cust#point", "03", "7"), "");
    EXPECT_EQ(f_ms_mess_build("#cust#point", std::nullopt, "7"), "");
}

TEST_F(templates, a_long_sum_stays_exact)
{
    till.run_for(
        1000, "INSERT INTO t_rm_sale (cust_no, amount) SELECT '9', 0.1 FROM n UNION ALL SELECT '9', 0.005");
    EXPECT_EQ(f_ms_mess_build("#consume", "01", "9"), "100.01");
}

TEST_F(templates, other_editions_warn_once_for_each_unsupported_placeholder)
{
    gnv_gvar->is_app_ver_name = edition::hotel;
    EXPECT_EQ(build("#point-#cust#cust-#save_this#point_now#sex"), "--");
    EXPECT_THAT(boxes.take_texts(),
                ElementsAre("f_ms_mess_build#sex 未加代码", "f_ms_mess_build#cust 未加代码",
                            "f_ms_mess_build#point 未加代码"));

    gnv_gvar->is_app_ver_name = edition::restaurant6_store;
    EXPECT_EQ(build("#save_this|#save_amt"), "1,000.50|");
    EXPECT_THAT(boxes.shown, IsEmpty());
}

TEST_F(templates, balances_go_through_the_named_library)
{
    home.write("smsbot.ini", "[balance]\nlibrary=" BALANCE_DECODER "\n");
    EXPECT_EQ(build("#save"), "521.88");
    EXPECT_EQ(f_get_dec_restv5("abc"), 0);
    EXPECT_EQ(f_get_dec_restv5("lost"), std::nullopt);
    // The stored text reaches the library as it stands, blanks and all.
    EXPECT_EQ(f_get_dec_restv5(" lost"), 0);
}

TEST_F(templates, a_balance_library_that_cannot_be_called_is_an_error_unless_the_balance_is_blank)
{
    for (const QByteArray library : {"/nowhere/decoder.so", "libm.so.6"}) {
        home.write("smsbot.ini", "[balance]\nlibrary=" + library + "\n");
        EXPECT_EQ(f_get_dec_restv5("  "), 0);
        EXPECT_THROW(build("#save"), script_error);
    }
}

} // namespace
} // namespace smsbot
