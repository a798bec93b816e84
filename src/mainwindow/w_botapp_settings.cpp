#include "app/services/globals.h"
#include "mainwindow/pages/daily_report_page.h"
#include "mainwindow/pages/gateway_page.h"
#include "mainwindow/pages/notifications_page.h"
#include "mainwindow/w_botapp.h"
#include "platform/os/autostart.h"
#include "platform/os/registry.h"

#include <QTabWidget>

namespace smsbot {
namespace {

QString caption_of(const QWidget* control)
{
    const auto* check_box = qobject_cast<const QCheckBox*>(control);
    return check_box ? check_box->text() : control->accessibleName();
}

} // namespace

void w_botapp::wf_load_settings()
{
    is_program_path = host::program_path();
    gateway_->load(is_program_path);
    is_signature = gateway_->account->sle_mess_name->text();
    notifications_->load();
    daily_report_->load();
}

// Each value is committed by itself, and one that fails does not keep the others from being stored.
void w_botapp::wf_save_settings()
{
    if (to_decimal(gateway_->sle_auto_time->text()) < 1) {
        refuse_save("自动发送时间间隔不能小于1分钟", gateway_, gateway_->sle_auto_time);
        return;
    }
    if (refuse_separator())
        return;

    QStringList failed;
    const auto note = [&](bool stored, const QWidget* control) {
        if (!stored)
            failed << caption_of(control);
    };
    const auto store = [&](const QString& key, const QString& value, const QWidget* control) {
        note(gnv_function->of_set_mess_parm(key, value), control);
    };
    const auto report_failures = [&] {
        QString advice;
        if (failed.contains(caption_of(gateway_->cbx_auto_startup))) {
            const QString refusal = autostart::refusal(is_program_path);
            advice = u'\n' + (refusal.isEmpty() ? registry::write_advice() : refusal);
        }
        tell_operator("以下设置未能保存：" + failed.join("、") + advice);
    };

    store("auto_time", gateway_->sle_auto_time->text(), gateway_->sle_auto_time);
    note(autostart::set_enabled(is_program_path, gateway_->cbx_auto_startup->isChecked()),
         gateway_->cbx_auto_startup);
    note(notifier_ini().write(gateway_page::start_up_delay_key, trim_blanks(gateway_->em_auto_sleep->text())),
         gateway_->em_auto_sleep);

    if (to_whole_number(gateway_->em_1->text()) <= 0) {
        if (!failed.isEmpty())
            report_failures();
        refuse_save("发送多少小时内的时间小于等于0小时", gateway_, gateway_->em_1);
        return;
    }
    store("auto_hour", gateway_->em_1->text(), gateway_->em_1);
    store("auto_hour_open", gateway_->cbx_3->isChecked() ? "1" : "0", gateway_->cbx_3);
    failed << gateway_->account->store();
    for (const settings_page* page : settings_pages()) {
        for (const setting_controls& setting : page->settings())
            store(setting.key, setting.to_value(), setting.enabled);
    }

    if (failed.isEmpty())
        tell_operator("保存成功!");
    else
        report_failures();
}

std::vector<settings_page*> w_botapp::settings_pages() const
{
    return {notifications_, daily_report_, gateway_};
}

bool w_botapp::refuse_separator()
{
    for (settings_page* page : settings_pages()) {
        for (const setting_controls& setting : page->settings()) {
            for (QLineEdit* box : setting.fields) {
                if (box->text().contains(kind_setting::separator)) {
                    refuse_save(box->accessibleName() + "中不能包含“/”！", page, box);
                    return true;
                }
            }
        }
    }
    return false;
}

void w_botapp::refuse_save(const QString& reason, settings_page* page, QLineEdit* box)
{
    tell_operator(reason);
    tabs_->setCurrentWidget(page);
    page->ensureWidgetVisible(box);
    box->setFocus();
}

} // namespace smsbot
