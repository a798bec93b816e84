#include "app/services/edition.h"
#include "controls/grid/uo_comctl_datetime.h"
#include "controls/grid/uo_dw.h"
#include "mainwindow/main_window.h"

#include <QProgressBar>

namespace smsbot {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class history : public main_window {
protected:
    void open_page(const char* on_edition = edition::store)
    {
        open(on_edition);
        turn_to("tabpage_4");
    }

    uo_dw& grid() const { return control<uo_dw>(*window, "dw_1"); }

    // From the top, with "*" before a chosen row and "!" after a sent one.
    QStringList listed() const
    {
        QStringList rows;
        for (int row = 1; row <= grid().RowCount(); ++row) {
            rows << (grid().GetItemString(row, "choose_item") == "1" ? "*" : "") +
                        or_empty(grid().GetItemString(row, "mess")) +
                        (grid().GetItemString(row, "region") == "1" ? "!" : "");
        }
        return rows;
    }

    QStringList query()
    {
        click(*window, "cb_1");
        return listed();
    }
};

TEST_F(history, is_queried_by_days_state_and_beginning_of_the_number)
{
    till.run(R"(INSERT INTO t_ms_send (mess, mobile, region, send_date)
                VALUES ('昨天', '139', '1', '2024-05-19 23:59:59'), ('早', '138', '1', '2024-05-20 00:00:00'),
                       ('晚', '1139', '0', '2024-05-20 23:59:59'), ('明天', NULL, '0', '2024-05-21 00:00:00'))");
    open_page();
    EXPECT_THAT(listed(), ElementsAre("晚", "早!"));

    control<uo_comctl_datetime>(*window, "uo_2").of_setdatetime(clock.now.addDays(-1));
    control<uo_comctl_datetime>(*window, "uo_3").of_setdatetime(clock.now.addDays(1));
    select(*window, "ddlb_1", "未发送");
    EXPECT_THAT(query(), ElementsAre("明天", "晚"));
    select(*window, "ddlb_1", "已发送");
    EXPECT_THAT(query(), ElementsAre("早!", "昨天!"));
    select(*window, "ddlb_1", "全部");
    type(*window, "sle_mobile", "139");
    EXPECT_THAT(query(), ElementsAre("昨天!"));
    type(*window, "sle_mobile", "1_");
    EXPECT_THAT(query(), IsEmpty());
}

TEST_F(history, sends_the_chosen_rows_that_are_still_unsent_with_the_bar_moving)
{
    for (const char* text : {"a", "拒", "刚发", "不选"})
        enqueue(text);
    gateway.respond_with([](const rig::received_sms& sms) {
        return rig::gateway_reply{.body = sms.text.startsWith("拒") ? "-1" : "1"};
    });
    open_page();
    QList<int> progress;
    QObject::connect(&control<QProgressBar>(*window, "hpb_send"), &QProgressBar::valueChanged,
                     [&](int value) { progress << value; });

    click(*window, "cb_2");
    click(*window, "cb_3");
    click(*window, "cb_4");
    click(*window, "cb_2");
    grid().SetItem(1, "choose_item", "0");
    till.run("UPDATE t_ms_send SET region = '1' WHERE mess = '刚发'");
    click(*window, "cb_4");

    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;a[好味馆]", "13800000001;拒[好味馆]"));
    EXPECT_THAT(progress, ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(listed(), ElementsAre("a!", "不选", "刚发!", "拒"));
    EXPECT_THAT(boxes.take_texts(),
                ElementsAre("请先选择未发送的短信！", "发送完毕：成功 1 条，失败 1 条。"));
}

// A row in doubt may have reached its phone already: it is never chosen wholesale, and goes out again only
// after the operator has been told so.
TEST_F(history, a_row_in_doubt_goes_out_by_hand_only_after_a_question_and_keeps_its_reason)
{
    for (const char* text : {"疑", "好"})
        enqueue(text);
    till.run(
        "UPDATE t_ms_send SET in_doubt = '1', error = '发送结果未知，短信可能已送达。' WHERE mess = '疑'");
    gateway.always({.body = "-1"});
    open_page();
    click(*window, "cb_2");
    EXPECT_THAT(listed(), ElementsAre("*好", "疑"));

    grid().SetItem(2, "choose_item", "1");
    click(*window, "cb_4");
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;好[好味馆]"));
    const QString question =
        "所选短信中有 1 条发送结果未知，可能已经送达。\n仍要再次发送这 1 条吗？选“否”只发送其余的。";
    EXPECT_THAT(boxes.take_texts(), ElementsAre(question, "发送完毕：成功 0 条，失败 1 条。"));

    boxes.answer = box_answer::yes;
    click(*window, "cb_2");
    grid().SetItem(2, "choose_item", "1");
    click(*window, "cb_4");
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;疑[好味馆]", "13800000001;好[好味馆]"));
    EXPECT_THAT(boxes.take_texts(), ElementsAre(question, "发送完毕：成功 0 条，失败 2 条。"));
    EXPECT_THAT(till.rows("SELECT mess, in_doubt, error FROM t_ms_send"),
                ElementsAre("疑|1|发送结果未知，短信可能已送达。", "好|0|短信发送失败!"));
}

// Sending it anyway might remind the member twice; counting it as neither sent nor failed would say nothing.
TEST_F(history, a_row_that_the_database_cannot_tell_is_still_due_is_left_unsent_and_said_so)
{
    till.set_mess_parm("card_little", "1/100/余额");
    enqueue("a");
    enqueue("余额");
    till.run("UPDATE t_ms_send SET source = 'card_little', cust_no = '1' WHERE mess = '余额'");
    till.run("ALTER TABLE t_ms_marker RENAME TO t_ms_marker_away");
    open_page();
    click(*window, "cb_2");
    click(*window, "cb_4");
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;a[好味馆]"));
    EXPECT_THAT(
        boxes.take_texts(),
        ElementsAre(
            "发送完毕：成功 1 条，失败 0 条。\n另有 1 条无法确认是否已经发过，没有发送，请稍后再试。"));
    EXPECT_THAT(listed(), ElementsAre("a!", "余额"));
}

// A gateway out of reach is no fault of the program: the operator is told so, and what was saved stays saved.
TEST_F(history, a_send_that_cannot_reach_the_gateway_stops_there_and_says_how_far_it_came)
{
    for (const char* text : {"a", "b", "c"})
        enqueue(text);
    till.run("UPDATE t_ms_send SET mobile = '138;1' WHERE mess = 'a'");
    open_page();
    gateway.stop();
    click(*window, "cb_2");
    click(*window, "cb_4");
    EXPECT_THAT(boxes.take_texts(),
                ElementsAre("发送已停止：无法连接短信网关。\n请求未能发出：短信网关拒绝连接。\n"
                            "本次成功 0 条，失败 1 条，还有 2 条未发送。"));
    EXPECT_THAT(listed(), ElementsAre("c", "b", "a"));
    EXPECT_EQ(control<QProgressBar>(*window, "hpb_send").value(), 1);

    gateway.start();
    gateway.respond_with([](const rig::received_sms& sms) {
        return sms.text.startsWith("b") ? rig::gateway_reply{.body = "1"}
                                        : rig::gateway_reply{rig::gateway_reply::hang_up};
    });
    click(*window, "cb_2");
    click(*window, "cb_4");
    EXPECT_THAT(
        boxes.take_texts(),
        ElementsAre(
            "发送已停止：短信网关没有完整应答。\n"
            "请求已发出，但没有收到完整应答：短信网关没有应答就断开了连接。\n"
            "本次成功 1 条，失败 2 条，还有 0 条未发送。\n其中失败的 1 条发送结果未知，短信可能已送达。"));
    EXPECT_THAT(listed(), ElementsAre("b!", "c", "a"));
    EXPECT_THAT(till.rows("SELECT error FROM t_ms_send WHERE mess = 'c'").value(0).toStdString(),
                testing::StartsWith("发送结果未知"));
}

// The hotel edition warns of "#cust" while it builds the text, before the row goes out. The box that tells
// how the send ended is left open by many an operator, and must not hold the automatic sending.
TEST_F(history, no_tick_starts_while_a_manual_send_waits_in_a_box_but_its_closing_box_holds_none)
{
    enqueue("#cust");
    till.run(
        "INSERT INTO t_rm_booking (book_no, kind, arrive_time) VALUES ('1', 'pt', '2024-05-21 18:00:00')");
    till.set_mess_parm("book_pt", "1");
    open_page(edition::hotel);
    QStringList arrived_at_each_box;
    const auto waiting = show_box.replace([&](const box_request& box) {
        run_out_timer();
        arrived_at_each_box << box.text + ": " + gateway.take_messages().join(" | ");
        return box_answer::ok;
    });

    click(*window, "cb_2");
    click(*window, "cb_4");
    ASSERT_THAT(arrived_at_each_box, SizeIs(2));
    EXPECT_EQ(arrived_at_each_box[0], "f_ms_mess_build#cust 未加代码: ");
    EXPECT_THAT(arrived_at_each_box[1].toStdString(),
                testing::StartsWith("发送完毕：成功 1 条，失败 0 条。: 13800000001;[好味馆] | ;"));
}

TEST_F(history, deletes_only_unsent_rows_and_clears_only_after_a_yes)
{
    for (const char* text : {"删", "刚发"})
        enqueue(text);
    open_page();
    click(*window, "cb_2");
    click(*window, "cb_5");
    click(*window, "cb_11");
    EXPECT_THAT(listed(), ElementsAre("*刚发", "*删"));

    boxes.answer = box_answer::yes;
    till.run("UPDATE t_ms_send SET region = '1' WHERE mess = '刚发'");
    click(*window, "cb_5");
    EXPECT_THAT(till.rows("SELECT mess FROM t_ms_send"), ElementsAre("刚发"));
    click(*window, "cb_11");
    EXPECT_THAT(till.rows("SELECT mess FROM t_ms_send"), IsEmpty());
    EXPECT_THAT(listed(), IsEmpty());
}

// A booking's confirmation leaves a marker of its own, so the history can go without it coming back.
TEST_F(history, clearing_it_does_not_confirm_a_coming_booking_again)
{
    till.run("INSERT INTO t_rm_booking (book_no, kind, mobile, arrive_time) "
             "VALUES ('1', 'pt', '13800000001', '2024-05-21 18:00:00')");
    till.set_mess_parm("book_pt", "1/ ");
    open_page();
    run_out_timer();
    EXPECT_THAT(gateway.take_messages(), SizeIs(1));

    boxes.answer = box_answer::yes;
    click(*window, "cb_11");
    EXPECT_THAT(listed(), IsEmpty());
    run_out_timer();
    EXPECT_THAT(gateway.take_messages(), IsEmpty());
}

// A picker's year, month and day are reached with the arrow keys, so that Tab passes each picker in one step.
TEST_F(history, tab_passes_each_date_picker_in_one_step)
{
    open_page();
    window->show();
    const auto focused = [&] {
        QWidget* part = window->focusWidget();
        while (part && (part->objectName().isEmpty() || part->objectName().startsWith("qt_")))
            part = part->parentWidget();
        return part ? part->objectName() : QString();
    };
    control(*window, "uo_2").setFocus();
    QStringList stops{focused()};
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab}) {
        QTest::keyClick(window->focusWidget(), key);
        stops << focused();
    }
    EXPECT_THAT(stops, ElementsAre("uo_2", "uo_3", "ddlb_1", "uo_3", "uo_2"));
}

} // namespace
} // namespace smsbot
