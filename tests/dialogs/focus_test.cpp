#include "dialogs/w_message_setup.h"
#include "support/operator.h"
#include "support/shop.h"

namespace smsbot {
namespace {

using namespace test;
using gateway_dialog_focus = test::shop;

// The gateway dialog opens where the operator has to type first.
TEST_F(gateway_dialog_focus, starts_in_the_first_box_that_needs_a_value)
{
    struct case_ {
        const char* supplier;
        const char* user;
        const char* focused;
    };
    for (const auto& [supplier, user, focused] :
         {case_{"NONE", "shop", "ddlb_supplier"}, case_{"万信通", "", "sle_user"},
          case_{"三三得玖", "shop", "sle_33e9id"}, case_{"万信通", "shop", "ddlb_supplier"}}) {
        till.set_gateway("http://localhost/?");
        till.set_sys_parm("mess_supplier", supplier);
        till.set_sys_parm("link_net_user", user);
        const when_open dialog("w_message_setup", [&](QWidget& window) {
            EXPECT_EQ(window.focusWidget()->objectName(), focused) << supplier << '/' << user;
            press_escape(window);
        });
        w_message_setup().Open();
    }
}

} // namespace
} // namespace smsbot
