#include "app/services/edition.h"
#include "app/services/gnv_gvar.h"
#include "mainwindow/main_window.h"

#include <QDir>

namespace smsbot {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using main_loop = main_window;

TEST_F(main_loop, ticks_a_second_after_opening_then_at_the_stored_interval_whatever_the_box_holds)
{
    gnv_gvar->is_app_ver_name = edition::store;
    window = std::make_unique<w_botapp>();
    EXPECT_TRUE(timer().isActive() && timer().interval() == 1'000);

    // As an earlier version may have stored them.
    const std::pair<QString, int> intervals[]{
        {"0.5", 30'000}, {"71583", std::numeric_limits<int>::max()}, {"0", 0}, {"-1", 0}, {"abc", 0}};
    for (const auto& [minutes, milliseconds] : intervals) {
        till.set_mess_parm("auto_time", minutes);
        open();
        run_out_timer();
        EXPECT_EQ(timer().isActive() ? timer().interval() : 0, milliseconds) << minutes.toStdString();
    }

    // Saving a real interval starts a loop that the stored one stopped.
    type(*window, "sle_auto_time", "5");
    click(*window, "cb_save");
    EXPECT_THAT(boxes.take_texts(), ElementsAre("保存成功!"));
    EXPECT_TRUE(timer().isActive() && timer().interval() == 300'000);

    // Neither unsaved nor refused text stops the sending.
    for (const char* typed : {"", "abc", "１２"}) {
        type(*window, "sle_auto_time", typed);
        run_out_timer();
        EXPECT_TRUE(timer().isActive() && timer().interval() == 300'000) << typed;
    }
    click(*window, "cb_save");
    EXPECT_THAT(boxes.take_texts(), ElementsAre("自动发送时间间隔必须是数字！"));
    run_out_timer();
    EXPECT_EQ(timer().interval(), 300'000);
}

TEST_F(main_loop, sends_only_while_the_gateway_can_be_reached_and_says_which_it_is)
{
    enqueue("a");
    open();
    gateway.stop();
    run_out_timer();
    EXPECT_TRUE(shows("st_31") && !shows("st_32") && timer().isActive());
    EXPECT_THAT(boxes.take_texts(), IsEmpty());
    click(*window, "cb_8");
    EXPECT_THAT(boxes.take_texts(),
                ElementsAre("无法连接短信网关：" + gateway.address() + "\n请检查网络和连接网址。"));

    gateway.start();
    click(*window, "cb_8");
    EXPECT_TRUE(shows("st_32") && !shows("st_31"));
    EXPECT_THAT(boxes.take_texts(), IsEmpty());
    EXPECT_THAT(gateway.received(), IsEmpty());
    run_out_timer();
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;a[好味馆]"));
}

TEST_F(main_loop, test_connection_names_the_part_that_the_stored_account_lacks)
{
    const std::pair<QString, QString> cases[]{{"link_net_ref", "连接网址"}, {"link_net_pass", "密码"}};
    for (const auto& [parameter, caption] : cases) {
        till.set_gateway(gateway.address());
        till.set_sys_parm(parameter, " ");
        open();
        click(*window, "cb_8");
        EXPECT_TRUE(shows("st_31") && !shows("st_32"));
        EXPECT_THAT(boxes.take_texts(), ElementsAre("已保存的短信连接参数中没有" + caption +
                                                    "，短信暂停发送。\n请在“网关与启动”页填写后保存设置。"));
    }
}

TEST_F(main_loop, checks_the_standard_address_of_the_supplier_on_the_screen_when_its_host_is_set)
{
    rig::stand_in_gateway standard;
    standard.stop();
    home.write("smsbot.ini", "[gateway]\nhost_jxt=127.0.0.1\nhost_kyt=" + standard.host().toUtf8() + "\n");
    open();
    EXPECT_EQ(text_of(*window, "sle_addr"), gateway.address());
    EXPECT_EQ(window->wf_check_net(), 0);

    select(*window, "ddlb_supplier", "三三得玖");
    EXPECT_EQ(window->wf_check_net(), 1);
    select(*window, "ddlb_supplier", "吉信通");
    EXPECT_EQ(window->is_gateway_url, "http://127.0.0.1:8009/sys_port/gateway/?");
    EXPECT_EQ(text_of(*window, "sle_addr"), window->is_gateway_url);
}

TEST_F(main_loop, goes_on_after_transport_failures_and_refused_records_each_told_in_one_error_window)
{
    for (const char* text : {"a", "b", "c"})
        enqueue(text);
    open();
    gateway.always({rig::gateway_reply::hang_up});
    run_out_timer();
    run_out_timer();
    EXPECT_TRUE(timer().isActive());
    ASSERT_THAT(visible_windows("w_system_error"), SizeIs(1));
    press_escape(*visible_windows("w_system_error").first());
    EXPECT_THAT(gateway.take_messages(), SizeIs(2));

    gateway.always({});
    refuse("UPDATE", "t_ms_send");
    run_out_timer();
    run_out_timer();
    EXPECT_TRUE(timer().isActive());
    EXPECT_TRUE(shows("st_records_refused"));
    EXPECT_FALSE(shows("st_32"));
    ASSERT_THAT(visible_windows("w_system_error"), SizeIs(1));
    QWidget& error = *visible_windows("w_system_error").first();
    EXPECT_EQ(text_of(error, "errornum"), "20");
    press_escape(error);
    run_out_timer();
    EXPECT_THAT(visible_windows("w_system_error"), IsEmpty());
    EXPECT_THAT(gateway.take_messages(), IsEmpty());

    till.run("DROP TRIGGER refuse_UPDATE_t_ms_send");
    run_out_timer();
    EXPECT_THAT(gateway.take_messages(), SizeIs(1));
    EXPECT_TRUE(shows("st_32"));
    EXPECT_FALSE(shows("st_records_refused"));
}

TEST_F(main_loop, follows_the_booking_boxes_unsaved_and_keeps_the_signature_it_opened_with)
{
    till.run(R"(INSERT INTO t_rm_booking (book_no, kind, mobile, arrive_time)
                VALUES ('1', 'pt', '131', '2024-05-21 18:00:00'), ('2', 'yh', '132', '2024-05-21 18:00:00'))");
    open();
    type(*window, "sle_mess_name", "新签名");
    click(*window, "cb_save");
    click(*window, "cbx_2");
    run_out_timer();
    EXPECT_THAT(gateway.take_messages(),
                ElementsAre("132;您好,您已成功预定宴会,桌,请在2024-05-21 18:00:00之前到达宴会[好味馆]"));
}

// Opening the window leaves the timer stopped, so each way out starts from a running one.
TEST_F(main_loop, exit_asks_once_and_no_keeps_it_ticking)
{
    open();
    timer().start(60'000);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(timer().isActive());
    click(*window, "cb_exit");
    EXPECT_TRUE(window->isVisible() && timer().isActive());

    boxes.answer = box_answer::yes;
    click(*window, "cb_exit");
    EXPECT_FALSE(window->isVisible() || timer().isActive());
    EXPECT_THAT(
        boxes.take_texts(),
        testing::AllOf(SizeIs(3), testing::Each("提醒：退出后，短信将无法自动发送！\r\n您是否要退出程序？")));
}

TEST(w_botapp, bits_count_from_one_and_a_negative_value_has_none)
{
    EXPECT_TRUE(w_botapp::wf_bit_is_set(0b101, 1) && w_botapp::wf_bit_is_set(0b101, 3));
    EXPECT_FALSE(w_botapp::wf_bit_is_set(0b101, 2) || w_botapp::wf_bit_is_set(0b101, 33) ||
                 w_botapp::wf_bit_is_set(-1, 1));
}

TEST_F(main_loop, the_tray_tip_is_cut_between_characters_and_a_missing_icon_is_reported)
{
    open();
    EXPECT_EQ(window->of_addtrayicon({}, QString(40, u'长')), 1);
    EXPECT_EQ(window->findChild<QSystemTrayIcon*>()->toolTip(), QString(31, u'长'));

    // A development run too takes the icon from the program, whatever folder it was started in.
    window->of_removetrayicon();
    qputenv("SMSBOT_DEV", "1");
    const auto back = qScopeGuard([folder = QDir::currentPath()] { QDir::setCurrent(folder); });
    QDir::setCurrent(home.path());
    EXPECT_EQ(window->of_addtrayicon("image/botapp.ico", ""), 1);

    window->of_removetrayicon();
    EXPECT_EQ(window->of_addtrayicon(home.path("missing.ico"), ""), -1);
    EXPECT_THAT(boxes.take_texts(), ElementsAre("图标装载失败!"));
}

} // namespace
} // namespace smsbot
