#include "mainwindow/pages/gateway_page.h"

#include "app/services/notifier_ini.h"
#include "app/services/plain_settings.h"
#include "platform/os/autostart.h"
#include "platform/os/file_access.h"
#include "platform/os/registry.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace smsbot {
namespace {

constexpr auto start_up_delay_key = "smspilot/em_auto_sleep";
constexpr auto default_start_up_delay = "20";

} // namespace

gateway_page::gateway_page(QWidget* parent) : settings_page(parent)
{
    account_ = make_control<gateway_form>("gb_5", widget());
    // The running program keeps the signature that it read when it started.
    account_->signature_note->setText("签名加方括号附在短信末尾，修改后下次启动程序时生效。");
    connect(account_, &gateway_form::supplier_chosen, this, &gateway_page::supplier_chosen);

    auto* frame = make_control<QGroupBox>("gb_6", "自动发送与启动", widget());
    interval_ = number_box("sle_auto_time", "自动发送时间间隔", frame);
    recent_hours_only_ = make_control<QCheckBox>("cbx_3", "限定时间范围", frame);
    recent_hours_ = add_number("em_1", "时间范围的小时数", number_form::whole, frame);
    autostart_ = make_control<QCheckBox>("cbx_auto_startup", "开机自动启动", frame);
    start_up_delay_ = add_number("em_auto_sleep", "启动延时", number_form::whole, frame);
    auto* recommend = make_control<QCheckBox>("cbx_recommend", "使用推荐模板", frame);
    connect(autostart_, &QCheckBox::clicked, start_up_delay_, &QWidget::setEnabled);

    auto* grid = new QGridLayout(frame);
    const auto label = [frame](const char* name, const char* text) {
        return make_control<QLabel>(name, text, frame);
    };
    const auto add_row = [grid](int row, QWidget* subject, QLabel* before, QLineEdit* box, QLabel* after) {
        grid->addWidget(subject, row, 0);
        grid->addWidget(before, row, 1);
        grid->addWidget(box, row, 2);
        grid->addWidget(after, row, 3);
    };
    grid->addWidget(label("st_16", "自动发送时间间隔："), 0, 0, 1, 2);
    grid->addWidget(interval_, 0, 2);
    grid->addWidget(label("st_17", "分钟"), 0, 3);
    add_row(1, recent_hours_only_, label("st_33", "只发最近"), recent_hours_,
            label("st_34", "小时内产生的短信"));
    add_row(2, autostart_, label("st_delay", "启动延时"), start_up_delay_, label("st_35", "秒"));
    grid->addWidget(recommend, 3, 0);
    grid->addWidget(label("st_recommend", "勾选一种短信时，自动填入它的推荐模板"), 3, 1, 1, 3);
    grid->setRowMinimumHeight(3, recent_hours_->sizeHint().height());
    grid->setColumnMinimumWidth(0, account_->caption_width() - grid->horizontalSpacing());
    grid->setColumnStretch(3, 1);

    column()->addWidget(account_);
    column()->addWidget(frame);
    column()->addStretch();
    add_setting({recommended_templates_setting.key(), recommend});
}

void gateway_page::load(const QString& program_path)
{
    autostart_->setChecked(autostart::is_enabled(program_path));
    start_up_delay_->setText(notifier_ini().read(start_up_delay_key).value_or(default_start_up_delay));
    start_up_delay_->setEnabled(autostart_->isChecked());

    account_->load();
    interval_->setText(sending_interval_setting.stored());
    saved_interval_ = to_decimal(interval_->text());
    show_settings();

    const QString hours = recent_hours_setting.stored();
    recent_hours_->setText(is_blank(hours) || hours == "0" ? QString::number(recent_hours_setting.fallback())
                                                           : hours);
    recent_hours_only_->setChecked(recent_hours_only_setting.read());
}

decimal gateway_page::sending_interval() const
{
    return saved_interval_;
}

void gateway_page::saved()
{
    saved_interval_ = to_decimal(interval_->text());
}

QString gateway_page::signature() const
{
    return account_->sle_mess_name->text();
}

void gateway_page::apply_supplier(const QString& name)
{
    account_->apply_supplier(name);
}

recent_hours gateway_page::window_on_screen() const
{
    return recent_hours::of(recent_hours_only_->isChecked(), recent_hours_->text());
}

bool gateway_page::widens_window() const
{
    if (!recent_hours_only_setting.read())
        return false;
    return !recent_hours_only_->isChecked() || recent_hours::hours_in(recent_hours_->text()) >
                                                   recent_hours::hours_in(recent_hours_setting.stored());
}

void gateway_page::lead_to_window()
{
    lead_to(recent_hours_only_);
}

std::optional<save_refusal> gateway_page::refuse_interval() const
{
    const QString text = interval_->text();
    if (!is_blank(text)) {
        if (const auto reason = number_refusal(text, number_form::decimal, interval_->accessibleName()))
            return save_refusal{*reason, interval_};
    }
    if (to_decimal(text) < 1)
        return save_refusal{"自动发送时间间隔不能小于1分钟", interval_};
    return std::nullopt;
}

// The gateway client would have nowhere to send, or be turned away, while the check still found the
// supplier's own server.
std::optional<save_refusal> gateway_page::refuse_account() const
{
    if (QLineEdit* box = account_->missing_box())
        return save_refusal{box->accessibleName() + "不能为空！", box};
    return std::nullopt;
}

gateway_page::stored_values gateway_page::store_own_values(const QString& program_path)
{
    stored_values result;
    const auto note = [&](bool stored, const QWidget* control, const QString& advice = {}) {
        if (stored)
            return;
        result.failed << caption_of(control);
        if (!advice.isEmpty())
            result.advice += (result.advice.isEmpty() ? "" : "\n") + advice;
    };
    // Nothing more once one has failed: the save stores none of them.
    const auto store = [&](const auto& setting, const QString& value, const QWidget* control) {
        if (result.database_failed.isEmpty() && !setting.store(value))
            result.database_failed = caption_of(control);
    };

    store(sending_interval_setting, interval_->text(), interval_);
    if (!autostart::set_enabled(program_path, autostart_->isChecked())) {
        const QString refusal = autostart::refusal(program_path);
        note(false, autostart_, refusal.isEmpty() ? registry::write_advice() : refusal);
    }
    // A missing value reads as the default, so the file need not exist until the operator changes it.
    const ini_file ini = notifier_ini();
    if (const QString delay = trim_blanks(start_up_delay_->text());
        delay != ini.read(start_up_delay_key).value_or(default_start_up_delay))
        note(ini.write(start_up_delay_key, delay), start_up_delay_, write_advice(ini.path()));

    if (to_whole_number(recent_hours_->text()) <= 0) {
        result.refusal = save_refusal{"发送多少小时内的时间小于等于0小时", recent_hours_};
        return result;
    }
    store(recent_hours_setting, recent_hours_->text(), recent_hours_);
    store(recent_hours_only_setting, recent_hours_only_->isChecked() ? "1" : "0", recent_hours_only_);
    if (result.database_failed.isEmpty())
        result.database_failed = account_->store();
    return result;
}

} // namespace smsbot
