#include "app/services/edition.h"
#include "app/services/gnv_function.h"
#include "mainwindow/main_window.h"
#include "platform/os/autostart.h"
#include "platform/os/file_access.h"
#include "platform/os/registry.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QWheelEvent>

namespace smsbot {
namespace {

using namespace test;
using testing::ElementsAre;
using settings = main_window;

const struct {
    QString key, check_box;
    QStringList fields;
    QString picker = {}, template_box = {};
} kinds[]{
    {"vip", "cbx_vip", {"sle_vip", "sle_vip_info", "em_vip"}, "cb_vip", "sle_vip_info"},
    {"acc_num", "cbx_acc_num", {"sle_acc_num", "sle_acc_num_info"}, "cb_acc_num", "sle_acc_num_info"},
    {"card_type", "cbx_card_type", {"sle_card_type_info"}, "cb_card_type", "sle_card_type_info"},
    {"card_save", "cbx_card_save", {"sle_card_save_info"}, "cb_card_save", "sle_card_save_info"},
    {"vip_new", "cbx_vip_new", {"sle_vip_new"}, "cb_vip_new", "sle_vip_new"},
    {"savecard_pay", "cbx_savecard_pay", {"sle_savecard_pay"}, "cb_savecard_pay", "sle_savecard_pay"},
    {"vip_giv3", "cbx_vip_giv3", {"sle_vip_giv3"}, "cb_vip_giv3", "sle_vip_giv3"},
    {"vip_giv6", "cbx_vip_giv6", {"sle_vip_giv6"}, "cb_vip_giv6", "sle_vip_giv6"},
    {"vip_givf", "cbx_vip_givf", {"sle_vip_givf"}, "cb_vip_givf", "sle_vip_givf"},
    {"card_little",
     "cbx_card_little",
     {"sle_card_little", "sle_card_little_c"},
     "cb_card_little",
     "sle_card_little_c"},
    {"consumer_auto",
     "cbx_consumer_auto",
     {"sle_consumer_auto", "sle_consumer_auto_c"},
     "cb_consumer_auto",
     "sle_consumer_auto_c"},
    {"book_pt", "cbx_1", {"sle_1"}, "cb_6", "sle_1"},
    {"book_yh", "cbx_2", {"sle_2"}, "cb_7", "sle_2"},
    {"daysum", "cbx_daysum", {"sle_daysum_d", "sle_daysum_f", "sle_boss"}},
    {"recommend", "cbx_recommend", {}},
};

// A box that holds a number gets a number of its own, every other box its name.
QStringList values_of(const QStringList& boxes)
{
    static const QHash<QString, QString> numbers{
        {"sle_vip", "3"},
        {"em_vip", "08"},
        {"sle_acc_num", "1000.5"},
        {"sle_card_little", " 99.90"},
        {"sle_consumer_auto", ".5"},
        {"sle_daysum_d", "21"},
        {"sle_daysum_f", "05"},
    };
    QStringList values;
    for (const QString& box : boxes)
        values << numbers.value(box, box);
    return values;
}

TEST_F(settings, every_field_is_loaded_into_its_own_box_and_saved_back_unchanged)
{
    for (const auto& kind : kinds)
        till.set_mess_parm(kind.key, (QStringList{"1"} + values_of(kind.fields)).join(u'/'));
    open();
    till.run("DELETE FROM t_ms_parm");
    click(*window, "cb_save");

    for (const auto& kind : kinds) {
        EXPECT_TRUE(is_ticked(*window, kind.check_box));
        for (const QString& box : kind.fields)
            EXPECT_EQ(text_of(*window, box), values_of({box}).front());
        EXPECT_EQ(stored(kind.key), (QStringList{"1"} + values_of(kind.fields)).join(u'/'));
    }
    EXPECT_THAT(boxes.take_texts(), ElementsAre("保存成功!"));
}

TEST_F(settings, odd_stored_values_get_their_defaults)
{
    till.set_mess_parm("vip", " 1/3");
    till.set_mess_parm("daysum", "1/0/0");
    till.set_mess_parm("auto_hour", "0");
    till.set_mess_parm("book_pt", "0/abc");
    till.set_sys_parm("book_sms", "1");
    till.set_sys_parm("mess_supplier", "NONE");
    open();
    type(*window, "sle_vip_info", "");
    click(*window, "cb_save");

    EXPECT_EQ(stored("vip"), "0/3/ /09");
    EXPECT_EQ(stored("daysum"), "1/23/59/ ");
    EXPECT_EQ(stored("auto_hour"), "3");
    EXPECT_EQ(stored("book_pt") + stored("book_yh"), "1/abc1/ ");
    EXPECT_EQ(gateway.address(), text_of(*window, "sle_addr"));
    EXPECT_EQ(till.value("SELECT parm_value FROM t_sys_parm WHERE parm_id = 'mess_supplier'"), "NONE");
}

TEST_F(settings, autostart_and_its_delay_last_until_the_next_start)
{
    open();
    turn_to("tabpage_3");
    EXPECT_EQ(text_of(*window, "em_auto_sleep"), "20");
    EXPECT_FALSE(control(*window, "em_auto_sleep").isEnabled());
    click(*window, "cbx_auto_startup");
    type(*window, "em_auto_sleep", " 45 ");
    click(*window, "cbx_3");
    click(*window, "cb_save");

    open();
    EXPECT_TRUE(is_ticked(*window, "cbx_auto_startup") && is_ticked(*window, "cbx_3"));
    EXPECT_EQ(text_of(*window, "em_auto_sleep"), "45");
    turn_to("tabpage_3");
    click(*window, "cbx_auto_startup");
    click(*window, "cb_save");
    EXPECT_FALSE(autostart::is_enabled(QCoreApplication::applicationFilePath()));
}

// An operator who may not write in the program's folder can save all the same.
TEST_F(settings, smsbot_ini_is_written_only_when_the_delay_changes)
{
    open();
    click(*window, "cb_save");
    EXPECT_FALSE(QFile::exists(home.path("smsbot.ini")));

    const QByteArray written =
        "; 管理员\r\n[smspilot]\r\nem_auto_sleep=30\r\n[balance]\r\nlibrary=C:\\pos\\d.dll\r\n";
    home.write("smsbot.ini", written);
    const QDateTime long_ago = QDateTime::currentDateTime().addYears(-1);
    {
        QFile file(home.path("smsbot.ini"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) &&
                    file.setFileTime(long_ago, QFile::FileModificationTime));
    }
    open();
    click(*window, "cb_save");
    EXPECT_EQ(QFileInfo(home.path("smsbot.ini")).lastModified().toSecsSinceEpoch(),
              long_ago.toSecsSinceEpoch());

    turn_to("tabpage_3");
    click(*window, "cbx_auto_startup");
    type(*window, "em_auto_sleep", "5");
    click(*window, "cb_save");
    EXPECT_EQ(home.read("smsbot.ini"), QByteArray(written).replace("=30", "=5"));
    EXPECT_THAT(boxes.take_texts(), ElementsAre("保存成功!", "保存成功!", "保存成功!"));
}

TEST_F(settings, a_refused_save_leads_to_the_box_and_writes_only_what_came_before_the_check)
{
    const struct {
        QString box, text, page, message;
        QStringList rows;
    } cases[]{
        {"sle_auto_time", "0.5", "tabpage_3", "自动发送时间间隔不能小于1分钟", {"auto_time|1"}},
        {"sle_vip_info", "8/8", "tabpage_1", "会员生日的短信模板中不能包含“/”！", {"auto_time|1"}},
        {"sle_addr", " ", "tabpage_3", "连接网址不能为空！", {"auto_time|1"}},
        {"sle_user", "", "tabpage_3", "登录用户不能为空！", {"auto_time|1"}},
        {"sle_pass", " ", "tabpage_3", "密码不能为空！", {"auto_time|1"}},
        {"em_1", "00", "tabpage_3", "发送多少小时内的时间小于等于0小时", {"auto_time|05"}},
    };
    for (const auto& c : cases) {
        open();
        type(*window, "sle_auto_time", "05");
        type(*window, c.box, c.text);
        turn_to("tabpage_4");
        click(*window, "cb_save");
        EXPECT_THAT(boxes.take_texts(), ElementsAre(c.message));
        EXPECT_EQ(tabs().currentWidget()->objectName(), c.page);
        EXPECT_EQ(window->focusWidget()->objectName(), c.box);
        EXPECT_EQ(till.rows("SELECT parm_id, parm_value FROM t_ms_parm"), c.rows);
    }
}

// A points threshold of "abc" would read as 0, which every member has reached.
TEST_F(settings, a_number_box_takes_only_a_number_of_its_kind_and_the_save_refuses_a_stored_one_that_is_none)
{
    const struct {
        const char* edition;
        QString box, key, value, shown, page, message;
    } cases[]{
        {edition::hotel, "sle_vip", "vip", "1/3.5/t/09", "3.5", "tabpage_1",
         "会员生日的提前天数必须是整数！"},
        {edition::hotel, "em_vip", "vip", "1/3/t/9点", "9点", "tabpage_1",
         "会员生日的发送时间必须是0到23之间的整数！"},
        {edition::hotel, "sle_acc_num", "acc_num", "1/abc/t", "abc", "tabpage_1",
         "积分达标的积分必须是数字！"},
        {edition::hotel, "sle_card_little", "card_little", "1/ /t", " ", "tabpage_1",
         "余额提醒的余额必须是数字！"},
        {edition::head_office, "sle_consumer_auto", "consumer_auto", "1/-5/t", "-5", "tabpage_1",
         "消费通知的最低金额必须是数字！"},
        {edition::hotel, "sle_daysum_d", "daysum", "1/24/00/1", "24", "tabpage_2",
         "销售日报的发送时间（时）必须是0到23之间的整数！"},
        {edition::hotel, "sle_daysum_f", "daysum", "1/22/6O/1", "6O", "tabpage_2",
         "销售日报的发送时间（分）必须是0到59之间的整数！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        till.set_mess_parm(c.key, c.value);
        const QStringList before = till.rows("SELECT parm_id, parm_value FROM t_ms_parm ORDER BY 1");
        open(c.edition);
        EXPECT_EQ(text_of(*window, c.box), c.shown);
        click(*window, "cb_save");
        EXPECT_THAT(boxes.take_texts(), ElementsAre(c.message));
        EXPECT_EQ(tabs().currentWidget()->objectName(), c.page);
        EXPECT_EQ(window->focusWidget()->objectName(), c.box);
        EXPECT_EQ(till.rows("SELECT parm_id, parm_value FROM t_ms_parm ORDER BY 1"), before);

        // A box that dropped the "e" would save 13.
        type(*window, c.box, "1e3");
        EXPECT_EQ(text_of(*window, c.box), "1e3");
        click(*window, "cb_save");
        EXPECT_THAT(boxes.take_texts(), ElementsAre(c.message));
        EXPECT_EQ(till.rows("SELECT parm_id, parm_value FROM t_ms_parm ORDER BY 1"), before);
        till.run("DELETE FROM t_ms_parm WHERE parm_id = ?", {c.key});
    }

    // Not to be changed on this edition, so kept as it was.
    till.set_mess_parm("consumer_auto", "0/abc/ ");
    open(edition::store);
    click(*window, "cb_save");
    EXPECT_THAT(boxes.take_texts(), ElementsAre("保存成功!"));
    EXPECT_EQ(stored("consumer_auto"), "0/abc/ ");
}

TEST_F(settings, what_was_typed_in_a_number_box_is_kept_and_saved_only_when_it_is_a_plain_number)
{
    const struct {
        QString box, typed, message;
    } cases[]{
        {"sle_vip", "1.5", "会员生日的提前天数必须是整数！"},
        {"sle_acc_num", "1.2.3", "积分达标的积分必须是数字！"},
        {"sle_acc_num", "１２", "积分达标的积分必须是数字！"},
        {"sle_acc_num", "+5", "积分达标的积分必须是数字！"},
        {"sle_card_little", QString(30, u'9'), "余额提醒的余额太大！"},
        {"sle_vip", QString(30, u'9'), "会员生日的提前天数太大！"},
        {"em_1", "1e3", "时间范围的小时数必须是整数！"},
        {"em_1", "-5", "时间范围的小时数必须是整数！"},
        {"sle_auto_time", "abc", "自动发送时间间隔必须是数字！"},
        {"sle_auto_time", "１２", "自动发送时间间隔必须是数字！"},
        {"sle_auto_time", QString(30, u'9'), "自动发送时间间隔太大！"},
    };
    const QStringList before = till.rows("SELECT parm_id, parm_value FROM t_ms_parm");
    open(edition::hotel);
    for (const auto& c : cases) {
        SCOPED_TRACE((c.box + " " + c.typed).toStdString());
        type(*window, "sle_auto_time", "5");
        type(*window, c.box, c.typed);
        EXPECT_EQ(text_of(*window, c.box), c.typed);
        click(*window, "cb_save");
        EXPECT_THAT(boxes.take_texts(), ElementsAre(c.message));
        EXPECT_EQ(window->focusWidget()->objectName(), c.box);
        EXPECT_EQ(till.rows("SELECT parm_id, parm_value FROM t_ms_parm"), before);
        type(*window, c.box, "12");
    }
    click(*window, "cb_save");
    EXPECT_THAT(boxes.take_texts(), ElementsAre("保存成功!"));
    EXPECT_EQ(stored("auto_hour"), "12");
}

// These two have no text of their own: a blank template would send the signature alone.
TEST_F(settings, a_kind_without_a_built_in_text_is_saved_ticked_only_with_a_template)
{
    open();
    for (const char* box : {"cbx_vip", "cbx_acc_num", "cbx_card_save"})
        click(*window, box);
    type(*window, "sle_vip_info", "  ");
    const struct {
        QString box, message;
    } refused[]{{"sle_vip_info", "会员生日的短信模板不能为空！"},
                {"sle_acc_num_info", "积分达标的短信模板不能为空！"}};
    for (const auto& c : refused) {
        turn_to("tabpage_3");
        click(*window, "cb_save");
        EXPECT_THAT(boxes.take_texts(), ElementsAre(c.message));
        EXPECT_EQ(tabs().currentWidget()->objectName(), "tabpage_1");
        EXPECT_EQ(window->focusWidget()->objectName(), c.box);
        EXPECT_EQ(stored("vip") + stored("acc_num"), "");
        type(*window, c.box, "生日快乐");
    }
    click(*window, "cb_save");
    EXPECT_THAT(boxes.take_texts(), ElementsAre("保存成功!"));
    EXPECT_EQ(stored("card_save"), "1/ ");
}

TEST_F(settings, switching_on_a_kind_that_would_text_old_events_asks_first_and_no_is_the_default)
{
    add_member(1, "sms_flag = '0', oper_time = '2019-03-01 09:00:00'");
    add_member(2, "sms_flag = '0'");
    const auto top_up = [&](const QString& time, const QString& flag = "0") {
        till.run("INSERT INTO t_rm_card_save (cust_no, amount, oper_time, sms_flag) VALUES (2, 50, ?, ?)",
                 {time, flag});
    };
    top_up("2020-01-05 10:00:00");
    top_up("2023-12-31 23:59:59");
    top_up("2019-06-01 10:00:00", "1");
    top_up("2024-05-20 08:00:00");
    const QString question = "保存后将立即发送今天以前的记录的短信：\n"
                             "新增会员：1 条，最早的在 2019-03-01\n"
                             "会员充值：2 条，最早的在 2020-01-05\n\n"
                             "每条短信都要收费。只想发送最近的短信，请选“否”，再勾选“限定时间范围”。\n"
                             "确定要保存吗？";
    const QStringList before = till.rows("SELECT parm_id, parm_value FROM t_ms_parm");
    open();
    click(*window, "cbx_card_save");
    click(*window, "cbx_vip_new");
    click(*window, "cb_save");
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown.front().buttons, box_buttons::yes_no);
    EXPECT_THAT(boxes.take_texts(), ElementsAre(question));
    EXPECT_EQ(tabs().currentWidget()->objectName(), "tabpage_3");
    EXPECT_EQ(window->focusWidget()->objectName(), "cbx_3");
    EXPECT_EQ(till.rows("SELECT parm_id, parm_value FROM t_ms_parm"), before);

    // Three hours back reach no further than today.
    click(*window, "cbx_3");
    click(*window, "cb_save");
    EXPECT_THAT(boxes.take_texts(), ElementsAre("保存成功!"));
    EXPECT_EQ(stored("card_save"), "1/ ");

    // Lifting the limit lets the old events in as well.
    click(*window, "cbx_3");
    click(*window, "cb_save");
    EXPECT_THAT(boxes.take_texts(), ElementsAre(question));
    EXPECT_EQ(stored("auto_hour_open"), "1");
    boxes.answer = box_answer::yes;
    click(*window, "cb_save");
    EXPECT_THAT(boxes.take_texts(), ElementsAre(question, "保存成功!"));
    EXPECT_EQ(stored("auto_hour_open"), "0");

    // Already on: nothing new is let in.
    open();
    click(*window, "cb_save");
    EXPECT_THAT(boxes.take_texts(), ElementsAre("保存成功!"));
    EXPECT_EQ(till.value("SELECT COUNT(*) FROM t_rm_card_save WHERE sms_flag = '0'"), "3");
}

// The database's settings are stored all or none, so that a gateway account is never half saved; the INI
// value lies outside and is named by itself.
TEST_F(settings, the_save_names_what_it_could_not_store_and_stores_no_setting_of_the_database_then)
{
    open();
    type(*window, "sle_auto_time", "7");
    type(*window, "sle_user", "新用户");
    home.write("smsbot.ini", "damaged");
    turn_to("tabpage_3");
    click(*window, "cbx_auto_startup");
    type(*window, "em_auto_sleep", "45");
    till.run("CREATE TRIGGER no_vip BEFORE INSERT ON t_ms_parm WHEN NEW.parm_id = 'vip' BEGIN SELECT "
             "RAISE(ABORT, 'no'); END");
    const QStringList account = till.rows("SELECT * FROM t_sys_parm ORDER BY 1");
    click(*window, "cb_save");
    const QString advice = write_advice(home.path("smsbot.ini"));
    EXPECT_TRUE(advice.contains(QDir::toNativeSeparators(home.path("smsbot.ini"))));
    EXPECT_THAT(
        boxes.take_texts(),
        ElementsAre("以下设置未能保存：启动延时、会员生日\n数据库中的设置一项也没有保存。(错误信息：no)\n" +
                    advice));
    EXPECT_EQ(stored("auto_time"), "1");
    EXPECT_EQ(stored("book_yh"), "");
    EXPECT_EQ(till.rows("SELECT * FROM t_sys_parm ORDER BY 1"), account);

    till.run("DROP TRIGGER no_vip");
    click(*window, "cb_save");
    EXPECT_THAT(boxes.take_texts(), ElementsAre("以下设置未能保存：启动延时\n" + advice));
    EXPECT_EQ(stored("auto_time"), "7");
    EXPECT_EQ(stored("book_yh"), "0/ ");
    EXPECT_EQ(gnv_function->of_get_sys_parm("link_net_user"), "新用户");
}

TEST_F(settings, an_autostart_that_cannot_be_stored_is_named_with_what_the_operator_can_do)
{
    open();
    turn_to("tabpage_3");
    click(*window, "cbx_auto_startup");
#ifdef _WIN32
    // No such hive: Windows refuses every write there, as it does in HKEY_LOCAL_MACHINE to an operator.
    qputenv(registry::root_variable, "HKEY_NOWHERE");
#else
    home.write("registry.ini", "damaged");
#endif
    click(*window, "cb_save");
    EXPECT_THAT(boxes.take_texts(),
                ElementsAre("以下设置未能保存：开机自动启动\n" + registry::write_advice()));
}

// Each picker is offered a phrase of its own, so that one that also filled another row's box is caught by
// that row's escape, or at the end.
TEST_F(settings, each_picker_fills_its_own_template_box_and_escape_changes_nothing)
{
    till.run("INSERT INTO t_ms_comm_used (mess_title, mess_content) VALUES ('标题', '')");
    const auto phrase_of = [](const QString& picker) { return " " + picker + " 的内容 "; };
    open(edition::hotel);
    for (const auto& kind : kinds) {
        if (kind.picker.isEmpty())
            continue;
        till.run("UPDATE t_ms_comm_used SET mess_content = ?", {phrase_of(kind.picker)});
        control(*window, kind.picker).setEnabled(true);
        for (const bool choose : {false, true}) {
            const when_open chooser("w_ms_comm_used", [&](QWidget& dialog) {
                choose ? click(dialog, "cb_ok") : press_escape(dialog);
            });
            click(*window, kind.picker);
            EXPECT_EQ(text_of(*window, kind.template_box), choose ? phrase_of(kind.picker) : "")
                << kind.picker.toStdString();
        }
    }
    for (const auto& kind : kinds) {
        if (!kind.picker.isEmpty()) {
            EXPECT_EQ(text_of(*window, kind.template_box), phrase_of(kind.picker));
        }
    }
}

// Word for word; the hotel edition has a text of its own for three kinds.
const struct {
    QString check_box, template_box, text, hotel_text = {};
} default_templates[]{
    {"cbx_vip", "sle_vip_info", "尊敬的#cust#sex,今天是您的生日,#company全体员工祝您生日快乐！",
     "尊敬的#cust,今天是您的生日,#company全体员工祝您生日快乐！"},
    {"cbx_acc_num", "sle_acc_num_info", "尊敬的#cust#sex,您的积分已达到金卡级别,请前往我店办理会员卡升级！",
     "尊敬的#cust,您的积分已达到金卡级别,请前往我店办理会员卡升级！"},
    {"cbx_card_type", "sle_card_type_info",
     "尊敬的#cust#sex,您已升级为本店#vip_type，今后可享受本店#vip_type优惠，谢谢您对本店的支持，"
     "您目前的积分为#point_now，欢迎前来兑换礼品."},
    {"cbx_card_little", "sle_card_little_c", "您目前的卡内余额为#save,为了不影响您正常使用,请尽快充值,谢谢."},
    {"cbx_card_save", "sle_card_save_info",
     "尊敬的#cust#sex:您本次充值金额为#save_amt,您目前的卡内余额为#save,谢谢您对本店的支持."},
    {"cbx_vip_new", "sle_vip_new",
     "尊敬的#cust#sex:您好!欢迎您成为我们公司的会员，从入会日起，您将拥有购物享受会员价、积分换礼品、"
     "生日双倍积分、免费新品体验等多重优惠...谢谢您对本店的支持.",
     "尊敬的#cust:您好!欢迎您成为我们公司的会员，从入会日起，您将享受会员价、积分、积分换礼品、"
     "免费新品体验等多重优惠...谢谢您对本店的支持."},
    {"cbx_savecard_pay", "sle_savecard_pay",
     "您本次使用储值卡付款金额为#save_this,您的卡内余额为#save,谢谢您对本店的支持,欢迎您下次光临."},
    {"cbx_vip_giv3", "sle_vip_giv3",
     "积分兑换商品成功,您本次使用积分#point_used,您的剩余积分为#point_now,欢迎您再次使用."},
    {"cbx_vip_giv6", "sle_vip_giv6",
     "积分转储值成功，您本次使用积分#point_used分转储值#change_amt元,您的剩余积分为#point_now,"
     "欢迎您再次使用."},
    {"cbx_vip_givf", "sle_vip_givf",
     "积分当现金付款成功,您本次使用积分#point_used分付款#change_cash元,您目前的剩余积分为#point_now,"
     "欢迎您再次使用."},
    {"cbx_consumer_auto", "sle_consumer_auto_c",
     "您本次的消费金额为：#consume_this，本次消费积分：#point_this分,您目前的剩余积分为#point_now,"
     "谢谢您对本店的支持,欢迎您下次光临."},
    {"cbx_1", "sle_1", "#book_oper#book_sex您好:您已成功预定#book_company#book_table,恭候您的光临!"},
    {"cbx_2", "sle_2", "#book_oper#book_sex您好:您已成功预定#book_company宴席#book_num桌,恭候您的光临!"},
};

TEST_F(settings, ticking_fills_in_the_default_template_once_that_switch_is_stored)
{
    open();
    control<QAbstractButton>(*window, "cbx_recommend").setChecked(true);
    click(*window, "cbx_card_type");
    click(*window, "cb_save");
    click(*window, "cbx_card_type");
    EXPECT_EQ(text_of(*window, "sle_card_type_info"), "");
    click(*window, "cbx_card_type");
    EXPECT_EQ(text_of(*window, "sle_card_type_info"), default_templates[2].text);

    open(edition::hotel);
    EXPECT_EQ(text_of(*window, "sle_card_type_info"), " ");
}

TEST_F(settings, each_kind_has_its_own_default_template_and_the_hotel_edition_three_of_its_own)
{
    till.set_mess_parm("recommend", "1");
    for (const char* edition : {edition::retail, edition::hotel}) {
        open(edition);
        for (const auto& kind : default_templates) {
            control(*window, kind.check_box).setEnabled(true);
            click(*window, kind.check_box);
        }
        for (const auto& kind : default_templates) {
            const bool own = edition == edition::hotel && !kind.hotel_text.isEmpty();
            EXPECT_EQ(text_of(*window, kind.template_box), own ? kind.hotel_text : kind.text)
                << edition << " " << kind.check_box.toStdString();
        }
    }
}

TEST_F(settings, hour_00_becomes_23)
{
    open(edition::hotel);
    for (const char* box : {"em_vip", "sle_daysum_d"}) {
        type(*window, box, "0");
        EXPECT_TRUE(boxes.shown.empty());
        QTest::keyClick(&control(*window, box), Qt::Key_0);
        EXPECT_EQ(text_of(*window, box), "23");
        EXPECT_THAT(boxes.take_texts(), ElementsAre("小时不能设置为0时！"));
    }
}

TEST_F(settings, only_one_supplier_has_an_organisation_box_for_which_the_user_box_makes_room)
{
    open();
    turn_to("tabpage_3");
    const QWidget& user = control(*window, "sle_user");

    select(*window, "ddlb_supplier", "三三得玖");
    QApplication::processEvents();
    EXPECT_TRUE(shows("sle_33e9id") && shows("st_33e9id"));
    const QWidget& label = control(*window, "st_33e9user");
    EXPECT_EQ(std::pair(user.x(), user.width()), std::pair(label.x() + label.width() + 2, 131));

    select(*window, "ddlb_supplier", "快易通");
    QApplication::processEvents();
    EXPECT_FALSE(shows("sle_33e9id") || shows("st_33e9id") || shows("st_33e9user"));
    EXPECT_EQ(std::pair(user.x(), user.width()), std::pair(148, 345));
}

// As installed, no supplier has a host, and the address typed in or stored is the only one there is.
TEST_F(settings, a_supplier_without_a_host_keeps_the_address_and_the_wheel_turns_only_a_list_being_worked_in)
{
    home.write("smsbot.ini", "[gateway]\nhost_33e9=127.0.0.1\n");
    open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    turn_to("tabpage_3");
    auto& list = control<QComboBox>(*window, "ddlb_supplier");
    const auto turn_wheel = [&] {
        const QPointF inside(5, 5);
        QWheelEvent wheel(inside, list.mapToGlobal(inside), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&list, &wheel);
    };

    turn_wheel();
    EXPECT_EQ(list.currentText(), "万信通");
    for (const char* name : {"万信通", "吉信通", "快易通"}) {
        select(*window, "ddlb_supplier", name);
        EXPECT_EQ(text_of(*window, "sle_addr"), gateway.address()) << name;
    }
    select(*window, "ddlb_supplier", "三三得玖");
    EXPECT_EQ(text_of(*window, "sle_addr"), "http://127.0.0.1/GsmsHttp?");
    // As the program gives it, and then as the operator does.
    list.setFocus();
    turn_wheel();
    EXPECT_EQ(list.currentText(), "三三得玖");
    control(*window, "sle_addr").setFocus();
    list.setFocus(Qt::TabFocusReason);
    turn_wheel();
    EXPECT_EQ(list.currentText(), "快易通");
    EXPECT_EQ(text_of(*window, "sle_addr"), "http://127.0.0.1/GsmsHttp?");

    window->wf_set_supplier("快易通 ");
    EXPECT_EQ(text_of(*window, "sle_addr"), "");
}

TEST_F(settings, each_edition_shows_and_enables_its_own_controls)
{
    const struct {
        const char* edition;
        bool daily_report, points_as_cash, bookings, receipts;
        QString cards;
    } cases[]{
        {edition::store, false, false, true, false, "储值与消费（消费通知和刷卡付款只能在总部设置）"},
        {edition::head_office, false, false, false, true, "储值与消费"},
        {edition::hotel, true, true, true, false, "储值与消费（本版本不发送消费通知和刷卡付款短信）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        open(c.edition);
        EXPECT_EQ(tabs().isTabVisible(1), c.daily_report);
        QTest::keyClick(&tabs(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(shows("tabpage_2"), c.daily_report);
        turn_to("tabpage_1");
        EXPECT_EQ(shows("cbx_vip_givf"), c.points_as_cash);
        EXPECT_TRUE(shows("cb_vip_givf"));
        if (!c.points_as_cash) {
            // The note explains the picker that stays, so it stands in the picker's row.
            const QWidget& note = control(*window, "st_vip_givf");
            EXPECT_TRUE(note.isVisible());
            EXPECT_NEAR(note.geometry().center().y(), control(*window, "cb_vip_givf").geometry().center().y(),
                        1);
        }
        EXPECT_EQ(shows("cbx_1"), c.bookings);
        EXPECT_EQ(control(*window, "cbx_consumer_auto").isEnabled(), c.receipts);
        EXPECT_EQ(control<QGroupBox>(*window, "gb_2").title(), c.cards);
    }
}

TEST_F(settings, the_interval_row_has_one_caption)
{
    open();
    window->show();
    turn_to("tabpage_3");
    QApplication::processEvents();
    const QWidget& box = control(*window, "sle_auto_time");
    QStringList before_the_box;
    for (const QLabel* label : box.parentWidget()->findChildren<QLabel*>()) {
        const QRect place(label->mapTo(window.get(), QPoint()), label->size());
        const QRect box_place(box.mapTo(window.get(), QPoint()), box.size());
        if (label->isVisible() && place.right() < box_place.left() && place.bottom() > box_place.top() &&
            place.top() < box_place.bottom())
            before_the_box << label->text();
    }
    EXPECT_THAT(before_the_box, ElementsAre("自动发送时间间隔："));
}

} // namespace
} // namespace smsbot
