#include "dialogs/w_message_setup.h"

#include "app/button_row.h"
#include "app/services/sqlca.h"
#include "app/services/tell_operator.h"
#include "dialogs/gateway_form.h"
#include "dialogs/window_frame.h"
#include "messaging/suppliers.h"
#include "platform/database/transaction.h"
#include "platform/text/text.h"

namespace smsbot {

w_message_setup::w_message_setup(QWidget* parent)
    : w_response("w_message_setup", "短信连接参数设置", parent),
      form_(make_control<gateway_form>("gb_1", this))
{
    QVBoxLayout* content = add_window_frame(this, "uo_1", "uo_2").content;
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    content->addWidget(form_);
    auto* buttons = add_button_row(content);
    auto* ok = add_button(buttons, "cb_1", "确定", this, &w_message_setup::save);
    ok->setDefault(true);
    add_button(buttons, "cb_3", "取消", this, [this] { CloseWithReturn("0"); });

    connect(form_, &gateway_form::supplier_chosen, form_, &gateway_form::apply_supplier);
    form_->load();
    const std::optional<missing_value> missing = first_missing();
    (missing ? missing->box : ok)->setFocus();
}

std::optional<w_message_setup::missing_value> w_message_setup::first_missing() const
{
    const QString name = form_->ddlb_supplier->currentText();
    if (name.isEmpty() || name == "NONE")
        return missing_value{form_->ddlb_supplier, "请选择短信供应商！"};

    for (QLineEdit* box : {form_->missing_box(), form_->sle_mess_name}) {
        if (box && is_blank(box->text()))
            return missing_value{box, "请输入" + box->accessibleName() + "！"};
    }
    return std::nullopt;
}

bool w_message_setup::is_complete()
{
    const std::optional<missing_value> missing = first_missing();
    if (missing) {
        tell_operator(missing->request);
        missing->box->setFocus();
    }
    return !missing;
}

void w_message_setup::save()
{
    if (!is_complete())
        return;
    // All of the account or none of it: half an account sends nothing, or to somebody else's.
    write_scope save(SQLCA);
    const QString failed = form_->store();
    if (failed.isEmpty() && save.commit()) {
        CloseWithReturn("1");
        return;
    }
    SQLCA.rollback();
    tell_operator("短信连接参数未能保存，一项也没有改动：" + (failed.isEmpty() ? QString() : failed + "，") +
                  SQLCA.SQLErrText);
}

} // namespace smsbot
