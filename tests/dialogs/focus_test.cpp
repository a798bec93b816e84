#include "dialogs/w_message_setup.h"
#include "support/operator.h"
#include "support/shop.h"

#include <QComboBox>
#include <QWheelEvent>

namespace smsbot {
namespace {

using namespace test;
using gateway_dialog_focus = test::shop;

// The gateway dialog opens where the operator has to type first.
TEST_F(gateway_dialog_focus, starts_in_the_first_box_that_needs_a_value)
{
    struct case_ {
        const char* supplier;
        const char* address;
        const char* user;
        const char* focused;
    };
    for (const auto& [supplier, address, user, focused] :
         {case_{"NONE", "http://localhost/?", "shop", "ddlb_supplier"}, case_{"万信通", "", "", "sle_addr"},
          case_{"万信通", "http://localhost/?", "", "sle_user"},
          case_{"三三得玖", "http://localhost/?", "shop", "sle_33e9id"},
          case_{"万信通", "http://localhost/?", "shop", "cb_1"}}) {
        till.set_gateway(address);
        till.set_sys_parm("mess_supplier", supplier);
        till.set_sys_parm("link_net_user", user);
        const when_open dialog("w_message_setup", [&](QWidget& window) {
            EXPECT_EQ(window.focusWidget()->objectName(), focused) << supplier << '/' << user;
            press_escape(window);
        });
        w_message_setup().Open();
    }
}

// One turn of the wheel over a list that the dialog gave the focus to would change the supplier.
TEST_F(gateway_dialog_focus, the_wheel_changes_the_supplier_only_after_the_operator_went_into_the_list)
{
    till.set_gateway("http://localhost/?");
    till.set_sys_parm("mess_supplier", "吉信通");
    const when_open dialog("w_message_setup", [&](QWidget& window) {
        auto& list = control<QComboBox>(window, "ddlb_supplier");
        const auto turn_wheel = [&] {
            const QPointF inside(5, 5);
            QWheelEvent wheel(inside, list.mapToGlobal(inside), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(&list, &wheel);
        };
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        list.setFocus();
        EXPECT_TRUE(list.hasFocus());
        turn_wheel();
        EXPECT_EQ(list.currentText(), "吉信通");
        control(window, "sle_addr").setFocus(Qt::BacktabFocusReason);
        list.setFocus(Qt::TabFocusReason);
        turn_wheel();
        EXPECT_EQ(list.currentText(), "三三得玖");
        press_escape(window);
    });
    w_message_setup().Open();
}

} // namespace
} // namespace smsbot
