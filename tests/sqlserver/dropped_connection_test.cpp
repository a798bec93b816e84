#include "app/services/gnv_function.h"
#include "app/services/sqlca.h"
#include "mainwindow/w_botapp.h"
#include "platform/datawindow/view/datawindow_control.h"
#include "platform/runtime/script_error.h"
#include "sqlserver/sql_server_shop.h"
#include "support/operator.h"

#include <QTimer>

namespace smsbot {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

class dropped_connection : public test::sql_server_shop {
protected:
    dropped_connection()
    {
        till.set_mess_parm("vip_new", "1/欢迎#cust");
        add_member(1, "sms_flag = '0'");
    }
};

// The message was claimed before its request, so it is in doubt until the outcome is written, first thing
// once the server is back.
TEST_F(dropped_connection, no_further_message_goes_out_once_the_server_is_gone_and_the_outcome_is_kept)
{
    add_member(2, "sms_flag = '0'");
    gateway.respond_with([this](const rig::received_sms& sms) {
        server.refuse();
        server.hang_up_all();
        return rig::gateway_reply::accepting(sms);
    });
    EXPECT_THROW(run_jobs(context, {}), connection_lost);
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;欢迎张三[店]"));
    EXPECT_THROW(tick(), connection_lost);
    EXPECT_THAT(gateway.take_messages(), IsEmpty());
    EXPECT_THAT(till.rows("SELECT cust_no, region, in_doubt FROM t_ms_send"), ElementsAre("1|0|1"));

    gateway.respond_with(rig::gateway_reply::accepting);
    server.accept();
    ASSERT_TRUE(gnv_function->of_reconnect_db()) << SQLCA.SQLErrText.toStdString();
    EXPECT_THAT(tick(), ElementsAre("13800000002;欢迎张三[店]"));
    EXPECT_THAT(till.rows("SELECT cust_no, region, in_doubt FROM t_ms_send"), ElementsAre("1|1|0", "2|1|0"));
}

TEST_F(dropped_connection, sending_resumes_once_the_server_is_back)
{
    server.refuse();
    server.hang_up_all();
    EXPECT_THROW(tick(), connection_lost);
    EXPECT_FALSE(SQLCA.is_connected());
    EXPECT_FALSE(gnv_function->of_reconnect_db());
    EXPECT_THAT(gateway.take_messages(), IsEmpty());

    server.accept();
    ASSERT_TRUE(gnv_function->of_reconnect_db()) << SQLCA.SQLErrText.toStdString();
    EXPECT_THAT(tick(), ElementsAre("13800000001;欢迎张三[店]"));
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_EQ(till.value("SELECT sms_flag FROM t_rm_vip_info"), "1");
    EXPECT_TRUE(sessions_become(1));
}

// The real main window. It ticks only when a test runs its timer out.
class main_loop : public dropped_connection {
protected:
    void SetUp() override
    {
        dropped_connection::SetUp();
        window = std::make_unique<w_botapp>();
        timer().stop();
    }

    void TearDown() override
    {
        window.reset();
        dropped_connection::TearDown();
    }

    QTimer& timer() const { return *window->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly); }

    void run_out_timer() const
    {
        timer().start(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !timer().isActive() || timer().interval() != 0; }));
    }

    // The label that says sending is paused, and not the one that says all is well; the timer still runs.
    bool paused() const
    {
        return timer().isActive() && test::control(*window, "st_31").isVisible() &&
               !test::control(*window, "st_32").isVisible();
    }

    std::unique_ptr<w_botapp> window;
};

TEST_F(main_loop, reports_a_lost_server_once_sends_nothing_meanwhile_and_resumes_when_it_answers)
{
    run_out_timer();
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;欢迎张三[好味馆]"));

    add_member(2, "sms_flag = '0'");
    server.refuse();
    server.hang_up_all();
    run_out_timer();
    EXPECT_TRUE(paused());
    const QList<QWidget*> errors = test::visible_windows("w_system_error");
    ASSERT_THAT(errors, SizeIs(1));
    EXPECT_FALSE(errors[0]->isModal());
    const auto& report = test::control<datawindow_control>(*errors[0], "dw_error");
    EXPECT_THAT(or_empty(report.GetItemString(1, "message")).toStdString(),
                HasSubstr("与数据库服务器的连接已断开"));
    test::click(*errors[0], "cb_continue");

    // Refused twice, then found in use by another copy: each tick tries again, quietly.
    const auto quiet_tick = [&] {
        run_out_timer();
        EXPECT_TRUE(paused());
        EXPECT_THAT(test::visible_windows("w_system_error"), IsEmpty());
    };
    quiet_tick();
    quiet_tick();
    server.accept();
    const auto other = other_copy("收银台");
    quiet_tick();
    EXPECT_THAT(gateway.take_messages(), IsEmpty());

    other->disconnect();
    ASSERT_TRUE(sessions_become(0));
    run_out_timer();
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000002;欢迎张三[好味馆]"));
    EXPECT_TRUE(test::control(*window, "st_32").isVisible());
    run_out_timer();
    EXPECT_THAT(gateway.take_messages(), IsEmpty());
    EXPECT_THAT(till.rows("SELECT cust_no FROM t_ms_send ORDER BY flow_id"), ElementsAre("1", "2"));
    EXPECT_THAT(test::visible_windows("w_system_error"), IsEmpty());
    EXPECT_THAT(boxes.take_texts(), IsEmpty());
}

} // namespace
} // namespace smsbot
