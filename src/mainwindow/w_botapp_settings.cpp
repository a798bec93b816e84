#include "app/services/globals.h"
#include "mainwindow/pages/daily_report_page.h"
#include "mainwindow/pages/gateway_page.h"
#include "mainwindow/pages/notifications_page.h"
#include "mainwindow/w_botapp.h"

#include <QTabWidget>

namespace smsbot {

void w_botapp::wf_load_settings()
{
    is_program_path = host::program_path();
    gateway_->load(is_program_path);
    is_signature = gateway_->signature();
    notifications_->load();
    daily_report_->load();
}

// Each value is committed by itself, and one that fails does not keep the others from being stored.
void w_botapp::wf_save_settings()
{
    if (const auto refusal = gateway_->refuse_interval()) {
        refuse_save(*refusal, gateway_);
        return;
    }
    if (refuse_on_any_page(&settings_page::refuse_separator) ||
        refuse_on_any_page(&settings_page::refuse_number))
        return;
    if (const auto refusal = gateway_->refuse_address()) {
        refuse_save(*refusal, gateway_);
        return;
    }

    auto [failed, refusal] = gateway_->store_own_values(is_program_path);
    const auto report_failures = [&] { tell_operator("以下设置未能保存：" + failed.join("、")); };
    if (refusal) {
        if (!failed.isEmpty())
            report_failures();
        refuse_save(*refusal, gateway_);
        return;
    }
    for (const settings_page* page : settings_pages())
        failed << page->store_settings();

    if (failed.isEmpty())
        tell_operator("保存成功!");
    else
        report_failures();
}

std::vector<settings_page*> w_botapp::settings_pages() const
{
    return {notifications_, daily_report_, gateway_};
}

bool w_botapp::refuse_on_any_page(std::optional<save_refusal> (settings_page::*check)() const)
{
    for (settings_page* page : settings_pages()) {
        if (const auto refusal = (page->*check)()) {
            refuse_save(*refusal, page);
            return true;
        }
    }
    return false;
}

void w_botapp::refuse_save(const save_refusal& refusal, settings_page* page)
{
    tell_operator(refusal.reason);
    tabs_->setCurrentWidget(page);
    page->lead_to(refusal.box);
}

} // namespace smsbot
