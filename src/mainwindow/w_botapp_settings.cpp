#include "app/services/gnv_gvar.h"
#include "app/services/sqlca.h"
#include "app/services/tell_operator.h"
#include "mainwindow/pages/daily_report_page.h"
#include "mainwindow/pages/gateway_page.h"
#include "mainwindow/pages/notifications_page.h"
#include "mainwindow/w_botapp.h"
#include "platform/database/transaction.h"
#include "platform/os/clock.h"
#include "platform/os/host.h"
#include "platform/runtime/message_box.h"

#include <QTabWidget>

#include <algorithm>

namespace smsbot {

void w_botapp::wf_load_settings()
{
    is_program_path = host::program_path();
    gateway_->load(is_program_path);
    is_signature = gateway_->signature();
    notifications_->load();
    daily_report_->load();
}

// The database's settings are stored in one transaction, all or none: half a gateway account would send
// nothing, or send for somebody else. What lies outside the database, the autostart and the INI value, is
// stored by itself.
void w_botapp::wf_save_settings()
{
    if (stops_save(gateway_->refuse_interval(), gateway_) ||
        refuse_on_any_page(&settings_page::refuse_separator) ||
        refuse_on_any_page(&settings_page::refuse_number) ||
        stops_save(notifications_->refuse_blank_template(), notifications_) ||
        stops_save(gateway_->refuse_account(), gateway_) || !old_events_confirmed())
        return;

    write_scope save(SQLCA);
    auto [failed, database_failed, refusal, advice] = gateway_->store_own_values(is_program_path);
    for (const settings_page* page : settings_pages()) {
        if (!refusal && database_failed.isEmpty())
            database_failed = page->store_settings();
    }
    // A refused hours value keeps what came before its check, as the operator was told.
    if (database_failed.isEmpty() && !save.commit())
        database_failed = "数据库中的设置";
    // Before the message, which would keep the database locked for as long as it is shown.
    if (!database_failed.isEmpty())
        SQLCA.rollback();
    const auto report_failures = [&] {
        QString text = "以下设置未能保存：" + failed.join("、");
        if (!database_failed.isEmpty())
            text += (failed.isEmpty() ? "" : "、") + database_failed +
                    "\n数据库中的设置一项也没有保存。(错误信息：" + SQLCA.SQLErrText + ")";
        tell_operator(text + (advice.isEmpty() ? QString() : u'\n' + advice));
    };
    if (!failed.isEmpty() || !database_failed.isEmpty())
        report_failures();
    if (database_failed.isEmpty())
        gateway_->saved();
    if (stopped_for_interval_)
        rearm_timer();
    if (stops_save(refusal, gateway_))
        return;
    if (failed.isEmpty() && database_failed.isEmpty())
        tell_operator("保存成功!");
}

// A kind that is switched on texts every event that it has not handled, however old: on a database in use for
// years, that is a message about each top-up since the first, and each one is paid for.
bool w_botapp::old_events_confirmed()
{
    const std::vector<old_events> found = notifications_->old_events_before(
        current_time().date().startOfDay(), gateway_->window_on_screen(), gateway_->widens_window());
    if (found.empty())
        return true;

    QStringList lines;
    for (const old_events& kind : found) {
        lines << QString("%1：%2 条，最早的在 %3")
                     .arg(kind.caption)
                     .arg(kind.count)
                     .arg(kind.oldest.toString("yyyy-MM-dd"));
    }
    if (confirm(gnv_gvar->is_msg_title,
                "保存后将立即发送今天以前的记录的短信：\n" + lines.join(u'\n') +
                    "\n\n每条短信都要收费。只想发送最近的短信，请选“否”，再勾选“限定时间范围”。\n"
                    "确定要保存吗？"))
        return true;
    tabs_->setCurrentWidget(gateway_);
    gateway_->lead_to_window();
    return false;
}

std::vector<settings_page*> w_botapp::settings_pages() const
{
    return {notifications_, daily_report_, gateway_};
}

bool w_botapp::refuse_on_any_page(std::optional<save_refusal> (settings_page::*check)() const)
{
    return std::ranges::any_of(settings_pages(),
                               [&](settings_page* page) { return stops_save((page->*check)(), page); });
}

bool w_botapp::stops_save(const std::optional<save_refusal>& refusal, settings_page* page)
{
    if (!refusal)
        return false;
    tell_operator(refusal->reason);
    tabs_->setCurrentWidget(page);
    page->lead_to(refusal->box);
    return true;
}

} // namespace smsbot
