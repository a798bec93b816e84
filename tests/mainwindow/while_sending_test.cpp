#include "app/services/sqlca.h"
#include "controls/grid/uo_dw.h"
#include "mainwindow/main_window.h"
#include "platform/runtime/ending.h"
#include "platform/runtime/script_error.h"
#include "platform/runtime/waiting.h"
#include "platform/ui/box_window.h"
#include "support/write_lock.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QTabBar>

#include <future>

namespace smsbot {
namespace {

using namespace std::chrono_literals;
using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Lt;

constexpr auto refused = "程序正在等待数据库或短信网关，请稍后再试。";
constexpr auto statement_refused = "另一项操作正在等待数据库或短信网关，请稍后再试。";
constexpr auto exit_question = "提醒：退出后，短信将无法自动发送！\r\n您是否要退出程序？";

// The operator at work while a tick waits. Each action runs on the window's thread as an event, the way a
// click arrives, and notes how long it waited for its turn.
class while_sending : public main_window {
protected:
    // `act` runs once the gateway has the first request, and the gateway answers it when `act` is done.
    void during_first_request(std::function<void()> act)
    {
        auto first = std::make_shared<std::atomic<bool>>(true);
        gateway.respond_with([this, act = std::move(act), first](const rig::received_sms& sms) {
            if (first->exchange(false)) {
                auto done = std::make_shared<std::promise<void>>();
                post([act, done] {
                    act();
                    done->set_value();
                });
                done->get_future().wait_for(write_lock::held_for_at_most);
            }
            return rig::gateway_reply::accepting(sms);
        });
    }

    // Safe from any thread.
    void post(std::function<void()> act)
    {
        auto waited = std::make_shared<QElapsedTimer>();
        waited->start();
        QMetaObject::invokeMethod(
            qApp,
            [this, act = std::move(act), waited] {
                turn = std::chrono::milliseconds(waited->elapsed());
                act();
            },
            Qt::QueuedConnection);
    }

    // `act` runs once the tick that starts now has waited `delay`.
    void after(std::chrono::milliseconds delay, std::function<void()> act)
    {
        auto waited = std::make_shared<QElapsedTimer>();
        waited->start();
        QTimer::singleShot(delay, qApp, [this, delay, act = std::move(act), waited] {
            turn = std::chrono::milliseconds(waited->elapsed()) - delay;
            act();
        });
    }

    void run_tick()
    {
        timer().start(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !timer().isActive() || timer().interval() != 0; }, 10'000));
    }

    void click_tab(int index) const
    {
        QTabBar& bar = *tabs().tabBar();
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(index).center());
    }

    QStringList queue() const { return till.rows("SELECT mess, region FROM t_ms_send ORDER BY flow_id"); }

    // Never, until an action has run.
    std::chrono::milliseconds turn = std::chrono::milliseconds::max();
};

TEST_F(while_sending, a_slow_gateway_leaves_the_window_answering_and_the_operators_writes_wait_their_turn)
{
    enqueue("a");
    enqueue("b");
    till.set_mess_parm("recommend", "1");
    open();
    type(*window, "sle_auto_time", "7");
    const QString interval_stored = stored("auto_time");
    int page_during_the_wait = -1;
    during_first_request([&] {
        click(*window, "cbx_vip_new");
        click_tab(3);
        page_during_the_wait = tabs().currentIndex();
        click(*window, "cb_save");
        click(*window, "cb_4");
        click(*window, "cb_8");
        click(*window, "cb_exit");
    });
    run_tick();

    EXPECT_THAT(turn, Lt(500ms));
    EXPECT_EQ(page_during_the_wait, 3);
    EXPECT_THAT(boxes.take_texts(), ElementsAre(refused, refused, refused, exit_question));
    // Each message once, each recorded, and nothing of the operator's in between.
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;a[好味馆]", "13800000001;b[好味馆]"));
    EXPECT_THAT(queue(), ElementsAre("a|1", "b|1"));
    EXPECT_EQ(stored("auto_time"), interval_stored);
    // The box's unsaved text does not move the timer.
    EXPECT_EQ(timer().interval(), interval_stored.toInt() * 60'000);

    // What the operator asked to see meanwhile comes once the wait is over: the records of the page turned
    // to, and the template of the kind ticked.
    auto& records = control<uo_dw>(*window, "dw_1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return records.RowCount() == 2; }));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return text_of(*window, "sle_vip_new").startsWith("尊敬的#cust#sex:您好!"); }));
}

TEST_F(while_sending, a_locked_database_leaves_the_window_answering_and_the_operators_writes_wait_their_turn)
{
    enqueue("a");
    open();
    type(*window, "sle_auto_time", "7");
    const QString interval_stored = stored("auto_time");
    write_lock lock(home.database_path());
    QStringList queue_during_the_wait;
    int page_during_the_wait = -1;
    after(200ms, [&] {
        queue_during_the_wait = queue();
        click_tab(3);
        page_during_the_wait = tabs().currentIndex();
        click(*window, "cb_save");
        click(*window, "cb_4");
        lock.release();
    });
    run_tick();

    EXPECT_THAT(turn, Lt(500ms));
    EXPECT_THAT(queue_during_the_wait, ElementsAre("a|0"));
    EXPECT_EQ(page_during_the_wait, 3);
    EXPECT_THAT(boxes.take_texts(), ElementsAre(refused, refused));
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;a[好味馆]"));
    EXPECT_THAT(queue(), ElementsAre("a|1"));
    EXPECT_EQ(stored("auto_time"), interval_stored);
}

TEST_F(while_sending, exit_confirmed_during_a_send_ends_the_program_once_that_message_is_recorded)
{
    for (const char* text : {"a", "b"})
        enqueue(text);
    open();
    boxes.answer = box_answer::yes;
    bool open_after_yes = false;
    during_first_request([&] {
        click(*window, "cb_exit");
        open_after_yes = window->isVisible();
    });
    run_tick();

    EXPECT_TRUE(open_after_yes);
    EXPECT_FALSE(window->isVisible() || timer().isActive());
    EXPECT_THAT(boxes.take_texts(), ElementsAre(exit_question));
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;a[好味馆]"));
    EXPECT_THAT(queue(), ElementsAre("a|1", "b|0"));
}

TEST_F(while_sending, exit_confirmed_during_a_manual_send_ends_the_program_once_that_message_is_recorded)
{
    for (const char* text : {"a", "b"})
        enqueue(text);
    open();
    turn_to("tabpage_4");
    click(*window, "cb_2");
    boxes.answer = box_answer::yes;
    bool open_after_yes = false;
    during_first_request([&] {
        click(*window, "cb_exit");
        open_after_yes = window->isVisible();
    });
    click(*window, "cb_4");

    EXPECT_TRUE(open_after_yes);
    EXPECT_FALSE(window->isVisible());
    EXPECT_THAT(boxes.take_texts(), ElementsAre(exit_question));
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;a[好味馆]"));
    EXPECT_THAT(queue(), ElementsAre("a|1", "b|0"));
}

// The operator may leave a refusal unanswered, and the sending must not wait for that.
TEST_F(while_sending, a_refusal_left_open_holds_nothing)
{
    const auto shown_boxes = [] {
        QList<QMessageBox*> shown;
        for (QWidget* top_level : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(top_level); box && box->isVisible())
                shown << box;
        }
        return shown;
    };
    enqueue("a");
    enqueue("b");
    open();
    const auto real_boxes = show_box.replace(show_box_window);
    during_first_request([&] { click(*window, "cb_save"); });
    // A box that held the tick would hold it for good.
    QTimer::singleShot(3s, qApp, [&] {
        for (QMessageBox* box : shown_boxes())
            box->close();
    });
    run_tick();
    QStringList open_after_the_tick;
    for (QMessageBox* box : shown_boxes()) {
        open_after_the_tick << box->text();
        box->close();
    }

    EXPECT_THAT(open_after_the_tick, ElementsAre(refused));
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;a[好味馆]", "13800000001;b[好味馆]"));
    EXPECT_THAT(queue(), ElementsAre("a|1", "b|1"));
}

// The phrase library is a dialog of its own, which may be open when the timer runs out.
TEST_F(while_sending, the_phrase_library_refuses_a_change_while_a_message_waits_and_filters_after_the_wait)
{
    till.run("INSERT INTO t_ms_comm_used VALUES (1, '生日', '生日快乐', '祝福类'), (2, '折扣', '全场50%', "
             "'营销类')");
    enqueue("a");
    open();
    boxes.answer = box_answer::yes;
    bool filtered_after_the_wait = false;
    const when_open library("w_ms_comm_used", [&](QWidget& chooser) {
        during_first_request([&] {
            click(chooser, "cb_del");
            type(chooser, "sle_search", "生");
        });
        run_tick();
        const auto& list = control<uo_dw>(chooser, "dw_1");
        filtered_after_the_wait = QTest::qWaitFor(
            [&] { return list.RowCount() == 1 && list.GetItemString(1, "mess_title") == "生日"; });
        click(chooser, "cb_exit");
    });
    click(*window, "cb_vip_new");

    EXPECT_THAT(turn, Lt(500ms));
    EXPECT_THAT(boxes.take_texts(), ElementsAre(refused));
    EXPECT_TRUE(filtered_after_the_wait);
    EXPECT_THAT(till.rows("SELECT mess_title FROM t_ms_comm_used"), ElementsAre("生日", "折扣"));
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;a[好味馆]"));
    EXPECT_THAT(queue(), ElementsAre("a|1"));
}

// Ending the program from the error window asks no question, and still leaves no message unrecorded.
TEST_F(while_sending, ending_from_the_error_window_during_a_send_waits_for_that_message_s_record)
{
    for (const char* text : {"a", "b"})
        enqueue(text);
    open();
    QTimer::singleShot(0, qApp, [] { throw script_error(error_number::unexpected, "earlier"); });
    ASSERT_TRUE(QTest::qWaitFor([] { return !visible_windows("w_system_error").isEmpty(); }));
    QWidget& error = *visible_windows("w_system_error").first();
    during_first_request([&] { click(error, "cb_exit"); });
    run_tick();
    const bool was_ending = is_ending();

    // The program would end as its main loop returns; this one stands in for it, and the test goes on.
    set_ending(false);
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(); });
    QCoreApplication::exec();
    error.close();

    EXPECT_TRUE(was_ending);
    EXPECT_FALSE(timer().isActive());
    EXPECT_THAT(boxes.take_texts(), IsEmpty());
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;a[好味馆]"));
    EXPECT_THAT(queue(), ElementsAre("a|1", "b|0"));
}

// Whatever path an event takes to the connection, it gets nowhere near the work that waits: not inside its
// transaction, and not undoing it.
TEST_F(while_sending, a_statement_that_comes_while_another_waits_is_refused)
{
    open();
    ASSERT_TRUE(gnv_function->of_set_mess_parm("auto_time", "8"));
    // Uncommitted, as a tick's record is while the next write waits.
    ASSERT_TRUE(SQLCA.execute("update_mess_parm", {{"key", "auto_time"}, {"value", "10"}}));
    bool stored_meanwhile = true;
    QString reason;
    post([&] {
        stored_meanwhile = gnv_function->of_set_mess_parm("auto_time", "9");
        reason = SQLCA.SQLErrText;
        SQLCA.rollback();
    });
    handle_events_for(100ms);
    ASSERT_TRUE(SQLCA.commit());

    EXPECT_FALSE(stored_meanwhile);
    EXPECT_EQ(reason, statement_refused);
    EXPECT_EQ(stored("auto_time"), "10");
}

} // namespace
} // namespace smsbot
