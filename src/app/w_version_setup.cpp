#include "app/w_version_setup.h"

#include "app/button_row.h"
#include "app/services/edition.h"
#include "app/services/gnv_gvar.h"
#include "app/services/tell_operator.h"
#include "platform/os/registry.h"

#include <QCheckBox>
#include <QGroupBox>

namespace smsbot {
namespace {

constexpr auto store_connection_key = R"(HKEY_LOCAL_MACHINE\Software\torv\torveat6\sqlca)";
constexpr auto head_office_connection_key = R"(HKEY_LOCAL_MACHINE\Software\torv\torveat6\sqlca_hq)";

// Unlike radio buttons, both may be unticked.
void untick_when_ticked(QCheckBox* clicked, QCheckBox* other)
{
    QObject::connect(clicked, &QCheckBox::clicked, other, [other](bool ticked) {
        if (ticked)
            other->setChecked(false);
    });
}

} // namespace

w_version_setup::w_version_setup(QWidget* parent) : w_response("w_version_setup", "选择数据库", parent)
{
    auto* frame = make_control<QGroupBox>("gb_1", "本机的短信服务使用哪一个数据库？", this);
    auto* store = make_control<QCheckBox>("cbx_2", "门店数据库", frame);
    head_office_ = make_control<QCheckBox>("cbx_1", "总部数据库", frame);
    store->setChecked(true);
    untick_when_ticked(store, head_office_);
    untick_when_ticked(head_office_, store);

    auto* choices = new QVBoxLayout(frame);
    choices->addWidget(store);
    choices->addWidget(head_office_);
    frame->setMinimumWidth(300);

    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(frame);
    auto* buttons = add_button_row(column);
    add_button(buttons, "cb_ok", "确定", this, &w_version_setup::write_installation_values)->setDefault(true);
    add_button(buttons, "cb_exit", "取消", this, [this] { CloseWithReturn("0"); });
}

void w_version_setup::write_installation_values()
{
    const bool at_head_office = head_office_->isChecked();
    const QString& key = gnv_gvar->is_reg_path;
    // The edition goes last: once it is there, no later start offers this dialog again.
    if (registry::set(key, "AppDir", gnv_gvar->is_app_dir) &&
        registry::set(key, "RegKey", at_head_office ? head_office_connection_key : store_connection_key) &&
        registry::set(key, "AppVerName", at_head_office ? edition::head_office : edition::store))
        CloseWithReturn("1");
    else
        tell_operator("不能保存安装信息！\n" + registry::write_advice() + "：\n" + key);
}

} // namespace smsbot
