#include "app/services/gnv_function.h"
#include "mainwindow/w_botapp.h"
#include "sqlserver/sql_server_shop.h"
#include "support/operator.h"
#include "support/write_lock.h"

#include <QElapsedTimer>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace smsbot {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::Lt;

// The main window on SQL Server, whose statement waits while a till holds the lock of the rows it writes.
class busy_window : public test::sql_server_shop {
protected:
    void SetUp() override
    {
        sql_server_shop::SetUp();
        till.set_mess_parm("vip_new", "1/欢迎#cust");
        add_member(1, "sms_flag = '0'");
        window = std::make_unique<w_botapp>();
        timer().stop();
    }

    void TearDown() override
    {
        window.reset();
        sql_server_shop::TearDown();
    }

    QTimer& timer() const { return *window->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly); }

    std::unique_ptr<w_botapp> window;
};

TEST_F(busy_window, a_statement_that_waits_for_a_lock_leaves_the_window_answering)
{
    test::type(*window, "sle_auto_time", "7");
    const auto interval_stored = gnv_function->of_get_mess_parm("auto_time");
    test::write_lock lock(home.database_path());
    std::chrono::milliseconds late = std::chrono::milliseconds::max();
    int page_during_the_wait = -1;
    QElapsedTimer waited;
    waited.start();
    constexpr auto due = 200ms;
    QTimer::singleShot(due, qApp, [&] {
        late = std::chrono::milliseconds(waited.elapsed()) - due;
        QTabBar& bar = *test::control<QTabWidget>(*window, "tab_1").tabBar();
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(2).center());
        page_during_the_wait = bar.currentIndex();
        test::click(*window, "cb_save");
        lock.release();
    });
    timer().start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timer().isActive() || timer().interval() != 0; }, 10'000));

    EXPECT_THAT(late, Lt(500ms));
    EXPECT_EQ(page_during_the_wait, 2);
    EXPECT_THAT(boxes.take_texts(), ElementsAre("程序正在等待数据库或短信网关，请稍后再试。"));
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;欢迎张三[好味馆]"));
    EXPECT_EQ(till.value("SELECT sms_flag FROM t_rm_vip_info"), "1");
    EXPECT_EQ(gnv_function->of_get_mess_parm("auto_time"), interval_stored);
}

} // namespace
} // namespace smsbot
