#include "app/services/gnv_function.h"
#include "app/services/sqlca.h"
#include "mainwindow/w_botapp.h"
#include "rig/loopback_socket.h"
#include "sqlserver/sql_server_shop.h"
#include "support/operator.h"

#include <QTimer>

#include <thread>

namespace smsbot {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// A server that takes every connection and never says a word.
class silent_listener {
public:
    silent_listener()
    {
        socket_.listen();
        thread_ = std::thread([this] {
            while (auto client = socket_.accept())
                held_.push_back(std::move(client));
        });
    }
    ~silent_listener()
    {
        socket_.shut_down();
        thread_.join();
    }
    Q_DISABLE_COPY_MOVE(silent_listener)

    QString server_name() const { return QString("127.0.0.1,%1").arg(socket_.port()); }
    // Only after the client has given up.
    size_t connections() const { return held_.size(); }

private:
    rig::loopback_socket socket_ = rig::loopback_socket::bound_to(0);
    std::vector<rig::loopback_socket> held_;
    std::thread thread_;
};

class silent_server : public test::sql_server_shop {
protected:
    silent_server()
    {
        till.set_mess_parm("vip_new", "1/欢迎#cust");
        add_member(1, "sms_flag = '0'");
    }

    silent_listener silent;
};

TEST_F(silent_server, at_start_up_is_given_up_after_the_login_time_limit_and_named_as_the_cause)
{
    SQLCA.disconnect();
    store("ServerName", silent.server_name());

    // Without a time limit of its own, the login would go on after the test's.
    EXPECT_FALSE(gnv_function->of_connect_db());
    EXPECT_THAT(boxes.take_texts().value(0).toStdString(),
                HasSubstr("(错误信息：数据库服务器 " + silent.server_name().toStdString() +
                          " 在 5 秒内没有应答：[FreeTDS]"));
    // One login and no second one in another protocol.
    EXPECT_EQ(silent.connections(), 1U);
}

TEST_F(silent_server, after_a_lost_connection_holds_each_tick_only_for_its_login_and_sending_resumes)
{
    w_botapp window;
    auto& timer = *window.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    timer.stop();
    const auto run_out_timer = [&] {
        timer.start(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !timer.isActive() || timer.interval() != 0; }, 60'000));
    };

    server.hang_up_all();
    const QString real_server = SQLCA.ServerName;
    SQLCA.ServerName = silent.server_name();
    run_out_timer();
    for (QWidget* error : test::visible_windows("w_system_error"))
        error->close();
    run_out_timer();
    EXPECT_TRUE(timer.isActive());
    EXPECT_TRUE(test::control(window, "st_31").isVisible());
    EXPECT_THAT(gateway.take_messages(), IsEmpty());

    SQLCA.ServerName = real_server;
    run_out_timer();
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;欢迎张三[好味馆]"));
    EXPECT_TRUE(test::control(window, "st_32").isVisible());
}

} // namespace
} // namespace smsbot
