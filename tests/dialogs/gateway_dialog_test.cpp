#include "dialogs/w_message_setup.h"
#include "support/operator.h"
#include "support/shop.h"

namespace smsbot {
namespace {

using namespace test;
using testing::ElementsAre;
using gateway_dialog = test::shop;

TEST_F(gateway_dialog, asks_for_each_missing_value_and_then_stores_the_account)
{
    home.write("smsbot.ini", "[gateway]\nhost_33e9=localhost\n");
    till.set_sys_parm("mess_supplier", "NONE");

    const when_open dialog("w_message_setup", [&](QWidget& window) {
        click(window, "cb_1");
        select(window, "ddlb_supplier", "三三得玖");
        for (const char* box : {"sle_33e9id", "sle_user", "sle_pass", "sle_mess_name"}) {
            click(window, "cb_1");
            EXPECT_EQ(window.focusWidget()->objectName(), box);
            type(window, box, box);
        }
        EXPECT_EQ(control<QLineEdit>(window, "sle_pass").echoMode(), QLineEdit::Password);
        EXPECT_THAT(till.rows("SELECT parm_value FROM t_sys_parm"), ElementsAre("NONE"));
        click(window, "cb_1");
    });
    EXPECT_EQ(w_message_setup().Open(), "1");
    EXPECT_THAT(boxes.take_texts(), ElementsAre("请选择短信供应商！", "请输入机构ID！", "请输入登录用户！",
                                                "请输入密码！", "请输入短信签名！"));
    EXPECT_THAT(till.rows("SELECT parm_id, parm_value FROM t_sys_parm ORDER BY 1"),
                ElementsAre("link_net_id|sle_33e9id", "link_net_messname|sle_mess_name",
                            "link_net_pass|sle_pass", "link_net_ref|http://localhost/GsmsHttp?",
                            "link_net_user|sle_user", "mess_supplier|三三得玖"));
}

// The main window would only say that it cannot connect.
TEST_F(gateway_dialog, needs_an_address)
{
    till.set_gateway("");
    const when_open dialog("w_message_setup", [&](QWidget& window) {
        click(window, "cb_1");
        EXPECT_EQ(window.focusWidget()->objectName(), "sle_addr");
        type(window, "sle_addr", "http://localhost/?");
        click(window, "cb_1");
    });
    EXPECT_EQ(w_message_setup().Open(), "1");
    EXPECT_THAT(boxes.take_texts(), ElementsAre("请输入连接网址！"));
    EXPECT_EQ(till.value("SELECT parm_value FROM t_sys_parm WHERE parm_id = 'link_net_ref'"),
              "http://localhost/?");
}

// Half an account would send nothing, or for somebody else.
TEST_F(gateway_dialog, stays_open_when_a_value_cannot_be_stored_and_stores_none)
{
    till.set_gateway("http://localhost/?");
    const QStringList before = till.rows("SELECT * FROM t_sys_parm ORDER BY 1");
    refuse("INSERT", "t_sys_parm");
    const when_open dialog("w_message_setup", [](QWidget& window) {
        click(window, "cb_1");
        click(window, "cb_3");
    });
    EXPECT_EQ(w_message_setup().Open(), "0");
    EXPECT_THAT(boxes.take_texts(), ElementsAre("短信连接参数未能保存，一项也没有改动：机构ID，refused"));
    EXPECT_EQ(till.rows("SELECT * FROM t_sys_parm ORDER BY 1"), before);
}

} // namespace
} // namespace smsbot
