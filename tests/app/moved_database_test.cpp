#include "app/services/sqlca.h"
#include "mainwindow/w_botapp.h"
#include "platform/datawindow/view/datawindow_control.h"
#include "support/operator.h"
#include "support/sending_shop.h"

#include <QTimer>

#include <filesystem>

namespace smsbot {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// The real main window on a store's file, which is deleted or replaced under it. The till lets go of the file
// meanwhile, as a shop's does while a backup is put back.
class moved_database : public sending_shop {
protected:
    void SetUp() override
    {
        sending_shop::SetUp();
        till.set_mess_parm("vip_new", "1/欢迎#cust");
        add_member(1, "sms_flag = '0'");
        window = std::make_unique<w_botapp>();
        timer().stop();
    }

    void TearDown() override { window.reset(); }

    QTimer& timer() const { return *window->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly); }

    void run_out_timer() const
    {
        timer().start(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !timer().isActive() || timer().interval() != 0; }));
    }

    bool paused() const
    {
        return timer().isActive() && control(*window, "st_31").isVisible() &&
               !control(*window, "st_32").isVisible();
    }

    // What the error window says; it is closed then.
    QString reported_error() const
    {
        const QList<QWidget*> errors = visible_windows("w_system_error");
        if (errors.size() != 1)
            return "windows: " + QString::number(errors.size());
        const auto& report = control<datawindow_control>(*errors[0], "dw_error");
        const QString message = or_empty(report.GetItemString(1, "message"));
        click(*errors[0], "cb_continue");
        return message;
    }

    // A copy of the file as it is now, with member 2 added; the till no longer holds the file.
    QString backup_with_a_new_member()
    {
        const QString backup = home.path("backup.db");
        till.run("VACUUM INTO ?", {backup});
        {
            const rig::till restored(backup);
            restored.run("INSERT INTO t_rm_vip_info (cust_no, cust_name, mobile, oper_time, sms_flag) "
                         "VALUES ('2', '李四', '13800000002', ?, '0')",
                         {format_date_time(clock.now)});
            restored.run("PRAGMA journal_mode = DELETE");
        }
        QSqlDatabase(till.connection()).close();
        return backup;
    }

    std::unique_ptr<w_botapp> window;
};

// Windows lets no other program delete or replace a file that SQLite holds open, so there the backup tool is
// refused and smsbot goes on with the file it has.
TEST_F(moved_database, cannot_be_deleted_or_replaced_on_windows_while_smsbot_holds_the_file)
{
#ifndef _WIN32
    GTEST_SKIP() << "elsewhere a file that is open can be deleted and replaced";
#endif
    run_out_timer();
    ASSERT_THAT(gateway.take_messages(), SizeIs(1));
    std::error_code refused;
    std::filesystem::rename(backup_with_a_new_member().toStdString(), home.database_path().toStdString(),
                            refused);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(QFile::remove(home.database_path()));
    run_out_timer();
    EXPECT_TRUE(control(*window, "st_32").isVisible());
    EXPECT_THAT(visible_windows("w_system_error"), IsEmpty());
}

TEST_F(moved_database, a_backup_moved_over_the_file_stops_sending_and_is_opened_before_the_next_message)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows refuses to replace a file that SQLite holds open";
#endif
    run_out_timer();
    ASSERT_THAT(gateway.take_messages(), ElementsAre("13800000001;欢迎张三[好味馆]"));

    std::filesystem::rename(backup_with_a_new_member().toStdString(), home.database_path().toStdString());
    run_out_timer();
    EXPECT_TRUE(paused());
    EXPECT_THAT(reported_error().toStdString(),
                HasSubstr("数据库文件已被删除或替换：" + home.database_path().toStdString()));
    EXPECT_THAT(gateway.take_messages(), IsEmpty());

    run_out_timer();
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000002;欢迎李四[好味馆]"));
    EXPECT_TRUE(control(*window, "st_32").isVisible());
    EXPECT_THAT(visible_windows("w_system_error"), IsEmpty());
    ASSERT_TRUE(QSqlDatabase(till.connection()).open());
    EXPECT_THAT(till.rows("SELECT cust_no FROM t_ms_send ORDER BY flow_id"), ElementsAre("1", "2"));
}

TEST_F(moved_database, a_deleted_file_sends_nothing_until_one_is_back_at_the_path)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows refuses to delete a file that SQLite holds open";
#endif
    run_out_timer();
    ASSERT_THAT(gateway.take_messages(), SizeIs(1));
    const QString backup = backup_with_a_new_member();

    ASSERT_TRUE(QFile::remove(home.database_path()));
    run_out_timer();
    EXPECT_TRUE(paused());
    EXPECT_THAT(reported_error().toStdString(), HasSubstr("数据库文件已被删除或替换"));
    run_out_timer();
    EXPECT_TRUE(paused());
    EXPECT_THAT(visible_windows("w_system_error"), IsEmpty());
    EXPECT_FALSE(QFile::exists(home.database_path()));

    ASSERT_TRUE(QFile::rename(backup, home.database_path()));
    run_out_timer();
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000002;欢迎李四[好味馆]"));
}

} // namespace
} // namespace smsbot
