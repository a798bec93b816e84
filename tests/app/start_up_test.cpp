#include "app/botapp.h"
#include "app/services/edition.h"
#include "app/services/gb_setup_done.h"
#include "app/services/gnv_gvar.h"
#include "app/services/sqlca.h"
#include "dialogs/w_message_setup.h"
#include "mainwindow/w_botapp.h"
#include "messaging/gateway_settings.h"
#include "platform/os/host.h"
#include "platform/os/registry.h"
#include "platform/ui/printing.h"
#include "rig/scratch_home.h"
#include "rig/stand_in_gateway.h"
#include "rig/till.h"
#include "support/operator.h"
#include "support/seams.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QMessageBox>

namespace smsbot {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr auto own_key = R"(HKEY_LOCAL_MACHINE\Software\torv\smspilot)";
constexpr auto head_office_key = R"(HKEY_LOCAL_MACHINE\Software\torv\torveat6\sqlca_hq)";

class start_up : public testing::Test {
protected:
    start_up()
    {
        till.run_file("sqlite/schema.sql");
        EXPECT_TRUE(registry::set(own_key, "AppDir", home.path()));
    }

    int run()
    {
        return static_cast<botapp*>(qApp)->run({.ask_gateway_settings = gateway_dialog,
                                                .open_main_window = main_window,
                                                .missing_gateway_part = missing_gateway_parameter});
    }

    void install_fully()
    {
        home.install(edition::store);
        till.set_gateway(gateway.address());
    }

    rig::stand_in_gateway gateway;
    rig::scratch_home home;
    rig::till till{home.database_path()};
    box_recorder boxes;
    std::function<QString()> gateway_dialog = [] { return w_message_setup().Open(); };
    std::function<QWidget*()> main_window = [] { return new w_botapp; };
};

TEST_F(start_up, a_first_start_leads_from_no_settings_to_a_window_that_sends)
{
    ASSERT_TRUE(registry::set(head_office_key, "DBMS", "SQLite"));
    ASSERT_TRUE(registry::set(head_office_key, "Database", home.database_path()));
    till.run("INSERT INTO t_ms_send (mess, mobile) VALUES ('你好', '13800000001')");

    const when_open chooser("w_version_setup", [](QWidget& window) {
        click(window, "cbx_1");
        EXPECT_FALSE(is_ticked(window, "cbx_2"));
        click(window, "cb_ok");
    });
    const when_open account("w_message_setup", [&](QWidget& window) {
        select(window, "ddlb_supplier", "吉信通");
        type(window, "sle_addr", gateway.address());
        for (const char* box : {"sle_user", "sle_pass", "sle_mess_name"})
            type(window, box, "店");
        click(window, "cb_1");
    });
    const when_open sending("w_botapp", [&](QWidget& window) {
        EXPECT_TRUE(gb_setup_done);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !gateway.received().empty(); }, 30'000));
        boxes.answer = box_answer::yes;
        click(window, "cb_exit");
    });

    EXPECT_EQ(run(), 0);
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;你好[店]"));
    EXPECT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(registry::get(own_key, "AppVerName"), "torveat6_hq");
    EXPECT_FALSE(SQLCA.is_connected());
}

TEST_F(start_up, a_till_that_holds_the_write_lock_is_told_at_once_and_the_program_starts_when_it_lets_go)
{
    install_fully();
    // A shop's file before the first start, with a till in the middle of a sale.
    till.run("PRAGMA journal_mode = DELETE");
    till.run("INSERT INTO t_ms_send (mess, mobile) VALUES ('你好', '13800000001')");
    till.run("BEGIN IMMEDIATE");
    till.run("UPDATE t_rm_vip_info SET sms_flag = '1'");

    const when_open busy("w_waiting_box", [&](QWidget& window) {
        EXPECT_THAT(dynamic_cast<QMessageBox&>(window).text().toStdString(),
                    testing::HasSubstr("数据库 " + home.database_path().toStdString() + " 正忙"));
        EXPECT_FALSE(SQLCA.is_connected());
        till.run("COMMIT");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10'000));
    });
    const when_open sending("w_botapp", [&](QWidget& window) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !gateway.received().empty(); }, 30'000));
        boxes.answer = box_answer::yes;
        click(window, "cb_exit");
    });

    EXPECT_EQ(run(), 0);
    EXPECT_THAT(gateway.take_messages(), ElementsAre("13800000001;你好[好味馆]"));
}

TEST_F(start_up, escape_in_the_gateway_dialog_ends_the_program_although_the_chooser_answered_yes)
{
    home.install("");
    const when_open chooser("w_version_setup", [](QWidget& window) { click(window, "cb_ok"); });
    const when_open account("w_message_setup", press_escape);
    EXPECT_NE(run(), 0);
    EXPECT_THAT(boxes.shown, IsEmpty());
}

TEST_F(start_up, a_missing_gateway_user_or_password_is_asked_for)
{
    for (const char* parameter : {"link_net_user", "link_net_pass"}) {
        install_fully();
        till.set_sys_parm(parameter, {});
        const when_open account("w_message_setup", [](QWidget& window) { click(window, "cb_3"); });
        EXPECT_NE(run(), 0) << parameter;
        EXPECT_THAT(boxes.take_texts(), ElementsAre("请设置短信连接参数用户和密码！"));
    }
}

TEST_F(start_up, a_database_that_cannot_be_used_ends_the_program_before_any_window_opens)
{
    install_fully();
    gateway_dialog = [] {
        ADD_FAILURE() << "the gateway dialog opened";
        return QString();
    };
    main_window = [] {
        ADD_FAILURE() << "the main window opened";
        auto* window = new QWidget;
        QTimer::singleShot(0, window, &QWidget::close);
        return window;
    };
    QLockFile running_copy(home.database_path() + "-smsbot.lock");
    const std::pair<std::function<void()>, QString> cases[]{
        {[&] { ASSERT_TRUE(registry::set(home.connection_key, "Database", home.path("gone.db"))); },
         "不能连接到数据库:" + home.path("gone.db") + "！\n(错误信息：数据库文件不存在)"},
        {[&] {
             ASSERT_TRUE(registry::set(home.connection_key, "Database", home.database_path()));
             ASSERT_TRUE(running_copy.tryLock(0));
         },
         "短信自动发送系统已经在计算机[" + host::computer_name() + "]上运行！"},
    };
    for (const auto& [arrange, refusal] : cases) {
        arrange();
        EXPECT_NE(run(), 0);
        EXPECT_THAT(boxes.take_texts(), ElementsAre(refusal));
        EXPECT_FALSE(SQLCA.is_connected());
    }
    EXPECT_TRUE(running_copy.isLocked());
    EXPECT_FALSE(QFile::exists(home.path("gone.db")));
}

TEST_F(start_up, reads_the_gateway_time_limit_from_smsbot_ini_in_the_home_folder)
{
    using namespace std::chrono_literals;
    install_fully();
    std::chrono::milliseconds limit{};
    main_window = [&] {
        limit = gnv_gvar->gateway_time_limit;
        auto* window = new QWidget;
        QTimer::singleShot(0, window, &QWidget::close);
        return window;
    };
    const std::pair<QByteArray, std::chrono::milliseconds> cases[]{
        {"timeout_seconds=2.5", 2500ms}, {"timeout_seconds=100000", 24h}, {"timeout_seconds=0", 30s},
        {"timeout_seconds=-4", 30s},     {"timeout_seconds=soon", 30s},   {"", 30s},
    };
    for (const auto& [line, expected] : cases) {
        home.write("smsbot.ini", "[gateway]\n" + line + "\n");
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(limit, expected) << line.toStdString();
    }
}

TEST_F(start_up, the_chooser_stays_open_when_it_cannot_write_and_shows_its_name_in_a_development_run)
{
    const QByteArray damaged = "[broken\n";
#ifdef _WIN32
    // No such hive: Windows refuses every write there, as it does in HKEY_LOCAL_MACHINE to an operator.
    qputenv(registry::root_variable, "HKEY_NOWHERE");
#else
    home.write("registry.ini", damaged);
#endif
    qputenv("SMSBOT_DEV", "1");
    const auto back = qScopeGuard([folder = QDir::currentPath()] { QDir::setCurrent(folder); });
    QDir::setCurrent(home.path());

    const when_open chooser("w_version_setup", [&](QWidget& window) {
        click(window, "cb_ok");
        EXPECT_EQ(window.windowTitle(), "选择数据库[w_version_setup]");
        const QString refusal = boxes.take_texts().value(0);
        EXPECT_TRUE(refusal.startsWith("不能保存安装信息！\n" + registry::write_advice()))
            << refusal.toStdString();
        click(window, "cb_exit");
    });
    EXPECT_NE(run(), 0);
#ifndef _WIN32
    EXPECT_EQ(home.read("registry.ini"), damaged);
#endif
}

TEST_F(start_up, the_chooser_writes_the_program_folder_that_start_up_worked_out)
{
    ASSERT_TRUE(registry::remove(own_key, "AppDir"));
    qputenv("SMSBOT_DEV", "1");
    const auto back = qScopeGuard([folder = QDir::currentPath()] { QDir::setCurrent(folder); });
    QDir::setCurrent(home.path());

    const when_open chooser("w_version_setup", [](QWidget& window) { click(window, "cb_ok"); });
    EXPECT_NE(run(), 0);
    EXPECT_EQ(registry::get(own_key, "AppDir"), QDir::toNativeSeparators(home.path()));
    // The store's connection values were never set: the refusal says where the administrator should put them.
    const QStringList refusals = boxes.take_texts();
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_TRUE(refusals[0].startsWith("不能连接到数据库:！\n(错误信息：没有找到数据库连接参数："));
    EXPECT_THAT(refusals[0].toStdString(), HasSubstr(R"(torv\torveat6\sqlca)"));
    EXPECT_THAT(refusals[0].toStdString(), HasSubstr("中没有 Database，也没有 ServerName"));
#ifndef _WIN32
    EXPECT_THAT(refusals[0].toStdString(),
                HasSubstr(QDir::toNativeSeparators(home.path("registry.ini")).toStdString()));
#endif
}

#ifndef _WIN32
// The file holds the database password; one that an older installation left readable is made private.
TEST_F(start_up, a_registry_file_that_other_accounts_can_read_is_made_private_and_the_operator_told)
{
    home.install(edition::store);
    QFile file(home.path("registry.ini"));
    ASSERT_TRUE(file.setPermissions(file.permissions() | QFile::ReadGroup | QFile::ReadOther));
    gateway_dialog = [] { return QString("0"); };

    EXPECT_NE(run(), 0);
    EXPECT_EQ(file.permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_THAT(boxes.take_texts(),
                ElementsAre(QDir::toNativeSeparators(home.path("registry.ini")) +
                            " 存有数据库密码，其他账户也能读取：已改为只有本账户能读写（0600）。"));

    // Once private, it is left alone and nothing is said.
    EXPECT_NE(run(), 0);
    EXPECT_THAT(boxes.take_texts(), IsEmpty());
}
#endif

TEST_F(start_up, an_error_during_start_up_is_shown_and_can_be_printed)
{
    install_fully();
    const stopped_clock clock;
    print_job printed;
    const auto printer = print.replace([&](const print_job& job) { printed = job; });
    const auto here = std::source_location::current();
    main_window = [&]() -> QWidget* { throw script_error(error_number::null_object, "坏了", here); };

    const when_open error("w_system_error", [](QWidget& window) {
        click(window, "cb_print");
        click(window, "cb_continue");
    });
    EXPECT_NE(run(), 0);
    EXPECT_EQ(printed.name, "System Error");
    EXPECT_THAT(printed.lines,
                ElementsAre("System error message - " +
                                QLocale::system().toString(clock.now.date(), QLocale::ShortFormat) +
                                " - 12:00:00",
                            " ", "Error Number  : 2", "Error Message : 坏了",
                            "Window/Menu   : ", "Object        : start_up_test", "Event         : TestBody",
                            "Line Number   : " + QString::number(here.line())));
}

TEST_F(start_up, any_exception_from_a_timer_opens_the_error_window_whose_exit_asks_no_question)
{
    install_fully();
    main_window = [] {
        auto* window = new w_botapp;
        auto* timer = new QTimer(window);
        timer->setSingleShot(true);
        timer->callOnTimeout([] { throw 42; });
        timer->start(0);
        return window;
    };
    const when_open error("w_system_error", [](QWidget& window) {
        EXPECT_EQ(text_of(window, "where"), "w_botapp");
        click(window, "cb_exit");
        window.hide();
    });
    EXPECT_EQ(run(), 0);
    EXPECT_THAT(boxes.shown, IsEmpty());
    EXPECT_FALSE(SQLCA.is_connected());
}

// The application loads Qt's translation where Qt looks for it, beside the program on Windows.
TEST(qt_texts, the_menu_of_a_text_box_is_in_chinese)
{
    QLineEdit box;
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0);
    EXPECT_THAT(texts,
                ElementsAre("撤消(&U)", "重做(&R)", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除", "全选"));
}

} // namespace
} // namespace smsbot
